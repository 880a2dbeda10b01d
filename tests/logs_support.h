// Helpers of the log tests: fixture files, the worked example match, a short notation for code
// page 932 texts, and a comparison of whole logs that shows the first differing line readably.
#pragma once

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "model/match_state.h"
#include "model/names.h"
#include "model/sjis.h"

namespace logs_test {

inline std::string fixture_path(const std::string& name) {
    return std::string(BATTLENOTE_FIXTURES) + "/" + name;
}

inline std::string read_fixture(const std::string& name) {
    std::ifstream in(fixture_path(name), std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing fixture " << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Code page 932 bytes shown as UTF-8, for messages; undecodable bytes as \xNN.
inline std::string readable(std::string_view cp932) {
    std::string out;
    iconv_t cd = iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(cp932);
    std::string in(cp932);
    char* src = in.data();
    size_t left = in.size();
    while (left > 0) {
        char buffer[256];
        char* dst = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(cd, &src, &left, &dst, &room);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        if (rc == static_cast<size_t>(-1) && errno != E2BIG) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(*src));
            out += hex;
            ++src;
            --left;
        }
    }
    iconv_close(cd);
    return out;
}

// Two logs byte for byte; on a difference, the first differing line of each, decoded.
inline ::testing::AssertionResult same_log(std::string_view expected, std::string_view actual) {
    if (expected == actual) return ::testing::AssertionSuccess();
    std::size_t line_start = 0;
    int line = 1;
    std::size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) {
        if (expected[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
        ++i;
    }
    auto line_at = [&](std::string_view text) {
        if (line_start >= text.size()) return std::string("(end of file)");
        std::size_t end = text.find('\n', line_start);
        if (end == std::string_view::npos) end = text.size();
        std::string shown = readable(text.substr(line_start, end - line_start));
        std::string visible;
        for (char c : shown) {
            if (c == '\r') {
                visible += "\\r";
            } else {
                visible += c;
            }
        }
        return "[" + visible + (end < text.size() ? "\\n]" : "] (no line end)");
    };
    return ::testing::AssertionFailure()
           << "logs differ at line " << line << " (byte " << i << ")\n  expected: "
           << line_at(expected) << "\n  actual:   " << line_at(actual);
}

// A notation for the texts of a log: "{@}" stands for ＠, "{%}" for ％, "{[}" and "{]}" for 【
// and 】, "{<}" and "{>}" for ＜ and ＞, "{self}" 自分, "{opp}" 相手, "{turn}" ターン目,
// "{sel}" 選出, "{res}" 控え, and {normal}, {sleep}, {poison}, {para}, {burn}, {frozen},
// {toxic}, {sunny}, {rain}, {hail}, {sand} for the status and weather names. Any other brace
// stands for itself.
inline std::string sjis(std::string_view pattern) {
    static const std::pair<const char*, const char*> tokens[] = {
        {"@", "\x81\x97"},                              // ＠
        {"%", "\x81\x93"},                              // ％
        {"[", "\x81y"},                                 // 【
        {"]", "\x81z"},                                 // 】
        {"<", "\x81\x83"},                              // ＜
        {">", "\x81\x84"},                              // ＞
        {"self", "\x8e\xa9\x95\xaa"},                   // 自分
        {"opp", "\x91\x8a\x8e\xe8"},                    // 相手
        {"turn", "\x83^\x81[\x83\x93\x96\xda"},         // ターン目
        {"sel", "\x91I\x8fo"},                          // 選出
        {"res", "\x8dT\x82\xa6"},                       // 控え
        {"normal", StatusNames[0]}, {"sleep", StatusNames[1]}, {"poison", StatusNames[2]},
        {"para", StatusNames[3]},   {"burn", StatusNames[4]},  {"frozen", StatusNames[5]},
        {"toxic", StatusNames[6]},  {"sunny", WeatherNames[1]}, {"rain", WeatherNames[2]},
        {"hail", WeatherNames[3]},  {"sand", WeatherNames[4]},
    };
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char* bytes = nullptr;
        std::size_t close = std::string_view::npos;
        if (pattern[i] == '{') {
            close = pattern.find('}', i);
            const std::string_view name = pattern.substr(i + 1, close - i - 1);
            for (const auto& [token, token_bytes] : tokens) {
                if (name == token) bytes = token_bytes;
            }
        }
        if (bytes != nullptr) {
            out += bytes;
            i = close;
        } else {
            out += pattern[i];  // a brace of the text itself, as in the wiki's markup
        }
    }
    return out;
}

// The lines of a file in the notation above, each ended by CR LF.
inline std::string file_of(std::initializer_list<std::string_view> lines) {
    std::string out;
    for (std::string_view line : lines) {
        out += sjis(line);
        out += "\r\n";
    }
    return out;
}

// The selection block of a log whose teams are A0..A5 (items I0..I5, picked in team order) and
// B0..B5 (lead B0), players P and Q, and the selection comment X.
inline std::string plain_selection_block() {
    return file_of({"{[}0{turn}{]}", "{<}P{>}", "{sel}", "A0{@}I0", "A1{@}I1", "A2{@}I2", "{res}",
                    "A3{@}I3", "A4{@}I4", "A5{@}I5", "{<}Q{>}", "B0", "B1", "B2", "B3", "B4",
                    "B5", "", "X", ""});
}

template <std::size_t N>
void set_text(char (&field)[N], std::string_view text) {
    copy_text(field, N, text.data(), text.size());
}

// A match as a fresh program holds it: zero, no picks.
inline std::unique_ptr<MatchState> empty_match() {
    auto state = std::make_unique<MatchState>();
    std::memset(state.get(), 0, sizeof *state);
    state->chosen[0] = state->chosen[1] = state->chosen[2] = kNoPick;
    return state;
}

// The worked example: the user P with A0..A5 holding I0..I5 picked A4, A0, A2; the opponent Q
// with B0..B5 led with B3; selection comment X. Turn 1: A4 against B3, both 100 and normal, the
// user first with M1, then M2. Turn 2: rain, A4 at 60 poisoned, B3 at 75 with other status Z,
// the opponent first with M3, then M4, comment Y. Turn 3 not stored.
inline std::unique_ptr<MatchState> example_match() {
    auto state = empty_match();
    MatchState& s = *state;
    set_text(s.self_player_name, "P");
    set_text(s.opponent_player_name, "Q");
    for (int k = 0; k < kTeamSize; ++k) {
        const std::string n = std::to_string(k);
        set_text(s.self_team[k].name, "A" + n);
        set_text(s.self_team[k].item, "I" + n);
        set_text(s.opponent_team[k].name, "B" + n);
        s.self_team[k].hp_percent[0] = 100;
        s.opponent_team[k].hp_percent[0] = 100;
    }
    s.chosen[0] = 4;
    s.chosen[1] = 0;
    s.chosen[2] = 2;
    s.opponent_lead = 3;
    set_text(s.selection_comment, "X");

    TurnRecord& t1 = s.turns[0];
    t1.self_active = 4;
    t1.opponent_active = 3;
    set_text(t1.first_action, "M1");
    set_text(t1.second_action, "M2");

    TurnRecord& t2 = s.turns[1];
    t2.self_active = 4;
    t2.opponent_active = 3;
    t2.weather = 2;
    t2.opponent_first = 1;
    set_text(t2.first_action, "M3");
    set_text(t2.second_action, "M4");
    set_text(t2.comment, "Y");
    s.self_team[4].hp_percent[1] = 60;
    s.self_team[4].status[1] = 2;
    s.opponent_team[3].hp_percent[1] = 75;
    set_text(s.opponent_team[3].other_status[1], "Z");

    s.turn_committed[0] = 1;
    s.turn_committed[1] = 1;
    s.current_turn = 3;
    return state;
}

}  // namespace logs_test
