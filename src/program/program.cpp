// The main window's logic: start-up of the program record and the dispatch of every command
// identifier to its handler.
#include "program/program.h"

#include <cstring>

#include "program/accessible_names.h"
#include "program/go_to_turn.h"
#include "program/log_commands.h"
#include "program/recovery.h"
#include "program/screens.h"

void program_init(Program& program, Toolkit& toolkit, CopyStore& copies) {
    std::memset(&program, 0, sizeof program);
    program.toolkit = &toolkit;
    program.copies = &copies;
}

void program_create(Program& program) {
    build_entry_screen(program);
    offer_recovery_copy(program);
    name_controls(program);
    describe_window(program);
}

void program_paint(Program& program, Painter& painter) {
    paint_status_panel(program, painter);
    describe_window(program);
}

namespace {

int entry_screen_command(Program& program, int id) {
    if (id == 200) {
        go_to_turn(program, 1);
        program.toolkit->repaint();  // also after a refused start
    } else if (id == 207) {
        return load_text_log(program);
    } else if (id >= 1100 && id <= 1105) {
        pick_creature(program, id - 1100);
    } else if (id >= 1300 && id <= 1305) {
        mark_opponent_lead(program, id - 1300);
    }
    return 0;
}

int turn_screen_command(Program& program, int id) {
    MatchState& s = program.state;
    switch (id) {
    case 201:
        toggle_first_mover(program);
        return 0;
    case 203:
        // The last turn has no next turn to move to: nothing is stored and nothing repainted.
        if (s.current_turn < kTurns) {
            go_to_turn(program, s.current_turn + 1);
            program.toolkit->repaint();
        }
        return 0;
    case 204:
        return export_text_log(program);
    case 205:
        if (s.current_turn >= 2) {
            go_to_turn(program, s.current_turn - 1);
            program.toolkit->repaint();
        }
        return 0;
    case 206:
        return export_wiki_log(program);
    case 208:
        return export_html_log(program);
    default:
        break;
    }
    if (id >= 1200 && id <= 1203) enter_preset_move(program, id - 1200);
    if (id == 1400 || id == 1401) mark_switch(program, id - 1400);
    if (id == 1402 || id == 1403) mark_failure(program, id - 1402);
    return 0;
}

}  // namespace

int program_command(Program& program, int id) {
    // Each command belongs to the screen whose control carries it; on the other screen it is
    // not there to be pressed, and anything else is ignored.
    program_changed(program);
    const int turn = program.state.current_turn;
    int result = 0;
    if (turn == 0) result = entry_screen_command(program, id);
    if (turn >= 1 && turn <= kTurns) result = turn_screen_command(program, id);
    // Whatever the command changed, the names and the panel's text tell it at once.
    name_controls(program);
    describe_window(program);
    return result;
}
