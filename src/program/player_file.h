// "player.txt": the user's player name and, for each of the six own creatures, its name, held
// item and four preset moves, one value per line.
#pragma once

#include <cstddef>

#include "model/match_state.h"

inline constexpr int kPlayerFileLines = 1 + kTeamSize * (2 + kPresetMoves);  // 37

struct PlayerFileValues {
    char line[kPlayerFileLines][kShortText];
};

// Splits the file into its first 37 lines. A line ends at LF, and a CR right before the LF
// belongs to the line end. A line longer than 255 bytes is cut at a character boundary and the
// next value is still the next line; missing lines give empty values. A control byte but tab
// becomes "・", as the bytes no window shows did when the file was loaded.
void read_player_lines(const char* bytes, std::size_t size, PlayerFileValues& values);

// Line numbers (from 0) of the values of own creature k.
inline int player_line_name(int k) { return 1 + 6 * k; }
inline int player_line_item(int k) { return 2 + 6 * k; }
inline int player_line_move(int k, int j) { return 3 + 6 * k + j; }
