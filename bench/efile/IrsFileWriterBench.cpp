/*
 * Measures how long the IRS writer takes to produce IRSTAX from a table of 100,000 generated
 * 1099-MISC returns, against two cursor reads of the same table: every field, and just the fields
 * the payee record is built from. main runs setUp once to build the database in a temporary
 * directory, and then the three benchmarks share it through the Context that context() returns.
 * Each benchmark times its own work and passes the seconds both to Google Benchmark as manual time
 * and to Context::seconds. From those lists main prints the minimum, median and maximum for each
 * name, and the write-to-read ratios of the medians.
 */
#include "BenchDatabase.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "datastore/DataModule.h"
#include "datastore/tables/Form1099MiscTable.h"
#include "efile/IrsElectronicReporting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One run writes IRSTAX for 100,000 1099-MISC returns and reads the same rows through the
// cursor alone, so that the ratio of the two compares like with like.
namespace {

constexpr int Rows = 100000;
const QString ClientId = QStringLiteral("BENCH");

struct Context
{
    QTemporaryDir dir;
    std::unique_ptr<TQYDM> dm;
    QString tableName;
    QString folder;
    std::map<std::string, std::vector<double>> seconds;
};

Context& context()
{
    // The static is built on first call and outlives app in main, which is why main resets dm
    // itself before returning.
    static Context c;
    return c;
}

void record(const char* name, double elapsed)
{
    // operator[] creates the list on first use, so each name ends with one entry per iteration.
    context().seconds[name].push_back(elapsed);
}

// Takes a copy so sorting leaves the caller's run order alone; even counts give the upper middle,
// e.g. {3,1,2,4} sorts to {1,2,3,4} and gives 3, and an empty list gives 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

// A return as the entry window leaves it: marked for e-filing, a domestic payee, a few boxes.
QVariant valueOf(const FieldDef& field, int row)
{
    const QString& name = field.name;
    switch (field.type) {
    case FieldType::AutoInc:
        return QVariant();
    case FieldType::Boolean:
        // Every row is marked Mag; SecondTINNotice is set on rows 0, 50, 100 and so on; every
        // other flag is false.
        return name == u"Mag" || (name == u"SecondTINNotice" && row % 50 == 0);
    case FieldType::Currency:
        // State2 amounts stay zero; others are (row % 977) * 1000 cents plus the name's length,
        // e.g. row 1000 with a nine-letter name gives 23 * 1000 + 9 = 23009 cents.
        if (name.startsWith(u"State2"))
            return QVariant::fromValue(Money());
        return QVariant::fromValue(Money::fromCents(qint64(row % 977) * 1000 + name.size()));
    case FieldType::Integer:
    case FieldType::SmallInt:
        return row % 9999999 + 1;
    case FieldType::DateTime:
        // Days stop at 28 so every month is valid; row 13 gives February 14, 2010.
        return QDateTime(QDate(2010, 1 + row % 12, 1 + row % 28), QTime(12, 0), Qt::UTC);
    case FieldType::Date:
        return QDate(2010, 1 + row % 12, 1 + row % 28);
    case FieldType::Float:
        return row * 0.5;
    default:
        break;
    }
    // Every return is tied to the BENCH client that setUp appends.
    if (name == u"Id")
        return ClientId;
    if (name == u"TIN")
        return QString::number(100000000 + row * 7);
    if (name == u"TINType")
        return row % 3 ? QStringLiteral("SSN") : QStringLiteral("EIN");
    if (name == u"State" || name == u"State1")
        return QStringLiteral("OH");
    if (name == u"Zip")
        return QStringLiteral("44308");
    if (name == u"CFSP" || name == u"State2" || name == u"Street3" || name == u"BulkTinResult")
        return QString();
    // Any other text is "Recipient <row> <name>" cut to the field's declared size.
    return QStringLiteral("Recipient %1 %2").arg(row).arg(name).left(field.size);
}

void setUp(Context& c)
{
    c.dm = BenchDatabase::open(c.dir);
    TQYDM& dm = *c.dm;
    // The first Transmitter record is edited in place rather than appended.
    dm.Transmitter.first();
    dm.Transmitter.edit();
    dm.Transmitter.fieldByName(QStringLiteral("TIN")).setAsString(QStringLiteral("123456789"));
    dm.Transmitter.fieldByName(QStringLiteral("TCC")).setAsString(QStringLiteral("12A34"));
    dm.Transmitter.fieldByName(QStringLiteral("Name1")).setAsString(QStringLiteral("Transmitter"));
    dm.Transmitter.post();
    dm.Client.append();
    dm.Client.fieldByName(QStringLiteral("Id")).setAsString(ClientId);
    dm.Client.fieldByName(QStringLiteral("Name1")).setAsString(QStringLiteral("Bench Payer"));
    dm.Client.fieldByName(QStringLiteral("TIN")).setAsString(QStringLiteral("987654321"));
    dm.Client.post();

    // The form table must exist before insertRows fills it; its name is taken from the definition
    // for this client.
    dm.EnsureFormTable(QString::fromLatin1(Misc_f::TableCode), ClientId);
    const TableDef def = Misc_f::DefineTable(ClientId);
    c.tableName = def.name;
    BenchDatabase::insertRows(dm, def, Rows, valueOf);
    // Made once here, so each write iteration only has to remove the previous IRSTAX.
    c.folder = c.dir.filePath(QStringLiteral("IRS"));
    QDir().mkpath(c.folder);
}

void BM_ReadCursor(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        qint64 checksum = 0;
        // readEveryField returns its own elapsed time; DoNotOptimize keeps the checksum, and so
        // the reads, from being discarded.
        const double elapsed = BenchDatabase::readEveryField(*c.dm, c.tableName, checksum);
        benchmark::DoNotOptimize(checksum);
        state.SetIterationTime(elapsed);
        record("read", elapsed);
    }
}

// The fields a 1099-MISC payee record is made of, read by their typed accessors.
void BM_ReadWriterFields(benchmark::State& state)
{
    Context& c = context();
    const TMagLayout& layout = *MagLayoutOfFormType(ftMISC);
    QStringList texts = {"NameControl", "TINType", "TIN",  "Account", "Name1", "Name2",  "Street",
                         "Apartment",   "Street3", "City", "State",   "Zip",   "ZipExt", "CFSP"};
    QStringList flags = {"Mag", "Void", "CorrectedG", "CorrectedC", "Foreign"};
    QStringList amounts = {"State1IncomeTax", "State2IncomeTax"};
    // The layout's amounts join the fixed names, and each MagField source is read as a flag
    // through asBool.
    for (const TIrsAmount& amount : layout.amounts)
        amounts << amount.field;
    for (const MagField& field : layout.fields)
        flags << QLatin1String(field.source);
    for (auto _ : state) {
        // Timing starts before the table opens, as in BM_WriteIrstax, so both include opening the
        // cursor.
        const double start = BenchDatabase::now();
        Table table(c.dm->CurrentYear(), c.tableName);
        table.setIndexName(QStringLiteral("IX_DEFAULT"));
        table.open();
        // Fields are resolved once per iteration so the row loop does no lookups by name.
        std::vector<Field*> textFields, flagFields, amountFields;
        for (const QString& name : texts)
            textFields.push_back(&table.fieldByName(name));
        for (const QString& name : flags)
            flagFields.push_back(&table.fieldByName(name));
        for (const QString& name : amounts)
            amountFields.push_back(&table.fieldByName(name));
        qint64 checksum = 0;
        for (table.first(); !table.eof(); table.next()) {
            for (Field* field : textFields)
                checksum += field->asString().size();
            for (Field* field : flagFields)
                checksum += field->asBool() ? 1 : 0;
            for (Field* field : amountFields)
                checksum += field->asMoney().raw();
        }
        const double elapsed = BenchDatabase::now() - start;
        benchmark::DoNotOptimize(checksum);
        state.SetIterationTime(elapsed);
        record("read fields", elapsed);
    }
}

void BM_WriteIrstax(benchmark::State& state)
{
    Context& c = context();
    TMagFileOptions options;
    options.folder = c.folder;
    options.reportingYear = QStringLiteral("2010");
    for (auto _ : state) {
        // Removed before timing starts, so each run writes a fresh file and the removal isn't
        // counted.
        QFile::remove(c.folder + QStringLiteral("/IRSTAX"));
        const double start = BenchDatabase::now();
        Table table(c.dm->CurrentYear(), c.tableName);
        table.setIndexName(QStringLiteral("IX_DEFAULT"));
        table.open();
        const TMagFileResult result =
            WriteMagFile(*c.dm, table, *MagLayoutOfFormType(ftMISC), options);
        const double elapsed = BenchDatabase::now() - start;
        // A payee count other than Rows makes the timing incomparable; the iteration is still
        // recorded.
        if (result.payees != Rows)
            state.SkipWithError("not every return was written");
        state.SetIterationTime(elapsed);
        record("write", elapsed);
    }
}

} // namespace

// Manual time means the reported figures are those given to SetIterationTime; five iterations
// match the "over 5 runs" heading.
BENCHMARK(BM_ReadCursor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadWriterFields)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteIrstax)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Context& c = context();
    setUp(c);

    // Flags are parsed after setUp, so filtered-out benchmarks still pay for building the rows;
    // their empty lists are skipped below.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // Medians of five runs: the writer against the cursor reading every field, and against the
    // cursor reading just the fields a payee record is made of.
    std::printf("\n%d 1099-MISC returns, seconds over 5 runs:\n", Rows);
    for (const char* what : {"read", "read fields", "write"}) {
        std::vector<double>& runs = c.seconds[what];
        if (runs.empty())
            continue;
        std::printf("%-11s min %.3f  median %.3f  max %.3f\n", what,
                    *std::min_element(runs.begin(), runs.end()), median(runs),
                    *std::max_element(runs.begin(), runs.end()));
    }
    // Prints the median of what over the median of against, skipping when the base is 0 or what
    // has no runs; medians of 2.4 s and 0.8 s print 3.00.
    auto ratio = [&c](const char* what, const char* against) {
        const double base = median(c.seconds[against]);
        if (base > 0 && !c.seconds[what].empty())
            std::printf("%s / %s (medians) = %.2f\n", what, against,
                        median(c.seconds[what]) / base);
    };
    ratio("write", "read");
    ratio("write", "read fields");
    c.dm.reset(); // before the application goes
    return 0;
}
