// The accessible names of both screens' controls, one table per screen in creation order, and
// the status panel's text as the main window's description. A name says what the painted label
// beside a control says and what the control is for; a button whose caption says it keeps it.
#include "program/accessible_names.h"

#include <cstring>

#include "model/format.h"
#include "program/accessible_texts.h"
#include "program/screens.h"
#include "program/ui_texts.h"

namespace {

// A name: format with number (a row or move counted from 1) for its "%d" and text for its "%s",
// the number first where it takes both; a format may take neither.
struct NameRow {
    ControlHandle* slot;
    const char* format;
    int number;
    const char* text;
};

void apply(Program& program, const NameRow* rows, int count) {
    char name[kShortText];
    for (int i = 0; i < count; ++i) {
        const NameRow& r = rows[i];
        if (!*r.slot) continue;
        const bool number = std::strstr(r.format, "%d") != nullptr;
        const bool text = std::strstr(r.format, "%s") != nullptr;
        if (number && text) {
            format_256(name, r.format, r.number, r.text);
        } else if (number) {
            format_256(name, r.format, r.number);
        } else if (text) {
            format_256(name, r.format, r.text);
        } else {
            format_256(name, r.format);
        }
        program.toolkit->set_accessible_name(*r.slot, name);
    }
}

void name_entry_screen(Program& program) {
    const MatchState& s = program.state;
    Controls& c = program.controls;
    // What each pick button's caption means: not picked, or the place in the pick order.
    char picked[kPicks][kShortText];
    const char* pick[kTeamSize];
    for (const char*& mark : pick) mark = name_not_picked;
    for (int p = 0; p < kPicks; ++p) {
        format_256(picked[p], name_picked, p + 1);
        if (s.chosen[p] >= 0 && s.chosen[p] < kTeamSize) pick[s.chosen[p]] = picked[p];
    }
    const char* lead[kTeamSize];
    for (int k = 0; k < kTeamSize; ++k) lead[k] = k == s.opponent_lead ? name_is_lead : "";

    const NameRow rows[] = {
        {&c.self_player,      name_self_player,        0, nullptr},
        {&c.self_name[0],     name_self_creature,      1, nullptr},
        {&c.self_item[0],     name_self_item,          1, nullptr},
        {&c.pick[0],          name_pick,               1, pick[0]},
        {&c.lead[0],          name_lead,               1, lead[0]},
        {&c.self_name[1],     name_self_creature,      2, nullptr},
        {&c.self_item[1],     name_self_item,          2, nullptr},
        {&c.pick[1],          name_pick,               2, pick[1]},
        {&c.lead[1],          name_lead,               2, lead[1]},
        {&c.self_name[2],     name_self_creature,      3, nullptr},
        {&c.self_item[2],     name_self_item,          3, nullptr},
        {&c.pick[2],          name_pick,               3, pick[2]},
        {&c.lead[2],          name_lead,               3, lead[2]},
        {&c.self_name[3],     name_self_creature,      4, nullptr},
        {&c.self_item[3],     name_self_item,          4, nullptr},
        {&c.pick[3],          name_pick,               4, pick[3]},
        {&c.lead[3],          name_lead,               4, lead[3]},
        {&c.self_name[4],     name_self_creature,      5, nullptr},
        {&c.self_item[4],     name_self_item,          5, nullptr},
        {&c.pick[4],          name_pick,               5, pick[4]},
        {&c.lead[4],          name_lead,               5, lead[4]},
        {&c.self_name[5],     name_self_creature,      6, nullptr},
        {&c.self_item[5],     name_self_item,          6, nullptr},
        {&c.pick[5],          name_pick,               6, pick[5]},
        {&c.lead[5],          name_lead,               6, lead[5]},
        {&c.opponent_player,  name_opponent_player,    0, nullptr},
        {&c.opponent_name[0], name_opponent_creature,  1, nullptr},
        {&c.opponent_name[1], name_opponent_creature,  2, nullptr},
        {&c.opponent_name[2], name_opponent_creature,  3, nullptr},
        {&c.opponent_name[3], name_opponent_creature,  4, nullptr},
        {&c.opponent_name[4], name_opponent_creature,  5, nullptr},
        {&c.opponent_name[5], name_opponent_creature,  6, nullptr},
        {&c.start,            text_start_match,        0, nullptr},
        {&c.load,             text_load_from_file,     0, nullptr},
        {&c.comment,          name_selection_comment,  0, nullptr},
    };
    apply(program, rows, sizeof rows / sizeof rows[0]);
}

void name_turn_screen(Program& program) {
    const MatchState& s = program.state;
    Controls& c = program.controls;
    // The rows follow the side that acted first, as their buttons' captions do.
    const char* first_side = s.opponent_first == 0 ? text_self : text_opponent;
    const char* second_side = s.opponent_first == 0 ? text_opponent : text_self;
    // The preset moves on show, those of the user's creature in play at the start of the turn.
    const auto& moves = s.preset_moves[team_index(s.turns[s.current_turn - 1].self_active)];
    const char* move_name[kPresetMoves];
    for (int j = 0; j < kPresetMoves; ++j)
        move_name[j] = moves[j][0] != '\0' ? name_preset_move : name_no_preset_move;

    const NameRow rows[] = {
        {&c.weather,               name_weather,               0, nullptr},
        {&c.first_row_side,        name_first_row_side,        0, first_side},
        {&c.first_action,          name_first_action,          0, first_side},
        {&c.second_row_side,       name_second_row_side,       0, second_side},
        {&c.second_action,         name_second_action,         0, second_side},
        {&c.self_creature,         name_self_active,           0, nullptr},
        {&c.self_status,           name_self_status,           0, nullptr},
        {&c.self_other_status,     name_self_other_status,     0, nullptr},
        {&c.self_hp,               name_self_hp,               0, nullptr},
        {&c.opponent_creature,     name_opponent_active,       0, nullptr},
        {&c.opponent_status,       name_opponent_status,       0, nullptr},
        {&c.opponent_other_status, name_opponent_other_status, 0, nullptr},
        {&c.opponent_hp,           name_opponent_hp,           0, nullptr},
        {&c.comment,               name_turn_comment,          0, nullptr},
        {&c.next_turn,             text_next_turn,             0, nullptr},
        {&c.previous_turn,         text_previous_turn,         0, nullptr},
        {&c.save_text,             text_save_text_log,         0, nullptr},
        {&c.save_wiki,             text_save_wiki_log,         0, nullptr},
        {&c.save_html,             text_save_html_log,         0, nullptr},
        {&c.preset_move[0],        move_name[0],               1, moves[0]},
        {&c.preset_move[1],        move_name[1],               2, moves[1]},
        {&c.preset_move[2],        move_name[2],               3, moves[2]},
        {&c.preset_move[3],        move_name[3],               4, moves[3]},
        {&c.switch_mark[0],        name_first_switch,          0, nullptr},
        {&c.switch_mark[1],        name_second_switch,         0, nullptr},
        {&c.failure_mark[0],       name_first_failure,         0, nullptr},
        {&c.failure_mark[1],       name_second_failure,        0, nullptr},
    };
    apply(program, rows, sizeof rows / sizeof rows[0]);
}

}  // namespace

void name_controls(Program& program) {
    const int turn = program.state.current_turn;
    if (turn == 0) name_entry_screen(program);
    if (turn >= 1 && turn <= kTurns) name_turn_screen(program);
}

void describe_window(Program& program) {
    char text[kPanelText];
    panel_text(program, text);
    if (std::strcmp(text, program.panel_description) == 0) return;
    std::memcpy(program.panel_description, text, sizeof text);
    program.toolkit->set_window_description(text);
}
