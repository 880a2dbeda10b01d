// What must hold of the match at every moment and of every text log, checked by the soak test
// after each step and by the fuzz targets on each input. Each check returns a description of the
// first fault it finds, or an empty text when everything holds.
#pragma once

#include <string>
#include <string_view>

#include "model/match_state.h"

// Picks distinct and filled from the front; the opponent's lead and every creature in play
// inside its team; committed turns an unbroken run from turn 1; the turn being edited 0 or 1 to
// 50; every status, weather and first-mover value inside its range; every text terminated
// inside its buffer and one a window gives (whole characters, no control byte but tab, and CR
// and LF in the comments).
std::string match_state_fault(const MatchState& state);

// Whether a text log written from state reads back as the same log. The format cannot carry a
// line break in a one-line text, a separator inside the piece it ends ("＠" in a name of the
// user's team, "＞" in a player name), a comment line that has the shape of a turn heading, a
// comment longer than its field once its line breaks are CR LF, a creature in play that the
// written form of another creature of its team, longer or earlier in the log, also fits, nor a
// byte that no window shows (a load turns it into "・").
bool text_log_carries(const MatchState& state);

// Whether the line text begins with has the shape of a turn heading: 【, one or more ASCII
// digits, ターン目, then nothing, 】 or (...)】.
bool turn_heading_shaped(std::string_view line);

// Every line feed of bytes is the end of a CR LF.
std::string line_end_fault(std::string_view bytes);

// Reads a text log as the program loads one (bytes no window shows made "・" first) and checks: a refusal only for a file without turn
// 1, a sound match (match_state_fault), CR LF line ends in all three logs written from it, every
// text escaped in the HTML log, and
// that the text log written from it reads back to a match that writes the same bytes whenever
// the format carries that match. With written_from, bytes were saved from that match: they must
// load, and when the format carries that match, the match read back must write them again.
std::string text_log_fault(std::string_view bytes, const MatchState* written_from = nullptr);

// Where two byte strings first differ, with the bytes around it in hex.
std::string first_difference(std::string_view expected, std::string_view actual);

// Where two match states differ, field by field (texts up to their end, whatever a buffer holds
// after it), or an empty text when they hold the same match.
std::string state_difference(const MatchState& a, const MatchState& b);
