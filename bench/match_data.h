// Matches for the benchmarks and the log generator: every text filled with Japanese, ASCII and
// now and then the characters the HTML log escapes, up to each field's limit or to chosen lengths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/match_state.h"

// Fills field (capacity bytes) with tag followed by filler text, length bytes at most and never
// more than capacity - 1, cut at a character boundary. Multi-line texts hold CR LF line breaks,
// as the comment edits hand them out.
void fill_text(char* field, std::size_t capacity, std::size_t length, const char* tag,
               bool multiline);

// The largest match the program can hold: 50 stored turns and every text at its limit. The
// user's picks are entries 0, 1 and 2 and the opponent's lead is entry 0; current_turn is 50.
void fill_full_match(MatchState& state);

// A small deterministic generator (xorshift), so that runs on different days see the same files.
struct Random {
    std::uint64_t state;
    std::uint64_t next();
    // A number in [low, high].
    int between(int low, int high);
};

// A match of a random number of stored turns whose texts have random lengths, mostly short (as
// typed during play) and now and then at their limits.
void fill_random_match(MatchState& state, Random& random);
