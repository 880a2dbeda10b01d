// Moving between turns: a forward move stores the turn on screen and its end state as the start
// state of the next turn; a back move only shows a stored turn.
#include "program/go_to_turn.h"

#include <cstring>

#include "model/format.h"
#include "program/accessible_names.h"
#include "program/follow_creature.h"
#include "program/turn_marks.h"
#include "program/turn_screen.h"

namespace {

// A drop-down list without a selection counts as its first item.
int choice_or_first(Program& program, ControlHandle combobox) {
    const int choice = program.toolkit->read_choice(combobox);
    return choice < 0 ? 0 : choice;
}

// The HP edit holds a number: its first six bytes, converted as atoi does.
std::int32_t read_hp(Program& program, ControlHandle edit) {
    char text[kHpText];
    program.toolkit->get_text(edit, text, sizeof text);
    return decimal_value(text, text + std::strlen(text));
}

// Stores turn t's own record (weather, both actions, comment, first mover) and marks it stored.
void store_turn_record(Program& program, int t) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    TurnRecord& turn = s.turns[t - 1];
    turn.weather = choice_or_first(program, c[Slot::weather]);
    tk.get_text(c[Slot::first_action], turn.first_action, kActionText);
    tk.get_text(c[Slot::second_action], turn.second_action, kActionText);
    tk.get_text(c[Slot::turn_comment], turn.comment, kActionText);
    s.turn_committed[t - 1] = 1;
    turn.opponent_first = s.opponent_first;
}

// Stores what "行動後" shows as the start state of turn n.
void store_start_state(Program& program, int n) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    TurnRecord& next = s.turns[n - 1];
    const int pick = choice_or_first(program, c[Slot::self_creature]);
    next.self_active = team_index(s.chosen[pick < kPicks ? pick : 0]);
    next.opponent_active = team_index(choice_or_first(program, c[Slot::opponent_creature]));
    CreatureRecord& own = s.self_team[next.self_active];
    CreatureRecord& theirs = s.opponent_team[next.opponent_active];
    own.status[n - 1] = choice_or_first(program, c[Slot::self_status]);
    theirs.status[n - 1] = choice_or_first(program, c[Slot::opponent_status]);
    own.hp_percent[n - 1] = read_hp(program, c[Slot::self_hp]);
    theirs.hp_percent[n - 1] = read_hp(program, c[Slot::opponent_hp]);
    program.toolkit->get_text(c[Slot::self_other_status], own.other_status[n - 1], kShortText);
    program.toolkit->get_text(c[Slot::opponent_other_status], theirs.other_status[n - 1], kShortText);
}

void move_forward(Program& program, int t, int n) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    store_turn_record(program, t);
    tk.set_text(c[Slot::first_action], "");
    tk.set_text(c[Slot::second_action], "");
    tk.set_text(c[Slot::turn_comment], "");
    s.current_turn = n;
    store_start_state(program, n);
    show_preset_moves(program, s.turns[n - 1].self_active);
    if (s.turn_committed[n - 1]) show_stored_turn(program, n);
}

void move_back(Program& program, int n) {
    MatchState& s = program.state;
    s.current_turn = n;
    show_stored_turn(program, n);
    show_preset_moves(program, s.turns[n - 1].self_active);
}

}  // namespace

void go_to_turn(Program& program, int target) {
    MatchState& s = program.state;
    if (s.current_turn == 0 || s.current_turn == -1) {
        if (!start_match(program)) return;
    }
    const int t = s.current_turn;
    if (t < 1 || t > kTurns || target < 1 || target > kTurns) return;
    if (target > t) {
        move_forward(program, t, target);
    } else if (target < t && t >= 2) {
        move_back(program, target);
    }
    note_shown_values(program);
    // Named here as well as after the command, since a command may go on to show a notice.
    name_controls(program);
    describe_window(program);
}

void show_stored_turn(Program& program, int n) {
    MatchState& s = program.state;
    Controls& c = program.controls;
    Toolkit& tk = *program.toolkit;
    const TurnRecord& turn = s.turns[n - 1];
    tk.choose_item(c[Slot::weather], turn.weather);
    tk.set_text(c[Slot::first_action], turn.first_action);
    tk.set_text(c[Slot::second_action], turn.second_action);
    tk.set_text(c[Slot::turn_comment], turn.comment);
    s.opponent_first = turn.opponent_first;
    show_first_mover(program, turn.opponent_first);

    // The end state of turn n is the start state of turn n + 1; the last turn has none, and
    // its end-state controls keep what they show.
    if (n >= kTurns) return;
    const TurnRecord& next = s.turns[n];
    for (int p = 0; p < kPicks; ++p) {
        if (s.chosen[p] == next.self_active) {
            tk.choose_item(c[Slot::self_creature], p);
            break;
        }
    }
    tk.choose_item(c[Slot::opponent_creature], next.opponent_active);
    const CreatureRecord& own = s.self_team[team_index(next.self_active)];
    const CreatureRecord& theirs = s.opponent_team[team_index(next.opponent_active)];
    tk.choose_item(c[Slot::self_status], own.status[n]);
    tk.choose_item(c[Slot::opponent_status], theirs.status[n]);
    char number[21];
    decimal_text(own.hp_percent[n], number);
    tk.set_text(c[Slot::self_hp], number);
    decimal_text(theirs.hp_percent[n], number);
    tk.set_text(c[Slot::opponent_hp], number);
    tk.set_text(c[Slot::self_other_status], own.other_status[n]);
    tk.set_text(c[Slot::opponent_other_status], theirs.other_status[n]);
}

void store_turn_before_save(Program& program) {
    const int t = program.state.current_turn;
    if (t < 1 || t > kTurns) return;
    store_turn_record(program, t);
    if (t < kTurns) store_start_state(program, t + 1);
}
