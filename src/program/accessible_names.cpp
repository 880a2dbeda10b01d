// The accessible names of both screens' controls, by the rows of the screens' tables, and the
// status panel's text as the main window's description. A name says what the painted label
// beside a control says and what the control is for; a button whose caption says it keeps it.
#include "program/accessible_names.h"

#include <cstring>

#include "model/format.h"
#include "program/accessible_texts.h"
#include "program/status_panel.h"
#include "program/ui_texts.h"

namespace {

// The state a row's name tells, as the %s of its name.
const char* told_name(const Program& program, const ControlRow& row, char (&picked)[kShortText]) {
    const MatchState& s = program.state;
    switch (row.tells) {
    case Tells::pick_mark:
        for (int p = 0; p < kPicks; ++p) {
            if (s.chosen[p] == row.index) {
                format_256(picked, name_picked, p + 1);
                return picked;
            }
        }
        return name_not_picked;
    case Tells::lead_mark:
        return row.index == s.opponent_lead ? name_is_lead : "";
    // The rows follow the side that acted first, as their buttons' captions do.
    case Tells::first_side:
        return s.opponent_first == 0 ? text_self : text_opponent;
    case Tells::second_side:
        return s.opponent_first == 0 ? text_opponent : text_self;
    case Tells::preset_move:
        // The preset moves on show, those of the user's creature in play at the start of the turn.
        return s.preset_moves[team_index(s.turns[s.current_turn - 1].self_active)][row.index];
    case Tells::nothing:
        break;
    }
    return nullptr;
}

// A name: the row's format with index + 1 for its "%d" and the told state for its "%s", the
// number first where it takes both; a format may take neither. A preset move not set is named
// by its number.
void name_control(Program& program, const ControlRow& row) {
    ControlHandle control = program.controls[row.slot];
    if (!control) return;
    char picked[kShortText];
    const char* text = told_name(program, row, picked);
    const char* format = row.name;
    if (row.tells == Tells::preset_move && text[0] == '\0') {
        format = name_no_preset_move;
        text = nullptr;
    }
    const bool number = std::strstr(format, "%d") != nullptr;
    const bool has_text = text != nullptr && std::strstr(format, "%s") != nullptr;
    char name[kShortText];
    if (number && has_text) {
        format_256(name, format, row.index + 1, text);
    } else if (number) {
        format_256(name, format, row.index + 1);
    } else if (has_text) {
        format_256(name, format, text);
    } else {
        format_256(name, format);
    }
    program.toolkit->set_accessible_name(control, name);
}

}  // namespace

void name_controls(Program& program) {
    for (const ControlRow& row : screen_rows_for_turn(program.state.current_turn)) name_control(program, row);
}

void describe_window(Program& program) {
    char text[kPanelText];
    panel_text(program, text);
    if (std::strcmp(text, program.panel_description) == 0) return;
    std::memcpy(program.panel_description, text, sizeof text);
    program.toolkit->set_window_description(text);
}
