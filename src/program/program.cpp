// The main window's logic: start-up of the program record and the dispatch of every command
// identifier to its handler.
#include "program/program.h"

#include <cstring>

#include "program/accessible_names.h"
#include "program/entry_screen.h"
#include "program/follow_creature.h"
#include "program/go_to_turn.h"
#include "program/log_commands.h"
#include "program/recovery.h"
#include "program/status_panel.h"
#include "program/turn_marks.h"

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

// Moves to turn n when there is one, and repaints.
void move_to(Program& program, int n) {
    if (n < 1 || n > kTurns) return;
    go_to_turn(program, n);
    program.toolkit->repaint();
}

// What pressing the button of row does; returns the message result.
int act(Program& program, const ControlRow& row) {
    const int turn = program.state.current_turn;
    switch (row.act) {
    case Act::start_match:
        go_to_turn(program, 1);
        program.toolkit->repaint();  // also after a refused start
        return 0;
    case Act::load_text_log:
        return load_text_log(program);
    case Act::pick:
        pick_creature(program, row.index);
        return 0;
    case Act::mark_lead:
        mark_opponent_lead(program, row.index);
        return 0;
    case Act::toggle_first_mover:
        toggle_first_mover(program);
        return 0;
    case Act::next_turn:
        // The last turn has no next turn to move to: nothing is stored and nothing repainted.
        move_to(program, turn + 1);
        return 0;
    case Act::previous_turn:
        if (turn >= 2) move_to(program, turn - 1);
        return 0;
    case Act::save_text_log:
        return export_text_log(program);
    case Act::save_wiki_log:
        return export_wiki_log(program);
    case Act::save_html_log:
        return export_html_log(program);
    case Act::preset_move:
        enter_preset_move(program, row.index);
        return 0;
    case Act::mark_switch:
        mark_switch(program, row.index);
        return 0;
    case Act::mark_failure:
        mark_failure(program, row.index);
        return 0;
    case Act::none:
        break;
    }
    return 0;
}

}  // namespace

int program_command(Program& program, int id) {
    // Each command belongs to the screen whose control carries it; on the other screen it is
    // not there to be pressed, and anything else is ignored.
    program_changed(program);
    int result = 0;
    if (const ControlRow* row = find_row(screen_rows_for_turn(program.state.current_turn), id))
        result = act(program, *row);
    // Whatever the command changed, the names, the panel's text and the title tell it at once.
    name_controls(program);
    describe_window(program);
    title_follows_change(program);
    return result;
}

void program_choice(Program& program, int id) {
    if (const ControlRow* row = find_row(screen_rows_for_turn(program.state.current_turn), id))
        follow_chosen_creature(program, *row);
    program_command(program, id);
}

int shortcut_command(const Program& program, Shortcut shortcut) {
    Act wanted = Act::none;
    switch (shortcut) {
    case Shortcut::save_text_log:
        wanted = Act::save_text_log;
        break;
    case Shortcut::load_text_log:
        wanted = Act::load_text_log;
        break;
    case Shortcut::next_turn:
        wanted = Act::next_turn;
        break;
    }
    for (const ControlRow& row : screen_rows_for_turn(program.state.current_turn))
        if (row.act == wanted) return row.id;
    return 0;
}

int program_shortcut(Program& program, Shortcut shortcut) {
    const int id = shortcut_command(program, shortcut);
    return id != 0 ? program_command(program, id) : 0;
}
