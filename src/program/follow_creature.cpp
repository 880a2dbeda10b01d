// The latest known state of a creature is read from its entries at the start of the latest turn
// in which it began in play; the values a user has typed since the program set them stay.
#include "program/follow_creature.h"

#include <cstring>

#include "model/format.h"

namespace {

struct CreatureState {
    std::int32_t hp;
    std::int32_t status;
    const char* other;
};

// The side's team index shown by its list: the pick at the list's position for the user's side,
// the position itself for the opponent's; -1 for none.
int chosen_creature(const Program& program, int side, int choice) {
    if (side == 0) return choice >= 0 && choice < kPicks ? program.state.chosen[choice] : -1;
    return choice >= 0 && choice < kTeamSize ? choice : -1;
}

// Looks back from the turn after the one on screen once that turn is stored (its end state is
// then the next turn's start), else from the turn on screen.
CreatureState latest_state(const MatchState& s, int side, int creature) {
    const int t = s.current_turn;
    const int from = t < kTurns && s.turn_committed[t - 1] ? t + 1 : t;
    const CreatureRecord& record = side == 0 ? s.self_team[creature] : s.opponent_team[creature];
    for (int u = from; u >= 1; --u) {
        const TurnRecord& turn = s.turns[u - 1];
        if ((side == 0 ? turn.self_active : turn.opponent_active) == creature)
            return {record.hp_percent[u - 1], record.status[u - 1], record.other_status[u - 1]};
    }
    return {100, 0, ""};  // never in play: as a match starts it
}

int side_of(Slot slot) {
    return slot == Slot::self_creature || slot == Slot::self_status || slot == Slot::self_other_status ||
                   slot == Slot::self_hp
               ? 0
               : 1;
}

// What a control shows, as the rule compares it: a list's choice as a number, an edit's text.
void shown(Program& program, const ControlRow& row, char (&out)[kShortText]) {
    ControlHandle control = program.controls[row.slot];
    if (row.kind == ControlKind::drop_down_list)
        decimal_text(program.toolkit->read_choice(control), out);
    else
        program.toolkit->get_text(control, out, sizeof out);
}

bool on_turn_screen(const Program& program) {
    return program.state.current_turn >= 1 && program.state.current_turn <= kTurns;
}

}  // namespace

void note_shown_values(Program& program) {
    if (!on_turn_screen(program)) return;
    int k = 0;
    for (const ControlRow& row : screen_rows(Screen::turn)) {
        if (row.follow == Follow::chooser)
            program.follow.chooser[side_of(row.slot)] = program.toolkit->read_choice(program.controls[row.slot]);
        else if (row.follow == Follow::value && k < kFollowingValues)
            shown(program, row, program.follow.value[k++]);
    }
}

void follow_chosen_creature(Program& program, const ControlRow& chooser) {
    if (!on_turn_screen(program) || chooser.follow != Follow::chooser) return;
    Toolkit& tk = *program.toolkit;
    const int side = side_of(chooser.slot);
    const int choice = tk.read_choice(program.controls[chooser.slot]);
    // Choosing the creature already shown is no change.
    if (choice == program.follow.chooser[side]) return;
    program.follow.chooser[side] = choice;
    const int creature = chosen_creature(program, side, choice);
    if (creature < 0) return;
    const CreatureState state = latest_state(program.state, side, creature);

    int k = 0;
    for (const ControlRow& row : screen_rows(Screen::turn)) {
        if (row.follow != Follow::value || k >= kFollowingValues) continue;
        char (&noted)[kShortText] = program.follow.value[k++];
        if (side_of(row.slot) != side) continue;
        char now[kShortText];
        shown(program, row, now);
        if (std::strcmp(now, noted) != 0) continue;  // the user's own value stays
        ControlHandle control = program.controls[row.slot];
        if (row.kind == ControlKind::drop_down_list) {
            tk.choose_item(control, state.status);
        } else if (row.slot == Slot::self_hp || row.slot == Slot::opponent_hp) {
            char number[21];
            decimal_text(state.hp, number);
            tk.set_text(control, number);
        } else {
            tk.set_text(control, state.other);
        }
        shown(program, row, noted);
    }
}
