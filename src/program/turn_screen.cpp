// The start of the match and the construction of the turn screen.
#include "program/turn_screen.h"

#include "logs/text_log_reader.h"
#include "model/format.h"
#include "model/names.h"
#include "program/control_table.h"
#include "program/ui_texts.h"

namespace {

// Starts a match and builds its turn screen. start_match refuses an entry screen with fewer than
// three picks and copies the entry controls into the match state, or hands a just-loaded state to
// start_loaded_match. build_turn_screen then destroys the entry screen, sets turn 1 to both leads,
// creates the turn screen, fills its drop-down lists from the match state and chooses each list's
// current entry. The copy must run before build_turn_screen destroys the entry controls it reads,
// and the lists can be filled only after create_screen has made them.
void copy_entry_screen(Program& program) {
    MatchState& s = program.state;
    const Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    for (int k = 0; k < kTeamSize; ++k) {
        tk.get_text(c[Slot::self_name + k], s.self_team[k].name, kShortText);
        tk.get_text(c[Slot::self_item + k], s.self_team[k].item, kShortText);
        // Every creature enters turn 1 at 100 percent with status 0, the first name of the status
        // lists.
        s.self_team[k].hp_percent[0] = 100;
        s.self_team[k].status[0] = 0;
        tk.get_text(c[Slot::opponent_name + k], s.opponent_team[k].name, kShortText);
        s.opponent_team[k].hp_percent[0] = 100;
        s.opponent_team[k].status[0] = 0;
    }
    tk.get_text(c[Slot::selection_comment], s.selection_comment, kSelectionText);
    tk.get_text(c[Slot::self_player], s.self_player_name, kShortText);
    tk.get_text(c[Slot::opponent_player], s.opponent_player_name, kShortText);
    // The user's side acts first until toggled, both in the toggle and in turn 1.
    s.opponent_first = 0;
    s.turns[0].weather = 0;
    s.turns[0].opponent_first = 0;
}

void fill_lists(Program& program) {
    const MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    char item[kShortText];
    // The own list holds only the picks, in pick order, so its position p is chosen[p]; the
    // opponent list holds the whole team in team order.
    for (int p = 0; p < kPicks; ++p) {
        const CreatureRecord& own = s.self_team[team_index(s.chosen[p])];
        format_256(item, text_own_creature_item, own.name, own.item);
        tk.add_item(c[Slot::self_creature], item);
    }
    for (int k = 0; k < kTeamSize; ++k) tk.add_item(c[Slot::opponent_creature], s.opponent_team[k].name);
    for (const char* name : StatusNames) {
        tk.add_item(c[Slot::self_status], name);
        tk.add_item(c[Slot::opponent_status], name);
    }
    for (const char* name : WeatherNames) tk.add_item(c[Slot::weather], name);
}

}  // namespace

void show_preset_moves(Program& program, int k) {
    for (int j = 0; j < kPresetMoves; ++j)
        program.toolkit->set_text(program.controls[Slot::preset_move + j], program.state.preset_moves[team_index(k)][j]);
}

bool start_match(Program& program) {
    MatchState& s = program.state;
    Toolkit& tk = *program.toolkit;
    if (s.current_turn == 0) {
        // An empty third pick means fewer than three; nothing is read and the entry screen stays.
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
    destroy_screen(program, Screen::entry);
    const int self_lead = team_index(s.chosen[0]);
    const int opponent_lead = team_index(s.opponent_lead);
    // Turn 1 begins with both leads in play, whose preset moves the buttons show.
    s.current_turn = 1;
    s.turns[0].self_active = self_lead;
    s.turns[0].opponent_active = opponent_lead;
    create_screen(program, Screen::turn);
    fill_lists(program);
    // Position 0 of the own list is chosen[0], the lead; the opponent's lead sits at its team
    // index.
    tk.choose_item(c[Slot::self_creature], 0);
    tk.choose_item(c[Slot::opponent_creature], opponent_lead);
    // A status is chosen by its value as a list position, which holds because StatusNames fills
    // the list in order; weather works the same way with WeatherNames.
    tk.choose_item(c[Slot::self_status], s.self_team[self_lead].status[0]);
    tk.choose_item(c[Slot::opponent_status], s.opponent_team[opponent_lead].status[0]);
    tk.choose_item(c[Slot::weather], s.turns[0].weather);
}
