// The turn moves and the painting of the main window on the Qt backend (offscreen platform), over
// the largest match: what the user waits for after pressing a button, the window system's part
// included. The headless benchmarks give the program's own share.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>
#include <memory>

#include "match_data.h"
#include "program/go_to_turn.h"
#include "program/program.h"
#include "qt/qt_backend.h"

namespace {

Program program;
MainWindow* window = nullptr;

const MatchState& full_match() {
    static const std::unique_ptr<MatchState> state = [] {
        auto s = std::make_unique<MatchState>();
        fill_full_match(*s);
        return s;
    }();
    return *state;
}

// The turn screen of turn 1 with every turn of the full match stored and every edit at its limit,
// entered as the user would: texts on the entry screen, three picks, the lead, "勝負開始".
void start_full_match() {
    const MatchState& full = full_match();
    Toolkit& tk = window->toolkit();
    Controls& c = program.controls;
    std::memcpy(program.state.preset_moves, full.preset_moves, sizeof full.preset_moves);
    tk.set_text(c[Slot::self_player], full.self_player_name);
    tk.set_text(c[Slot::opponent_player], full.opponent_player_name);
    for (int k = 0; k < kTeamSize; ++k) {
        tk.set_text(c[Slot::self_name + k], full.self_team[k].name);
        tk.set_text(c[Slot::self_item + k], full.self_team[k].item);
        tk.set_text(c[Slot::opponent_name + k], full.opponent_team[k].name);
    }
    tk.set_text(c[Slot::selection_comment], full.selection_comment);
    for (int id : {kPickButton, kPickButton + 1, kPickButton + 2, kLeadButton, kStartButton}) program_command(program, id);
    MatchState& s = program.state;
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
    show_stored_turn(program, 1);
    QApplication::processEvents();
}

// A command followed by the repaint it asks for, as the event loop would run it; or the command
// alone, its repaint left pending (the next one then covers it).
void command(int id, bool paint) {
    program_command(program, id);
    if (paint) window->repaint();
}

void go_to_turn_forward_bench(benchmark::State& bench, bool paint) {
    go_to_turn(program, 1);
    for (auto _ : bench) {
        if (program.state.current_turn == kTurns) {
            bench.PauseTiming();
            go_to_turn(program, 1);
            bench.ResumeTiming();
        }
        command(203, paint);
    }
}

void go_to_turn_back_bench(benchmark::State& bench, bool paint) {
    go_to_turn(program, kTurns);
    for (auto _ : bench) {
        if (program.state.current_turn == 1) {
            bench.PauseTiming();
            go_to_turn(program, kTurns);
            bench.ResumeTiming();
        }
        command(205, paint);
    }
}

void BM_qt_go_to_turn_forward(benchmark::State& bench) { go_to_turn_forward_bench(bench, false); }
void BM_qt_go_to_turn_back(benchmark::State& bench) { go_to_turn_back_bench(bench, false); }
void BM_qt_first_mover(benchmark::State& bench) {
    for (auto _ : bench) command(201, false);
}
void BM_qt_go_to_turn_forward_painted(benchmark::State& bench) { go_to_turn_forward_bench(bench, true); }
void BM_qt_go_to_turn_back_painted(benchmark::State& bench) { go_to_turn_back_bench(bench, true); }
void BM_qt_first_mover_painted(benchmark::State& bench) {
    for (auto _ : bench) command(201, true);
}

// The whole window painted at once: the status panel behind the controls, and every control.
void BM_qt_paint_window(benchmark::State& bench) {
    go_to_turn(program, 25);
    for (auto _ : bench) window->repaint();
}

BENCHMARK(BM_qt_go_to_turn_forward)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_go_to_turn_back)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_first_mover)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_go_to_turn_forward_painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_go_to_turn_back_painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_first_mover_painted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_qt_paint_window)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    set_up_application(app);
    // Copies of its own: a copy in the user's folder would be offered, and wait for an answer.
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    MainWindow main_window(program);
    window = &main_window;
    program_init(program, main_window.toolkit(), main_window.copies());
    program_create(program);
    main_window.show();
    QApplication::processEvents();
    start_full_match();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
