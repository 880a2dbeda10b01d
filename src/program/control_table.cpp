// Creating and destroying the controls of a screen from its table.
#include "program/control_table.h"

#include "program/ui_texts.h"

namespace {

// The caption of a row that takes it from the state it tells.
const char* told_caption(const Program& program, const ControlRow& row) {
    const MatchState& s = program.state;
    switch (row.tells) {
    case Tells::lead_mark:
        return row.index == s.opponent_lead ? text_lead : "";
    case Tells::preset_move:
        return s.preset_moves[team_index(s.turns[s.current_turn - 1].self_active)][row.index];
    default:
        return "";
    }
}

// The window styles a kind of control is made with.
ControlSpec spec_of(const ControlRow& row, const char* caption) {
    std::uint32_t style = WS_CHILD | WS_VISIBLE;
    const char* class_name = kEditClass;
    switch (row.kind) {
    case ControlKind::single_line_edit:
        style |= WS_BORDER | ES_LEFT;
        break;
    case ControlKind::multi_line_edit:
        style |= WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
        break;
    case ControlKind::push_button:
        class_name = kButtonClass;
        style |= BS_PUSHBUTTON;
        break;
    case ControlKind::drop_down_list:
        class_name = kComboboxClass;
        style |= WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST;
        break;
    }
    if (row.tab_stop) style |= WS_TABSTOP;
    return {class_name, caption, style, row.x, row.y, row.width, row.height, row.id};
}

}  // namespace

void create_screen(Program& program, Screen screen) {
    for (const ControlRow& row : screen_rows(screen)) {
        const char* caption = row.caption != nullptr ? row.caption : told_caption(program, row);
        program.controls[row.slot] = program.toolkit->create_control(spec_of(row, caption));
    }
}

void destroy_screen(Program& program, Screen screen) {
    for (const ControlRow& row : screen_rows(screen)) {
        program.toolkit->destroy_control(program.controls[row.slot]);
        program.controls[row.slot] = nullptr;
    }
}
