/*
 * Measures how long the SSA writer takes to produce W2REPORT from a table of 100,000 generated
 * W-2s, against a cursor read of every field of the same table. main runs setUp once to build the
 * database in a temporary directory, and then the two benchmarks share it through the Context that
 * context() returns. Each records its per-iteration seconds both as Google Benchmark manual time
 * and under "read" or "write" in Context::seconds. main then prints the minimum, median and
 * maximum of each list and the ratio of the write median to the read median.
 */
#include "BenchDatabase.h"
#include "core/AppContext.h"
#include "core/FormTypeTable.h"
#include "datastore/DataModule.h"
#include "datastore/tables/FormW2Table.h"
#include "efile/SsaElectronicReporting.h"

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

// One run writes W2REPORT for 100,000 W-2s and reads the same rows through the cursor alone,
// five times each, so that the medians compare like with like.
namespace {

constexpr int Rows = 100000;
const QString ClientId = QStringLiteral("BENCH");

// Shared by setUp, both benchmarks and main; seconds maps "read" and "write" to one timing per
// iteration.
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
    // The static outlives app in main, which is why main resets dm before returning.
    static Context c;
    return c;
}

// A W-2 as the entry window leaves it: marked for e-filing, a domestic employee, an Ohio line,
// two box-12 amounts.
QVariant valueOf(const FieldDef& field, int row)
{
    const QString& name = field.name;
    switch (field.type) {
    case FieldType::AutoInc:
        return QVariant();
    case FieldType::Boolean:
        // Every W-2 is marked Mag; RetirementPlan is set on rows 0, 3, 6 and so on, a third of
        // them.
        return name == u"Mag" || (name == u"RetirementPlan" && row % 3 == 0);
    case FieldType::Currency:
        // Second-state, second-locality and AllTips amounts stay zero; others are (row % 977) *
        // 1000 cents plus the name's length, e.g. row 1954 gives 0 + length.
        if (name.startsWith(u"State2") || name.startsWith(u"Local2") || name == u"AllTips")
            return QVariant::fromValue(Money());
        return QVariant::fromValue(Money::fromCents(qint64(row % 977) * 1000 + name.size()));
    case FieldType::Integer:
    case FieldType::SmallInt:
        return row % 9999999 + 1;
    case FieldType::DateTime:
        // Days stop at 28 so every month is valid; row 25 gives February 26, 2010.
        return QDateTime(QDate(2010, 1 + row % 12, 1 + row % 28), QTime(12, 0), Qt::UTC);
    case FieldType::Date:
        return QDate(2010, 1 + row % 12, 1 + row % 28);
    case FieldType::Float:
        return row * 0.5;
    default:
        break;
    }
    if (name == u"Id")
        return ClientId;
    if (name == u"TIN")
        return QString::number(100000000 + row * 7);
    if (name == u"TINType")
        return QStringLiteral("SSN");
    if (name == u"State" || name == u"State1")
        return QStringLiteral("OH");
    if (name == u"Zip")
        return QStringLiteral("44308");
    // Only the first two box-12 codes are filled; the rest fall to the empty-string case below.
    if (name == u"B12Code1")
        return QStringLiteral("D");
    if (name == u"B12Code2")
        return QStringLiteral("DD");
    if (name.startsWith(u"B12Code") || name == u"State2" || name == u"Local1Type" ||
        name == u"Local2Type" || name == u"CountryCode" || name == u"MiddleInitial")
        return QString();
    // Any other text is "Employee <row> <name>" cut to the field's declared size.
    return QStringLiteral("Employee %1 %2").arg(row).arg(name).left(field.size);
}

// Builds what the benchmarks read: the first Transmitter record filled with EIN, PIN and submitter
// name, the BENCH employer for tax year 2010, its W-2 table of Rows rows, and the SSA_W2 output
// folder. It must run before the benchmarks.
void setUp(Context& c)
{
    c.dm = BenchDatabase::open(c.dir);
    TQYDM& dm = *c.dm;
    dm.Transmitter.first();
    dm.Transmitter.edit();
    dm.Transmitter.fieldByName(QStringLiteral("EIN")).setAsString(QStringLiteral("123456789"));
    dm.Transmitter.fieldByName(QStringLiteral("PIN")).setAsString(QStringLiteral("AB12CD34"));
    dm.Transmitter.fieldByName(QStringLiteral("SubmitterName"))
        .setAsString(QStringLiteral("Submitter"));
    dm.Transmitter.post();
    dm.Client.append();
    dm.Client.fieldByName(QStringLiteral("Id")).setAsString(ClientId);
    dm.Client.fieldByName(QStringLiteral("TaxYear")).setAsString(QStringLiteral("2010"));
    dm.Client.fieldByName(QStringLiteral("Name1")).setAsString(QStringLiteral("Bench Employer"));
    dm.Client.fieldByName(QStringLiteral("TIN")).setAsString(QStringLiteral("987654321"));
    dm.Client.fieldByName(QStringLiteral("MMREFTaxCode")).setAsString(QStringLiteral("?"));
    dm.Client.post();

    dm.EnsureFormTable(QString::fromLatin1(W2_f::TableCode), ClientId);
    const TableDef def = W2_f::DefineTable(ClientId);
    c.tableName = def.name;
    BenchDatabase::insertRows(dm, def, Rows, valueOf);
    c.folder = c.dir.filePath(QStringLiteral("SSA_W2"));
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
        c.seconds["read"].push_back(elapsed);
    }
}

void BM_WriteW2Report(benchmark::State& state)
{
    Context& c = context();
    TW2FileOptions options;
    options.folder = c.folder;
    for (auto _ : state) {
        // Removed before timing starts, so each run writes a fresh file and the removal isn't
        // counted.
        QFile::remove(c.folder + QStringLiteral("/W2REPORT"));
        const double start = BenchDatabase::now();
        Table table(c.dm->CurrentYear(), c.tableName);
        table.setIndexName(QStringLiteral("IX_DEFAULT"));
        table.open();
        const TW2FileResult result = WriteW2File(*c.dm, table, options);
        const double elapsed = BenchDatabase::now() - start;
        // An employee count other than Rows makes the timing incomparable; the iteration is still
        // recorded.
        if (result.employees != Rows)
            state.SkipWithError("not every W-2 was written");
        state.SetIterationTime(elapsed);
        c.seconds["write"].push_back(elapsed);
    }
}

// Takes a copy so the caller's run order survives; even counts give the upper middle, an empty
// list 0.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace

// Manual time reports the seconds given to SetIterationTime; five iterations match the "over 5
// runs" heading.
BENCHMARK(BM_ReadCursor)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteW2Report)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    Context& c = context();
    setUp(c);

    // Flags are parsed after setUp, so filtered-out benchmarks leave empty lists, which the loop
    // below skips.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\n%d W-2s, seconds over 5 runs:\n", Rows);
    for (const char* what : {"read", "write"}) {
        std::vector<double>& runs = c.seconds[what];
        if (runs.empty())
            continue;
        std::printf("%-6s min %.3f  median %.3f  max %.3f\n", what,
                    *std::min_element(runs.begin(), runs.end()), median(runs),
                    *std::max_element(runs.begin(), runs.end()));
    }
    // A zero read median, as when "read" was filtered out, prints no ratio; medians of 1.5 s and
    // 0.5 s print 3.00.
    if (median(c.seconds["read"]) > 0)
        std::printf("write / read (medians) = %.2f\n",
                    median(c.seconds["write"]) / median(c.seconds["read"]));
    c.dm.reset(); // before the application goes
    return 0;
}
