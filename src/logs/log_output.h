// Appending to a log file's bytes: every piece goes straight into one output string, with each
// line feed stored as CR LF, as every log of the program is written.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "model/format.h"
#include "model/match_state.h"

// length bytes of text, each LF stored as CR LF.
inline void put(std::string& out, const char* text, std::size_t length) {
    while (length > 0) {
        const void* lf = std::memchr(text, '\n', length);
        if (lf == nullptr) {
            out.append(text, length);
            return;
        }
        const std::size_t run = static_cast<std::size_t>(static_cast<const char*>(lf) - text);
        out.append(text, run);
        out.append("\r\n", 2);
        text += run + 1;
        length -= run + 1;
    }
}

// A fixed text of the formats with each LF stored as CR LF, made when the program is compiled.
template <const auto& literal>
struct CrLfLiteral {
    static constexpr std::size_t length = [] {
        std::size_t n = 0;
        for (std::size_t i = 0; i + 1 < sizeof literal; ++i) n += literal[i] == '\n' ? 2 : 1;
        return n;
    }();
    static constexpr std::array<char, length + 1> bytes = [] {
        std::array<char, length + 1> made{};
        std::size_t at = 0;
        for (std::size_t i = 0; i + 1 < sizeof literal; ++i) {
            if (literal[i] == '\n') made[at++] = '\r';
            made[at++] = literal[i];
        }
        return made;
    }();
};

// A fixed text of the formats, appended at once.
template <const auto& literal>
void put_literal(std::string& out) {
    out.append(CrLfLiteral<literal>::bytes.data(), CrLfLiteral<literal>::length);
}

// A text field of the match, up to its terminating zero (or its whole buffer, should it lack one).
template <std::size_t N>
void put_field(std::string& out, const char (&field)[N]) {
    put(out, field, strnlen(field, N));
}

inline void put_char(std::string& out, char c) {
    if (c == '\n') {
        out.append("\r\n", 2);
    } else {
        out.push_back(c);
    }
}

inline void put_number(std::string& out, std::int64_t number) {
    char digits[21];
    out.append(digits, decimal_text(number, digits));
}

// Whether team index k is one of the user's three picks.
inline bool is_picked(const MatchState& state, int k) {
    return state.chosen[0] == k || state.chosen[1] == k || state.chosen[2] == k;
}

// Room for a log of the given number of turns whose texts all fill their fields (character
// references aside): a log is written into one allocation instead of a string that doubles its
// way there, copying itself and touching fresh memory at each step.
inline std::size_t log_room(int turns) {
    return 32768 + static_cast<std::size_t>(turns > 0 ? turns : 0) * 6144;
}

// The number of turns a log writes: the committed turns from turn 1 up to the first one that
// is not committed.
inline int turns_to_write(const MatchState& state) {
    int count = 0;
    while (count < kTurns && state.turn_committed[count] != 0) ++count;
    return count;
}
