#include "common/DialogRunner.h"
#include "core/FormTypeTable.h"
#include "core/Prompter.h"
#include "datastore/tables/TableCatalog.h"
#include "db/Database.h"
#include "db/Table.h"
#include "forms/FormDescriptor.h"
#include "forms/ReturnRules.h"
#include "forms/ReturnTextImport.h"
#include "importfile/ImportSchemaTable.h"
#include "rowlink/Mapping.h"
#include "rowlink/MappingFile.h"
#include "rowlink/ui/ExecuteWindow.h"
#include "rowlink/ui/MapperEngine.h"
#include "rowlink/ui/MapperWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

// A 1099-MISC source of BENCH_LINES lines (100,000 when unset) through the mapper's window as a
// user drives it: the mapping opened with its source, Execute, the output saved. Against it, the
// main program's text import of that output into a fresh table. The last line printed is the
// ratio of the medians, "mapper / import = R" (run it with --benchmark_repetitions=N; with
// --benchmark_filter=BM_Mapper alone the peak memory is the mapper's). BM_CancelQuestion presses
// Execute's Cancel while the run goes and measures how long the question takes to appear.
namespace {

const int Lines = qEnvironmentVariableIntValue("BENCH_LINES") > 0
                      ? qEnvironmentVariableIntValue("BENCH_LINES")
                      : 100000;
const int Misc = ImportLayoutOfName(QStringLiteral("1099-MISC"));

struct Context
{
    QTemporaryDir dir;
    QString source = dir.filePath(QStringLiteral("PAYEES.CSV"));
    QString map = dir.filePath(QStringLiteral("PAYEES.MAP"));
    QString output = dir.filePath(QStringLiteral("PAYEES1099MISC.TXT"));
    std::vector<double> mapper; // seconds of each run
    std::vector<double> import;
    std::vector<double> mapperCpu; // processor seconds of each run
    std::vector<double> importCpu;
    std::vector<double> cancel;
    int importRuns = 0;
};

Context& context()
{
    static Context c;
    return c;
}

// Written line by line, so that the source never sits whole in this program's memory.
void writeSource(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    for (int row = 0; row < Lines; ++row) {
        const QByteArray n = QByteArray::number(row);
        const QByteArray tin = QByteArray::number(100000000 + row);
        file.write("\"RECIPIENT " + n + ", JR\"," + n + " MAIN ST,AKRON,OH,44301," + tin.left(3) +
                   '-' + tin.mid(3, 2) + '-' + tin.mid(5) + ",A" + n + ',' +
                   QByteArray::number(row % 5000) + ".25,$1," + QByteArray::number(row % 70) +
                   ".50,,300,C1\r\n");
    }
}

// Name, street, city, state, zip, taxpayer id, account, rents, royalties, other income
// (empty), federal tax and the client id; the TIN type a constant.
void writeMapping(const Context& c)
{
    TMapping mapping;
    mapping.sourcePath = c.source;
    mapping.delimiter = SourceDelimiter::Comma;
    mapping.header = HeaderMode::Read;
    mapping.loadSchema(Misc);
    const std::pair<int, int> fed[] = {{0, 1},  {2, 2},  {4, 3},  {5, 4},   {6, 5},   {11, 6},
                                       {13, 7}, {17, 8}, {18, 9}, {19, 10}, {20, 11}, {36, 12}};
    for (const auto& [field, source] : fed)
        mapping.mapField(field, source);
    mapping.setConstant(10, QStringLiteral("SSN"));
    WriteMappingFile(c.map, mapping.toFileData());
}

// The mapper's window, engine and answers, as a fresh start of the program has them.
struct Mapper
{
    Mapper() : window(programFolder.path()), engine(window) {}
    QTemporaryDir programFolder;
    TForm1 window;
    TMapperEngine engine;
    ScopedDialogHook save{QStringLiteral("TTopMostSaveDialog"), [](QDialog& dialog) {
                              static_cast<QFileDialog&>(dialog).selectFile(context().output);
                              return int(QDialog::Accepted);
                          }};
};

// Processor seconds of this program so far: on a busy machine the clock says more about the
// other programs than about this one.
double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// The most memory this program has held so far, and what it holds now, in bytes. The kernel
// counts in kibibytes (its "kB" is 1024 bytes).
std::pair<double, double> residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    long peak = 0;
    long now = 0;
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peak = line.mid(6).trimmed().split(' ').front().toLong();
            if (line.startsWith("VmRSS:"))
                now = line.mid(6).trimmed().split(' ').front().toLong();
        }
    return {peak * 1024.0, now * 1024.0};
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void BM_Mapper(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        QFile::remove(c.output);
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuSeconds();
        Mapper mapper;
        mapper.engine.OpenMapping(c.map, true);
        const auto opened = residentBytes();
        mapper.engine.execute();
        const auto executed = residentBytes();
        std::fprintf(stderr, "memory (MB): opened %.0f, executed %.0f, peak %.0f\n",
                     opened.second / 1e6, executed.second / 1e6, executed.first / 1e6);
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        c.mapper.push_back(seconds);
        c.mapperCpu.push_back(cpuSeconds() - cpu);
        if (mapper.window.output().size() != Lines || !QFile::exists(c.output))
            state.SkipWithError("the mapper wrote no output");
    }
    state.counters["lines"] = Lines;
}

void BM_Import(benchmark::State& state)
{
    Context& c = context();
    if (!QFile::exists(c.output)) {
        Mapper mapper;
        mapper.engine.OpenMapping(c.map, true);
        mapper.engine.execute();
    }
    const TFormDescriptor& form =
        *FormDescriptorOf(FormTypeOfFormName(QStringLiteral("1099-MISC")));
    for (auto _ : state) {
        QTemporaryDir dir;
        Database db;
        DatabaseOptions options;
        options.createIfMissing = true;
        db.open(dir.filePath(QStringLiteral("bench.db")), options);
        const QString client = QStringLiteral("I%1").arg(++c.importRuns);
        db.createTable(ReturnTableDefinitionOf(form.tableCode)(client));
        Table table(db, form.tableCode + client);
        table.open();
        const TReturnRules rules(form);
        const TReturnTextImport reader(form);
        TTextImportOptions importOptions;
        importOptions.clientId = client;
        importOptions.newReturn = [&](Table& row) { rules.insertDefaults(row, client, {}, false); };
        QElapsedTimer timer;
        timer.start();
        const double cpu = cpuSeconds();
        QFile file(c.output);
        file.open(QIODevice::ReadOnly);
        reader.scan(file, client);
        file.seek(0);
        db.startTransaction();
        const int taken = reader.import(file, table, importOptions);
        db.commit();
        const double seconds = timer.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        c.import.push_back(seconds);
        c.importCpu.push_back(cpuSeconds() - cpu);
        if (taken != Lines)
            state.SkipWithError("the import did not take every line");
    }
}

// Answers the Cancel question, noting when it appeared.
class CancelAnswer final : public Prompter
{
public:
    QElapsedTimer sincePress;
    double seconds = -1;
    int show(const Prompt& prompt) override
    {
        if (prompt.text == QLatin1String("Cancel this session?") && seconds < 0)
            seconds = sincePress.nsecsElapsed() / 1e9;
        return prompt.buttons.contains(IDYES) ? IDYES : IDOK;
    }
    bool input(const InputPrompt&, QString&) override { return false; }
};

void BM_CancelQuestion(benchmark::State& state)
{
    Context& c = context();
    for (auto _ : state) {
        Mapper mapper;
        mapper.engine.OpenMapping(c.map, true);
        CancelAnswer answer;
        Prompter* previous = setPrompter(&answer);
        // The user presses Cancel a while into the run; the press waits in the queue until the
        // run lets the window messages through.
        auto* cancel =
            mapper.engine.progressWindow().findChild<QPushButton*>(QStringLiteral("bCancel"));
        QTimer::singleShot(state.range(0), cancel, [&answer, cancel] {
            answer.sincePress.start();
            QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
        });
        mapper.engine.execute();
        setPrompter(previous);
        state.SetIterationTime(std::max(answer.seconds, 0.0));
        c.cancel.push_back(answer.seconds);
        if (answer.seconds < 0)
            state.SkipWithError("the run ended before Cancel was pressed");
    }
}

BENCHMARK(BM_Mapper)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_Import)->UseManualTime()->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_CancelQuestion)
    ->Arg(200)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Context& c = context();
    writeSource(c.source);
    writeMapping(c);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const double sourceMb = QFile(c.source).size() / 1e6;
    const double peakMb = residentBytes().first / 1e6;
    std::printf("source: %d lines, %.1f MB; peak memory %.0f MB (%.2f x the source)\n", Lines,
                sourceMb, peakMb, peakMb / sourceMb);
    if (!c.cancel.empty())
        std::printf("Cancel question after: median %.3f s, longest %.3f s\n", median(c.cancel),
                    *std::max_element(c.cancel.begin(), c.cancel.end()));
    if (!c.mapperCpu.empty() && !c.importCpu.empty())
        std::printf("processor time: mapper %.2f s, import %.2f s (medians), ratio %.2f\n",
                    median(c.mapperCpu), median(c.importCpu),
                    median(c.mapperCpu) / median(c.importCpu));
    if (!c.mapper.empty() && !c.import.empty())
        std::printf("mapper %.2f s, import %.2f s (medians)\nmapper / import = %.2f\n",
                    median(c.mapper), median(c.import), median(c.mapper) / median(c.import));
    return 0;
}
