// Every command handler of the program on the headless backend, over the largest match (50
// stored turns, every text at its limit, on the screen too), and the painting of the status
// panel. The headless backend stands in for the window system: what it costs is small beside a
// real one (each text is a std::string), and the file dialog answers at once, so the figures
// are the program's own work plus, for the saves and the load, the file system's.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "alloc_count.h"
#include "headless/headless.h"
#include "logs/log_writers.h"
#include "match_data.h"
#include "model/read_limit.h"
#include "platform/posix_copy_store.h"
#include "platform/posix_files.h"
#include "program/go_to_turn.h"

namespace {

// A fresh folder that is the working directory while the object lives (no "player.txt" in it, and
// room for the saves); removed afterwards.
class ScratchFolder {
public:
    ScratchFolder() {
        char pattern[] = "/tmp/battlenote-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) std::abort();
        path_ = pattern;
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~ScratchFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
    std::filesystem::path previous_;
};

const MatchState& full_match() {
    static const std::unique_ptr<MatchState> state = [] {
        auto s = std::make_unique<MatchState>();
        fill_full_match(*s);
        return s;
    }();
    return *state;
}

// The entry screen filled in with the full match's texts (at their limits), its preset moves as
// "player.txt" would have given them, entries 0, 1, 2 picked and the opponent's entry 0 leading.
void enter_full_teams(HeadlessApp& app) {
    const MatchState& full = full_match();
    app.create();
    std::memcpy(app.state().preset_moves, full.preset_moves, sizeof full.preset_moves);
    app.type(1000, full.self_player_name);
    app.type(1001, full.opponent_player_name);
    for (int k = 0; k < kTeamSize; ++k) {
        app.type(100 + k, full.self_team[k].name);
        app.type(106 + k, full.self_team[k].item);
        app.type(112 + k, full.opponent_team[k].name);
    }
    app.type(124, full.selection_comment);
    app.click(1100);
    app.click(1101);
    app.click(1102);
    app.click(1300);
}

// The turn screen of turn 1 with every turn of the full match stored and every edit at its limit.
void start_full_match(HeadlessApp& app) {
    enter_full_teams(app);
    app.click(200);
    const MatchState& full = full_match();
    MatchState& s = app.state();
    for (int k = 0; k < kTeamSize; ++k) {
        for (auto [to, from] : {std::pair{&s.self_team[k], &full.self_team[k]},
                                std::pair{&s.opponent_team[k], &full.opponent_team[k]}}) {
            std::memcpy(to->hp_percent, from->hp_percent, sizeof from->hp_percent);
            std::memcpy(to->status, from->status, sizeof from->status);
            std::memcpy(to->other_status, from->other_status, sizeof from->other_status);
        }
    }
    std::memcpy(s.turns, full.turns, sizeof full.turns);
    std::memcpy(s.turn_committed, full.turn_committed, sizeof full.turn_committed);
    show_stored_turn(app.program(), 1);
}

void count_allocations(benchmark::State& bench, std::uint64_t before) {
    bench.counters["allocs"] = benchmark::Counter(
        static_cast<double>(allocations_so_far() - before), benchmark::Counter::kAvgIterations);
}

// A command pressed over and over on the turn screen of the full match at turn `at`.
void turn_command_bench(benchmark::State& bench, int id, int at) {
    ScratchFolder folder;
    HeadlessApp app;
    start_full_match(app);
    go_to_turn(app.program(), at);
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) benchmark::DoNotOptimize(app.command(id));
    count_allocations(bench, before);
}

void BM_command_first_mover(benchmark::State& bench) { turn_command_bench(bench, 201, 25); }
void BM_command_preset_move(benchmark::State& bench) { turn_command_bench(bench, 1200, 25); }
void BM_command_switch_mark(benchmark::State& bench) { turn_command_bench(bench, 1400, 25); }
// The mark grows the action until it fills its field, then the field stays full: the worst case.
void BM_command_failure_mark(benchmark::State& bench) { turn_command_bench(bench, 1402, 25); }

BENCHMARK(BM_command_first_mover);
BENCHMARK(BM_command_preset_move);
BENCHMARK(BM_command_switch_mark);
BENCHMARK(BM_command_failure_mark);

// "次のターン" (203): stores the turn on screen and shows the next stored turn. At turn 50 the
// match goes back to turn 1, outside the timing.
void BM_go_to_turn_forward(benchmark::State& bench) {
    ScratchFolder folder;
    HeadlessApp app;
    start_full_match(app);
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        if (app.state().current_turn == kTurns) {
            bench.PauseTiming();
            go_to_turn(app.program(), 1);
            bench.ResumeTiming();
        }
        app.command(203);
    }
    count_allocations(bench, before);
}

// "前のターン" (205): shows the stored turn before. At turn 1 the match moves on to turn 50,
// outside the timing.
void BM_go_to_turn_back(benchmark::State& bench) {
    ScratchFolder folder;
    HeadlessApp app;
    start_full_match(app);
    go_to_turn(app.program(), kTurns);
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        if (app.state().current_turn == 1) {
            bench.PauseTiming();
            go_to_turn(app.program(), kTurns);
            bench.ResumeTiming();
        }
        app.command(205);
    }
    count_allocations(bench, before);
}

BENCHMARK(BM_go_to_turn_forward);
BENCHMARK(BM_go_to_turn_back);

// A save at turn 50: the turn is stored, the log written and the file replaced (a new file
// beside it, flushed to the disk, renamed over it). The dialog is answered at once.
void save_bench(benchmark::State& bench, int id) {
    ScratchFolder folder;
    HeadlessApp app;
    start_full_match(app);
    go_to_turn(app.program(), kTurns);
    const std::string path = folder.file("saved.log");
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        app.answer_dialog(path);
        benchmark::DoNotOptimize(app.command(id));
    }
    count_allocations(bench, before);
    std::string saved;
    if (read_regular_file(path.c_str(), kLargestFileRead, saved) != FileRead::read ||
        !app.toolkit().messages.empty()) {
        bench.SkipWithError("the save failed");
    }
    bench.counters["file_bytes"] = static_cast<double>(saved.size());
}

void BM_command_save_text(benchmark::State& bench) { save_bench(bench, 204); }
void BM_command_save_wiki(benchmark::State& bench) { save_bench(bench, 206); }
void BM_command_save_html(benchmark::State& bench) { save_bench(bench, 208); }

BENCHMARK(BM_command_save_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_command_save_wiki)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_command_save_html)->Unit(benchmark::kMicrosecond);

// The same saves without their wait for the disk: the log written and the file replaced
// unflushed, to tell the program's work from the disk's.
void replace_unflushed_bench(benchmark::State& bench, LogFormat format) {
    ScratchFolder folder;
    const std::string path = folder.file("saved.log");
    for (auto _ : bench) {
        std::string bytes;
        write_log(format, full_match(), bytes);
        benchmark::DoNotOptimize(replace_file(path.c_str(), bytes, false));
    }
}

void BM_write_and_replace_unflushed_text(benchmark::State& bench) {
    replace_unflushed_bench(bench, LogFormat::text);
}
void BM_write_and_replace_unflushed_html(benchmark::State& bench) {
    replace_unflushed_bench(bench, LogFormat::html);
}

BENCHMARK(BM_write_and_replace_unflushed_text)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_write_and_replace_unflushed_html)->Unit(benchmark::kMicrosecond);

// Entry screen commands: a pick pressed twice takes the creature out and puts it back; the
// opponent's lead moves.
void entry_command_bench(benchmark::State& bench, int id) {
    ScratchFolder folder;
    HeadlessApp app;
    enter_full_teams(app);
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) benchmark::DoNotOptimize(app.command(id));
    count_allocations(bench, before);
}

void BM_command_pick(benchmark::State& bench) { entry_command_bench(bench, 1100); }
void BM_command_opponent_lead(benchmark::State& bench) { entry_command_bench(bench, 1303); }

BENCHMARK(BM_command_pick);
BENCHMARK(BM_command_opponent_lead);

// "勝負開始" (200) and "読み込み" (207) each need a fresh entry screen, made outside the timing.
void BM_command_start(benchmark::State& bench) {
    ScratchFolder folder;
    for (auto _ : bench) {
        bench.PauseTiming();
        auto app = std::make_unique<HeadlessApp>();
        enter_full_teams(*app);
        bench.ResumeTiming();
        app->command(200);
        bench.PauseTiming();
        app.reset();
        bench.ResumeTiming();
    }
}

void BM_command_load(benchmark::State& bench) {
    ScratchFolder folder;
    std::string log;
    write_text_log(full_match(), log);
    const std::string path = folder.file("full.txt");
    if (!replace_file(path.c_str(), log, false)) std::abort();
    for (auto _ : bench) {
        bench.PauseTiming();
        auto app = std::make_unique<HeadlessApp>();
        enter_full_teams(*app);
        app->answer_dialog(path);
        bench.ResumeTiming();
        app->command(207);
        bench.PauseTiming();
        if (app->state().current_turn != 1) bench.SkipWithError("the load failed");
        app.reset();
        bench.ResumeTiming();
    }
    bench.SetBytesProcessed(static_cast<std::int64_t>(bench.iterations()) *
                            static_cast<std::int64_t>(log.size()));
}

BENCHMARK(BM_command_start)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_command_load)->Unit(benchmark::kMicrosecond);

// The status panel's painting, to a painter that only adds up what it is given (the window
// system's drawing is not the program's).
class CountingPainter final : public Painter {
public:
    long total = 0;
    void rectangle(int left, int top, int right, int bottom) override {
        total += left + top + right + bottom;
    }
    void text(int x, int y, const char* text, int length) override {
        total += x + y + length + text[0];
    }
};

void paint_bench(benchmark::State& bench, bool turn_screen) {
    ScratchFolder folder;
    HeadlessApp app;
    if (turn_screen) {
        start_full_match(app);
        go_to_turn(app.program(), 25);
    } else {
        enter_full_teams(app);
    }
    CountingPainter painter;
    const std::uint64_t before = allocations_so_far();
    for (auto _ : bench) {
        program_paint(app.program(), painter);
        benchmark::DoNotOptimize(painter.total);
    }
    count_allocations(bench, before);
}

void BM_paint_status_panel_entry(benchmark::State& bench) { paint_bench(bench, false); }
void BM_paint_status_panel_turn(benchmark::State& bench) { paint_bench(bench, true); }

BENCHMARK(BM_paint_status_panel_entry);
BENCHMARK(BM_paint_status_panel_turn);

}  // namespace

// The copies in a folder as on Linux, counting what is written.
class CountingCopyStore final : public CopyStore {
public:
    bool list_ended(std::vector<std::string>& names) override { return folder.list_ended(names); }
    bool read(const std::string& name, std::size_t limit, std::string& bytes) override {
        return folder.read(name, limit, bytes);
    }
    bool adopt(const std::string& name) override { return folder.adopt(name); }
    bool discard(const std::string& name) override { return folder.discard(name); }
    void discard_own() override { folder.discard_own(); }
    bool write(const std::string& bytes) override {
        ++writes;
        last_size = bytes.size();
        return folder.write(bytes);
    }
    void remove() override { folder.remove(); }
    bool read_record(const char* name, std::size_t limit, std::string& bytes) override {
        return folder.read_record(name, limit, bytes);
    }
    bool write_record(const char* name, const std::string& bytes) override { return folder.write_record(name, bytes); }

    PosixCopyStore folder;
    int writes = 0;
    std::size_t last_size = 0;
};

// The recovery copy of the full match at turn 50 (the largest copy there is), in a folder as on
// Linux: written after a change (made, told from the last one, the file replaced unflushed),
// and looked at when nothing changed, as the copy's timer does.
void recovery_copy_bench(benchmark::State& bench, bool changed) {
    ScratchFolder folder;
    HeadlessApp app;
    CountingCopyStore copies;
    copies.folder.folder = folder.file("state");
    app.program().copies = &copies;
    start_full_match(app);
    go_to_turn(app.program(), kTurns);
    program_keep_copy(app.program());
    const int writes = copies.writes;
    const std::uint64_t before = allocations_so_far();
    int n = 0;
    for (auto _ : bench) {
        if (changed) app.type(124, ++n % 2 ? "a" : "b");
        program_keep_copy(app.program());
    }
    count_allocations(bench, before);
    const int written = copies.writes - writes;
    if (written != (changed ? static_cast<int>(bench.iterations()) : 0)) bench.SkipWithError("wrong number of copies");
    bench.counters["copy_bytes"] = static_cast<double>(copies.last_size);
}

void BM_recovery_copy_write(benchmark::State& bench) { recovery_copy_bench(bench, true); }
void BM_recovery_copy_unchanged(benchmark::State& bench) { recovery_copy_bench(bench, false); }

BENCHMARK(BM_recovery_copy_write)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_recovery_copy_unchanged)->Unit(benchmark::kMicrosecond);
