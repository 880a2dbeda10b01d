// The log writers and the text log reader over the largest match: 50 stored turns, every text at
// its limit. Bytes per second count the log's bytes.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "alloc_count.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "match_data.h"

namespace {

const MatchState& full_match() {
    static const std::unique_ptr<MatchState> state = [] {
        auto s = std::make_unique<MatchState>();
        fill_full_match(*s);
        return s;
    }();
    return *state;
}

// Each writer with a fresh string, as a save makes one, and with one string kept for every log,
// as the converter does.
void write_log_bench(benchmark::State& bench, LogFormat format, bool fresh) {
    const MatchState& state = full_match();
    std::string kept;
    std::size_t bytes = 0;
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        if (fresh) {
            std::string out;
            write_log(format, state, out);
            bytes = out.size();
            benchmark::DoNotOptimize(out.data());
        } else {
            write_log(format, state, kept);
            bytes = kept.size();
            benchmark::DoNotOptimize(kept.data());
        }
    }
    const auto iterations = static_cast<std::int64_t>(bench.iterations());
    bench.SetBytesProcessed(iterations * static_cast<std::int64_t>(bytes));
    bench.counters["log_bytes"] = static_cast<double>(bytes);
    bench.counters["allocs"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}

void BM_write_text_log(benchmark::State& bench) { write_log_bench(bench, LogFormat::text, true); }
void BM_write_wiki_log(benchmark::State& bench) { write_log_bench(bench, LogFormat::wiki, true); }
void BM_write_html_log(benchmark::State& bench) { write_log_bench(bench, LogFormat::html, true); }
void BM_write_text_log_reused(benchmark::State& bench) { write_log_bench(bench, LogFormat::text, false); }
void BM_write_wiki_log_reused(benchmark::State& bench) { write_log_bench(bench, LogFormat::wiki, false); }
void BM_write_html_log_reused(benchmark::State& bench) { write_log_bench(bench, LogFormat::html, false); }

BENCHMARK(BM_write_text_log);
BENCHMARK(BM_write_wiki_log);
BENCHMARK(BM_write_html_log);
BENCHMARK(BM_write_text_log_reused);
BENCHMARK(BM_write_wiki_log_reused);
BENCHMARK(BM_write_html_log_reused);

// Reading into a match that holds another one (the program's load, which clears it first) and
// into a match known to be clear (the converter's first file).
void read_log_bench(benchmark::State& bench, bool state_is_clear) {
    std::string log;
    write_text_log(full_match(), log);
    auto state = std::make_unique<MatchState>();
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        const LogReadResult result = read_text_log(log, *state, state_is_clear);
        benchmark::DoNotOptimize(result);
        benchmark::DoNotOptimize(state->turns[kTurns - 1].comment[0]);
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(log.size()));
    bench.counters["allocs"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}

void BM_read_text_log(benchmark::State& bench) { read_log_bench(bench, false); }
void BM_read_text_log_into_clear_match(benchmark::State& bench) { read_log_bench(bench, true); }

BENCHMARK(BM_read_text_log);
BENCHMARK(BM_read_text_log_into_clear_match);

}  // namespace
