// A loaded log made ready to be continued. The log stores the user's team picks first, and it
// ends with the last turn's actions: neither the preset moves nor the state the last turn ended
// in are in it.
#include "program/loaded_match.h"

#include <cstring>

#include "logs/log_output.h"
#include "logs/text_log_reader.h"

namespace {

template <std::size_t N>
bool same_text(const char (&a)[N], const char (&b)[N]) {
    return strncmp(a, b, N) == 0;
}

void take_preset_moves(Program& program) {
    MatchState& s = program.state;
    for (int k = 0; k < kTeamSize; ++k) {
        const CreatureRecord& creature = s.self_team[k];
        const Program::PlayerRow* found = nullptr;
        for (const Program::PlayerRow& row : program.player_rows) {
            if (same_text(row.name, creature.name) && same_text(row.item, creature.item)) {
                found = &row;
                break;
            }
        }
        for (int r = 0; found == nullptr && r < kTeamSize; ++r) {
            if (same_text(program.player_rows[r].name, creature.name)) found = &program.player_rows[r];
        }
        if (found != nullptr) {
            std::memcpy(s.preset_moves[k], found->moves, sizeof s.preset_moves[k]);
        } else {
            std::memset(s.preset_moves[k], 0, sizeof s.preset_moves[k]);
        }
    }
}

// The start state of turn n + 1 is that of turn n: the same creatures in play, with the same
// HP, status and other status.
void start_next_turn_as(MatchState& s, int n) {
    const TurnRecord& last = s.turns[n - 1];
    TurnRecord& next = s.turns[n];
    next.self_active = last.self_active;
    next.opponent_active = last.opponent_active;
    for (CreatureRecord* c : {&s.self_team[team_index(last.self_active)],
                              &s.opponent_team[team_index(last.opponent_active)]}) {
        c->hp_percent[n] = c->hp_percent[n - 1];
        c->status[n] = c->status[n - 1];
        std::memcpy(c->other_status[n], c->other_status[n - 1], kShortText);
    }
}

}  // namespace

void continue_loaded_match(Program& program) {
    MatchState& s = program.state;
    // The start of the match does this again when it builds the turn screen; turn 1's
    // creatures are needed here already.
    start_loaded_match(s);
    take_preset_moves(program);
    const int last = turns_to_write(s);
    if (last >= 1 && last < kTurns) start_next_turn_as(s, last);
}
