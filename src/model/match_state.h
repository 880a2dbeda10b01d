// The one record of everything known about the match being recorded: both teams, the picks,
// the opponent's lead, up to 50 turns and which of them are stored. Plain data, no pointers.
#pragma once

#include <cstdint>

inline constexpr int kTeamSize = 6;
inline constexpr int kPicks = 3;
inline constexpr int kPresetMoves = 4;
inline constexpr int kTurns = 50;
inline constexpr int kShortText = 256;       // names, items, other status, player names, moves
inline constexpr int kActionText = 1024;     // actions and turn comments
inline constexpr int kSelectionText = 10240; // the selection comment
inline constexpr int kNoPick = -1;

struct CreatureRecord {
    char name[kShortText];
    char item[kShortText];            // own team only; the opponent's stays empty
    std::int32_t hp_percent[kTurns];  // entry t-1: at the start of turn t
    std::int32_t status[kTurns];      // index into the status names
    char other_status[kTurns][kShortText];
};

struct TurnRecord {
    char first_action[kActionText];
    char second_action[kActionText];
    std::int32_t opponent_first;   // 0: the user's side acted first
    std::int32_t self_active;      // team index in play at the start of the turn
    std::int32_t opponent_active;
    std::int32_t weather;          // index into the weather names
    char comment[kActionText];
};

struct MatchState {
    CreatureRecord self_team[kTeamSize];
    CreatureRecord opponent_team[kTeamSize];
    std::int32_t chosen[kPicks];   // team indices in pick order, kNoPick for an empty slot
    std::int32_t opponent_lead;
    TurnRecord turns[kTurns];      // turn t is entry t-1
    std::uint8_t turn_committed[kTurns];
    std::int32_t current_turn;     // 0 entry screen, 1..50 turn screen, -1 while loading
    std::int32_t opponent_first;   // the first-mover toggle of the turn being edited
    char self_player_name[kShortText];
    char opponent_player_name[kShortText];
    char selection_comment[kSelectionText];
    char preset_moves[kTeamSize][kPresetMoves][kShortText];
};

// A team index from the state, kept inside the team: an index no entry has stands for entry 0,
// as a name that matches no entry does.
inline int team_index(int value) { return value >= 0 && value < kTeamSize ? value : 0; }

inline const CreatureRecord& team_entry(const CreatureRecord (&team)[kTeamSize], int index) {
    return team[team_index(index)];
}
