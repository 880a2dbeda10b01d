// The small handlers of the turn screen: the first-mover toggle, the preset moves and the
// switch and failure marks of the two action rows.
#include "program/turn_marks.h"

#include "model/format.h"
#include "program/ui_texts.h"

namespace {

ControlHandle action_edit(Program& program, int row) {
    return row == 0 ? program.controls[Slot::first_action] : program.controls[Slot::second_action];
}

}  // namespace

void toggle_first_mover(Program& program) {
    MatchState& s = program.state;
    s.opponent_first = s.opponent_first == 0 ? 1 : 0;
    show_first_mover(program, s.opponent_first);
}

void show_first_mover(Program& program, int opponent_first) {
    Toolkit& tk = *program.toolkit;
    Controls& c = program.controls;
    // The side that acted first labels the first action row.
    tk.set_text(c[Slot::first_row_side], opponent_first == 0 ? text_self : text_opponent);
    tk.set_text(c[Slot::second_row_side], opponent_first == 0 ? text_opponent : text_self);
}

void enter_preset_move(Program& program, int j) {
    const MatchState& s = program.state;
    const int k = team_index(s.turns[s.current_turn - 1].self_active);
    // The user's action goes into the row of the user's side; the focus moves to the other row.
    const int own_row = s.opponent_first == 0 ? 0 : 1;
    program.toolkit->set_text(action_edit(program, own_row), s.preset_moves[k][j]);
    program.toolkit->set_focus(action_edit(program, 1 - own_row));
}

void mark_switch(Program& program, int row) {
    ControlHandle edit = action_edit(program, row);
    program.toolkit->set_text(edit, text_switch_mark);
    program.toolkit->set_focus(edit);
    // The caret goes right after the arrow, whose code page 932 form is six bytes.
    program.toolkit->select_range(edit, 6, 6);
}

void mark_failure(Program& program, int row) {
    ControlHandle edit = action_edit(program, row);
    // Read with the room of the action itself, so that marking a long action keeps its text.
    char text[kActionText];
    program.toolkit->get_text(edit, text, kActionText);
    format_1024(text, text_failure_format, text);
    program.toolkit->set_text(edit, text);
    program.toolkit->set_focus(action_edit(program, 1 - row));
}
