// The walk the three log writers share: which parts of the match reach a log, in which order,
// and what a turn's rows show. Each writer supplies only its own strings and escaping.
#pragma once

#include <cstdint>
#include <string>

#include "logs/log_output.h"
#include "model/match_state.h"
#include "model/names.h"

// One side's creature in play at the start of a turn, with its state then.
struct CreatureInTurn {
    const CreatureRecord& creature;
    std::int32_t hp_percent;
    const char* status;  // its name
    const char (&other_status)[kShortText];
};

// What a log shows of one turn.
struct TurnView {
    int number;           // 1 to 50
    const char* weather;  // its name
    CreatureInTurn self;
    CreatureInTurn opponent;
    bool self_first;      // the user's side acted first and takes the first action row
    const char (&first_action)[kActionText];
    const char (&second_action)[kActionText];
    const char (&comment)[kActionText];
};

inline CreatureInTurn creature_in_turn(const CreatureRecord& creature, int i) {
    return {creature, creature.hp_percent[i], status_name(creature.status[i]),
            creature.other_status[i]};
}

// Turn index i of the match as a log shows it.
inline TurnView turn_view(const MatchState& state, int i) {
    const TurnRecord& turn = state.turns[i];
    return {i + 1,
            weather_name(turn.weather),
            creature_in_turn(team_entry(state.self_team, turn.self_active), i),
            creature_in_turn(team_entry(state.opponent_team, turn.opponent_active), i),
            turn.opponent_first == 0,
            turn.first_action,
            turn.second_action,
            turn.comment};
}

// " HP％ status " of a creature's state, the same in every log; the other status, which a writer
// may have to escape, follows it.
inline void put_hp_and_status(std::string& out, const CreatureInTurn& c) {
    put_char(out, ' ');
    put_number(out, c.hp_percent);
    put_literal<log_percent>(out);
    put_char(out, ' ');
    out.append(c.status);
    put_char(out, ' ');
}

// Writes the match into out through writer, which has:
//   start() for what comes before everything else; self_player(name), own_creature(record) for the user's three picks in order and, after
//   reserves(), for the rest of the team in team order; opponent_player(name),
//   opponent_creature(record) for the opponent's lead and then the rest in team order;
//   selection_comment(text); turn(view) for every turn the log holds.
// out is written over from its start (the writer's cursor cuts it to the log at the end), and
// given room for the whole log at once.
template <typename Writer>
void walk_match(const MatchState& state, std::string& out, Writer& writer) {
    const int turns = turns_to_write(state);
    out.reserve(log_room(turns));

    writer.start();
    writer.self_player(state.self_player_name);
    for (int p = 0; p < kPicks; ++p) writer.own_creature(team_entry(state.self_team, state.chosen[p]));
    writer.reserves();
    for (int k = 0; k < kTeamSize; ++k) {
        if (!is_picked(state, k)) writer.own_creature(state.self_team[k]);
    }

    writer.opponent_player(state.opponent_player_name);
    writer.opponent_creature(team_entry(state.opponent_team, state.opponent_lead));
    for (int k = 0; k < kTeamSize; ++k) {
        if (k != state.opponent_lead) writer.opponent_creature(state.opponent_team[k]);
    }

    writer.selection_comment(state.selection_comment);
    for (int i = 0; i < turns; ++i) writer.turn(turn_view(state, i));
}
