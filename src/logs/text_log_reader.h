// The text log reader: the bytes of a text log back into the match. It reads by position, as the
// writer lays the file out, and tolerates whatever does not fit (unknown names map to entry 0,
// missing separators leave the rest of a line empty, over-long texts are cut to their fields).
#pragma once

#include <string_view>

#include "model/match_state.h"

enum class LogReadResult {
    loaded,
    // The file ends before the heading of turn 1: there is no match to show.
    ends_before_first_turn,
};

// Reads a text log into state. On success the teams, player names, selection comment and every
// turn of the file are replaced (both teams in log order: the user's three picks as entries 0 to
// 2, the opponent's lead as entry 0); the preset moves, the picks, the opponent's lead and the
// turn being edited are left as they were. On failure state is not touched.
// A caller whose match is still all zero, as a program's is before anything was stored, may say
// so with state_is_clear and spare the clearing of a third of a megabyte.
// A caller whose bytes make_showable found plain says so with LogBytes::plain: every text cut
// from them between characters is then held as it is, and only those cut elsewhere are looked at.
enum class LogBytes { as_read, plain };

LogReadResult read_text_log(std::string_view bytes, MatchState& state, bool state_is_clear = false,
                            LogBytes kind = LogBytes::as_read);

// Empties what a read left in state, for a caller that reads log after log into one match and
// changes nothing of it in between but start_loaded_match: the match is then as clear as a read
// with state_is_clear needs, at the cost of the turns the read filled rather than of all fifty.
void clear_read_match(MatchState& state);

// What the start of a match makes of a loaded log before its first turn shows: the picks become
// entries 0, 1, 2, the opponent's lead entry 0, and turn 1's creatures both leads.
void start_loaded_match(MatchState& state);
