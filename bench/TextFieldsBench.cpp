/*
 * Times two jobs with Google Benchmark: building one record string from sixteen rounds of three
 * padded fields, and splitting one quoted CSV line into a list.
 */
#include "core/TextFields.h"

#include <benchmark/benchmark.h>

// The record writers call these for every field of every record.
static void BM_RecordFields(benchmark::State& state)
{
    const Money amount = Money::fromCents(123456789);
    for (auto _ : state) {
        QString record;
        record.reserve(750);
        for (int field = 0; field < 16; ++field) {
            record += MoneyToCentsField(12, amount);
            record += BlankPadRight(40, QStringLiteral("ACME WIDGET COMPANY"));
            record += ZeroPadLeft(9, QStringLiteral("12345678"));
        }
        // Keeps the built string observable, so the loop's work cannot be dropped.
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_RecordFields);

static void BM_SplitCSV(benchmark::State& state)
{
    const QString line = QStringLiteral(
        "\"Smith, John\",123-45-6789,SSN,\"100 Main St\",,Springfield,IL,62701,1234.56,0,0,A1");
    // Kept outside the loop, so every call is handed the same list object.
    QStringList fields;
    for (auto _ : state) {
        SplitCSV(line, fields);
        benchmark::DoNotOptimize(fields);
    }
}
BENCHMARK(BM_SplitCSV);

BENCHMARK_MAIN();
