// The start of the match and the construction of the turn screen.
#include "program/turn_screen.h"

#include "logs/text_log_reader.h"
#include "model/format.h"
#include "model/names.h"
#include "program/control_table.h"
#include "program/ui_texts.h"

namespace {

void copy_entry_screen(Program& program) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    for (int k = 0; k < kTeamSize; ++k) {
        tk.get_text(c.self_name[k], s.self_team[k].name, kShortText);
        tk.get_text(c.self_item[k], s.self_team[k].item, kShortText);
        s.self_team[k].hp_percent[0] = 100;
        s.self_team[k].status[0] = 0;
        tk.get_text(c.opponent_name[k], s.opponent_team[k].name, kShortText);
        s.opponent_team[k].hp_percent[0] = 100;
        s.opponent_team[k].status[0] = 0;
    }
    tk.get_text(c.comment, s.selection_comment, kSelectionText);
    tk.get_text(c.self_player, s.self_player_name, kShortText);
    tk.get_text(c.opponent_player, s.opponent_player_name, kShortText);
    s.opponent_first = 0;
    s.turns[0].weather = 0;
    s.turns[0].opponent_first = 0;
}

void destroy_entry_screen(Program& program) {
    Controls& c = program.controls;
    destroy_control(program, c.start);
    destroy_control(program, c.load);
    for (int k = 0; k < kTeamSize; ++k) {
        destroy_control(program, c.self_name[k]);
        destroy_control(program, c.self_item[k]);
        destroy_control(program, c.opponent_name[k]);
        destroy_control(program, c.pick[k]);
        destroy_control(program, c.lead[k]);
    }
    destroy_control(program, c.self_player);
    destroy_control(program, c.opponent_player);
    destroy_control(program, c.comment);
}

void fill_lists(Program& program) {
    const MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    char item[kShortText];
    for (int p = 0; p < kPicks; ++p) {
        const CreatureRecord& own = s.self_team[team_index(s.chosen[p])];
        format_256(item, text_own_creature_item, own.name, own.item);
        tk.add_item(c.self_creature, item);
    }
    for (int k = 0; k < kTeamSize; ++k) tk.add_item(c.opponent_creature, s.opponent_team[k].name);
    for (const char* name : StatusNames) {
        tk.add_item(c.self_status, name);
        tk.add_item(c.opponent_status, name);
    }
}

}  // namespace

void show_preset_moves(Program& program, int k) {
    for (int j = 0; j < kPresetMoves; ++j)
        program.toolkit->set_text(program.controls.preset_move[j], program.state.preset_moves[team_index(k)][j]);
}

bool start_match(Program& program) {
    MatchState& s = program.state;
    Toolkit& tk = *program.toolkit;
    if (s.current_turn == 0) {
        if (s.chosen[2] == kNoPick) {
            tk.show_message(text_no_three_picks, "");
            return false;
        }
        copy_entry_screen(program);
    } else {
        // A log was just read: it stored the picks as entries 0 to 2 and the lead as entry 0.
        start_loaded_match(s);
    }
    build_turn_screen(program);
    return true;
}

void build_turn_screen(Program& program) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    destroy_entry_screen(program);
    const int self_lead = team_index(s.chosen[0]);
    const int opponent_lead = team_index(s.opponent_lead);
    const auto& moves = s.preset_moves[self_lead];

    const ControlRow rows[] = {
        {&c.weather,               304, kComboboxClass, "",                  80,  60,  60, 350, kDropDownList},
        {&c.first_row_side,        201, kButtonClass,   text_self,           75, 160,  60,  22, kPushButton},
        {&c.first_action,          120, kEditClass,     "",                 145, 160, 500,  22, kSingleLineEdit},
        {&c.second_row_side,       201, kButtonClass,   text_opponent,       75, 185,  60,  22, kPushButton},
        {&c.second_action,         121, kEditClass,     "",                 145, 185, 500,  22, kSingleLineEdit},
        {&c.self_creature,         300, kComboboxClass, "",                  70, 239, 200, 350, kTabStopDropDownList},
        {&c.self_status,           302, kComboboxClass, "",                 335, 239,  60, 350, kTabStopDropDownList},
        {&c.self_other_status,     122, kEditClass,     "",                 510, 240, 150,  22, kSingleLineEdit},
        {&c.self_hp,               126, kEditClass,     text_full_hp,       710, 240,  30,  22, kSingleLineEdit},
        {&c.opponent_creature,     301, kComboboxClass, "",                  70, 309, 200, 350, kTabStopDropDownList},
        {&c.opponent_status,       303, kComboboxClass, "",                 335, 309,  60, 350, kTabStopDropDownList},
        {&c.opponent_other_status, 123, kEditClass,     "",                 510, 310, 150,  22, kSingleLineEdit},
        {&c.opponent_hp,           127, kEditClass,     text_full_hp,       710, 310,  30,  22, kSingleLineEdit},
        {&c.comment,               124, kEditClass,     "",                 120, 350, 600,  80, kMultiLineEdit},
        {&c.next_turn,             203, kButtonClass,   text_next_turn,      20, 440, 120,  40, kTabStopButton},
        {&c.previous_turn,         205, kButtonClass,   text_previous_turn, 160, 440, 120,  40, kPushButton},
        {&c.save_text,             204, kButtonClass,   text_save_text_log, 200, 510, 200,  50, kPushButton},
        {&c.save_wiki,             206, kButtonClass,   text_save_wiki_log, 450, 510, 200,  50, kPushButton},
        {&c.save_html,             208, kButtonClass,   text_save_html_log, 200, 570, 200,  50, kPushButton},
        {&c.preset_move[0],       1200, kButtonClass,   moves[0],           420,  70, 160,  30, kPushButton},
        {&c.preset_move[1],       1201, kButtonClass,   moves[1],           600,  70, 160,  30, kPushButton},
        {&c.preset_move[2],       1202, kButtonClass,   moves[2],           420, 120, 160,  30, kPushButton},
        {&c.preset_move[3],       1203, kButtonClass,   moves[3],           600, 120, 160,  30, kPushButton},
        {&c.switch_mark[0],       1400, kButtonClass,   text_switch_mark,   720, 160,  60,  22, kPushButton},
        {&c.switch_mark[1],       1401, kButtonClass,   text_switch_mark,   720, 185,  60,  22, kPushButton},
        {&c.failure_mark[0],      1402, kButtonClass,   text_failure_mark,  650, 160,  60,  22, kPushButton},
        {&c.failure_mark[1],      1403, kButtonClass,   text_failure_mark,  650, 185,  60,  22, kPushButton},
    };
    create_rows(program, rows, 0, 1);
    for (const char* name : WeatherNames) tk.add_item(c.weather, name);
    create_rows(program, rows, 1, 19);
    fill_lists(program);

    tk.choose_item(c.self_creature, 0);
    tk.choose_item(c.opponent_creature, opponent_lead);
    tk.choose_item(c.self_status, s.self_team[self_lead].status[0]);
    tk.choose_item(c.opponent_status, s.opponent_team[opponent_lead].status[0]);
    tk.choose_item(c.weather, s.turns[0].weather);

    s.current_turn = 1;
    s.turns[0].self_active = self_lead;
    s.turns[0].opponent_active = opponent_lead;

    create_rows(program, rows, 19, 27);
}
