// The text log reader: the worked example, what it tolerates, where it cuts, and which files it
// refuses without touching the match.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "logs_support.h"
#include "model/showable.h"

namespace {

using logs_test::empty_match;
using logs_test::file_of;
using logs_test::plain_selection_block;
using logs_test::read_fixture;
using logs_test::readable;
using logs_test::same_log;
using logs_test::sjis;

// Reads bytes into a fresh match and expects the loaded result; the check does not stop the test,
// so a refused file still gives a failure message, and the state is returned either way.
std::unique_ptr<MatchState> loaded(const std::string& bytes) {
    auto state = empty_match();
    EXPECT_EQ(read_text_log(bytes, *state), LogReadResult::loaded);
    return state;
}

TEST(TextLogReader, ReadsTheWorkedExample) {
    auto state = empty_match();
    // Set before the read, so that the check below shows the reader leaves preset moves untouched.
    std::strcpy(state->preset_moves[0][0], "kept");
    ASSERT_EQ(read_text_log(read_fixture("example.txt"), *state), LogReadResult::loaded);
    const MatchState& s = *state;

    EXPECT_STREQ(s.self_player_name, "P");
    EXPECT_STREQ(s.opponent_player_name, "Q");
    const char* own[] = {"A4", "A0", "A2", "A1", "A3", "A5"};
    const char* items[] = {"I4", "I0", "I2", "I1", "I3", "I5"};
    const char* theirs[] = {"B3", "B0", "B1", "B2", "B4", "B5"};
    for (int k = 0; k < kTeamSize; ++k) {
        EXPECT_STREQ(s.self_team[k].name, own[k]);
        EXPECT_STREQ(s.self_team[k].item, items[k]);
        EXPECT_STREQ(s.opponent_team[k].name, theirs[k]);
        // Opposing entries never get an item from the file.
        EXPECT_STREQ(s.opponent_team[k].item, "");
    }
    EXPECT_STREQ(s.selection_comment, "X");
    EXPECT_EQ(s.turn_committed[0], 1);
    EXPECT_EQ(s.turn_committed[1], 1);
    // The fixture holds two turns, so only the first two are committed.
    EXPECT_EQ(s.turn_committed[2], 0);
    // The picks, the lead and the preset moves are the start step's and the entry screen's.
    EXPECT_EQ(s.chosen[0], kNoPick);
    EXPECT_STREQ(s.preset_moves[0][0], "kept");

    const TurnRecord& t1 = s.turns[0];
    EXPECT_EQ(t1.weather, 0);
    EXPECT_EQ(t1.self_active, 0);
    EXPECT_EQ(t1.opponent_active, 0);
    // HP, status and other status are stored on each team entry, indexed by turn; weather, active
    // entries, order and actions are stored in the turn's record.
    EXPECT_EQ(s.self_team[0].hp_percent[0], 100);
    EXPECT_EQ(s.opponent_team[0].hp_percent[0], 100);
    EXPECT_EQ(s.self_team[0].status[0], 0);
    EXPECT_EQ(s.opponent_team[0].status[0], 0);
    EXPECT_STREQ(s.self_team[0].other_status[0], "");
    EXPECT_STREQ(s.opponent_team[0].other_status[0], "");
    EXPECT_EQ(t1.opponent_first, 0);
    EXPECT_STREQ(t1.first_action, "M1");
    EXPECT_STREQ(t1.second_action, "M2");
    EXPECT_STREQ(t1.comment, "");

    const TurnRecord& t2 = s.turns[1];
    EXPECT_EQ(t2.weather, 2);
    EXPECT_EQ(t2.self_active, 0);
    EXPECT_EQ(t2.opponent_active, 0);
    EXPECT_EQ(s.self_team[0].hp_percent[1], 60);
    EXPECT_EQ(s.opponent_team[0].hp_percent[1], 75);
    EXPECT_EQ(s.self_team[0].status[1], 2);
    EXPECT_EQ(s.opponent_team[0].status[1], 0);
    EXPECT_STREQ(s.self_team[0].other_status[1], "");
    EXPECT_STREQ(s.opponent_team[0].other_status[1], "Z");
    // 1 means the opponent acted first in that turn.
    EXPECT_EQ(t2.opponent_first, 1);
    EXPECT_STREQ(t2.first_action, "M3");
    EXPECT_STREQ(t2.second_action, "M4");
    EXPECT_STREQ(t2.comment, "Y");
}

TEST(TextLogReader, ExampleWrittenAgainAfterTheStartStepIsTheSameFile) {
    auto state = loaded(read_fixture("example.txt"));
    // The start step runs before writing, so that the match is written in the state the fixture
    // was saved from.
    start_loaded_match(*state);
    std::string out;
    write_text_log(*state, out);
    EXPECT_TRUE(same_log(read_fixture("example.txt"), out));
}

// One turn block after the plain selection block (teams A0..A5 and B0..B5 in order, one line of
// it replaced when rename holds a line and its replacement).
struct TurnCase {
    const char* what;
    // A line of the plain selection block, in sjis() notation, and its replacement; a null first
    // member means nothing is replaced.
    std::pair<const char*, const char*> rename;
    std::initializer_list<std::string_view> block;
    // Runs the case's own expectations on the loaded match.
    std::function<void(const MatchState&)> check;
};

// Each turn line is read by position: the name after the colon is matched against the team, then
// the HP up to the percent sign, a status word, and the rest as other status. The mapping checked
// here is normal 0, poison 2, para 3, burn 4, frozen 5, toxic 6 for status, and normal 0, sunny 1,
// rain 2, hail 3, sand 4 for weather.
TEST(TextLogReader, ReadsTurnBlocksByPosition) {
    const TurnCase cases[] = {
        {"an opponent name with a space that no entry has; the HP comes from after the space",
         {},
         {"{[}1{turn}({normal}){]}", "{self}:A2{@}I2 60{%} {poison} ", "{opp}:B 3 75{%} {para} Z",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             // No entry is named "B 3" or "B", so the active entry stays 0, and the HP text starts
             // after the first space: "3 75" reads as 3.
             EXPECT_EQ(s.turns[0].opponent_active, 0);
             EXPECT_EQ(s.opponent_team[0].hp_percent[0], 3);
             EXPECT_EQ(s.opponent_team[0].status[0], 3);
             EXPECT_STREQ(s.opponent_team[0].other_status[0], "Z");
             EXPECT_EQ(s.turns[0].self_active, 2);
             EXPECT_EQ(s.self_team[2].status[0], 2);
         }},
        {"an item with a space that no entry has shifts the HP; the name still matches",
         {},
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}I 4 60{%} {toxic} a b", "{opp}:B5 75{%} {normal} ",
          "{opp}{>}M1", "{self}{>}M2"},
         [](const MatchState& s) {
             // The name A4 still picks entry 4, while the HP is read from "4 60", giving 4; other
             // status keeps its inner space.
             EXPECT_EQ(s.turns[0].self_active, 4);
             EXPECT_EQ(s.self_team[4].hp_percent[0], 4);
             EXPECT_EQ(s.self_team[4].status[0], 6);
             EXPECT_STREQ(s.self_team[4].other_status[0], "a b");
             EXPECT_EQ(s.turns[0].opponent_active, 5);
             EXPECT_EQ(s.turns[0].opponent_first, 1);
         }},
        {"an opponent named with a space, as the team names it",
         {"B3", "Sir Hopper"},
         {"{[}1{turn}({normal}){]}", "{self}:A2{@}I2 60{%} {poison} ", "{opp}:Sir Hopper 55{%} {para} Z",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].opponent_active, 3);
             EXPECT_EQ(s.opponent_team[3].hp_percent[0], 55);
             EXPECT_EQ(s.opponent_team[3].status[0], 3);
             EXPECT_STREQ(s.opponent_team[3].other_status[0], "Z");
         }},
        {"an item with a space, as the team holds it",
         {"A4{@}I4", "A4{@}Red Scarf"},
         {"{[}1{turn}({normal}){]}", "{self}:A4{@}Red Scarf 55{%} {toxic} a b", "{opp}:B5 75{%} {normal} ",
          "{opp}{>}M1", "{self}{>}M2"},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].self_active, 4);
             EXPECT_EQ(s.self_team[4].hp_percent[0], 55);
             EXPECT_EQ(s.self_team[4].status[0], 6);
             EXPECT_STREQ(s.self_team[4].other_status[0], "a b");
         }},
        {"the longest form that fits wins: B 1 rather than B",
         {"B0\r\nB1\r\n", "B\r\nB 1\r\n"},
         {"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 1{%} {normal} ", "{opp}:B 1 30{%} {burn} ",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             // Both "B" and "B 1" name entries; the longer one is followed by a space and an HP,
             // so it is chosen and the HP is 30.
             EXPECT_EQ(s.turns[0].opponent_active, 1);
             EXPECT_EQ(s.opponent_team[1].hp_percent[0], 30);
             EXPECT_EQ(s.opponent_team[1].status[0], 4);
         }},
        {"a shorter form fits where the longer does not",
         {"B0\r\nB1\r\n", "B\r\nB 1\r\n"},
         {"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 1{%} {normal} ", "{opp}:B 10{%} {burn} ",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             // "B 1" would be followed by "0％", which does not fit, so "B" is taken with HP 10.
             EXPECT_EQ(s.turns[0].opponent_active, 0);
             EXPECT_EQ(s.opponent_team[0].hp_percent[0], 10);
         }},
        {"weather after a number of three digits; turn numbers are not read",
         {},
         {"{[}123{turn}({sunny}){]}", "{self}:A0{@}I0 1{%} {normal} ", "{opp}:B0 1{%} {normal} ",
          "x{self}M1", "M2"},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].weather, 1);
             // Only the first four bytes are tested; the action starts at byte 6 whatever is there.
             EXPECT_EQ(s.turns[0].opponent_first, 1);
             EXPECT_STREQ(s.turns[0].first_action, "1");
             // The second action line is shorter than six bytes, so the action is empty.
             EXPECT_STREQ(s.turns[0].second_action, "");
         }},
        {"a status name of more than 4 bytes stores neither status nor other status",
         {},
         {"{[}7{turn}({sand}){]}", "{self}:A0{@}I0 50{%} abcde Z", "{opp}:B0 50{%} {burn}Z x",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].weather, 4);
             EXPECT_EQ(s.self_team[0].hp_percent[0], 50);
             // An unknown status word of up to four bytes is skipped and the rest becomes other
             // status (the "abc Z" case below); a longer word stores neither.
             EXPECT_EQ(s.self_team[0].status[0], 0);
             EXPECT_STREQ(s.self_team[0].other_status[0], "");
             // "火傷Z" is five bytes before the space: not a status either.
             EXPECT_EQ(s.opponent_team[0].status[0], 0);
             EXPECT_STREQ(s.opponent_team[0].other_status[0], "");
         }},
        {"a text that is no weather or status name gives 0",
         {},
         {"{[}1{turn}(fog){]}", "{self}:A0{@}I0 50{%} abc Z", "{opp}:B0 50{%} {frozen} ",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].weather, 0);
             EXPECT_EQ(s.self_team[0].status[0], 0);
             EXPECT_STREQ(s.self_team[0].other_status[0], "Z");
             EXPECT_EQ(s.opponent_team[0].status[0], 5);
         }},
        {"missing separators: the piece runs to the end of the line, later pieces are empty",
         {},
         {"{[}1{turn}", "{self}:A3{@}I3 80 {poison} Z", "{opp}:B4", "{self}{>}", "{opp}{>}"},
         [](const MatchState& s) {
             // With no parentheses the weather is 0; with no percent sign the HP text runs to the
             // end of the line, where atoi still reads 80, and status and other status are empty.
             EXPECT_EQ(s.turns[0].weather, 0);
             EXPECT_EQ(s.turns[0].self_active, 3);
             EXPECT_EQ(s.self_team[3].hp_percent[0], 80);
             EXPECT_EQ(s.self_team[3].status[0], 0);
             EXPECT_STREQ(s.self_team[3].other_status[0], "");
             EXPECT_EQ(s.turns[0].opponent_active, 4);
             // A line with only the name picks the entry and gives HP 0.
             EXPECT_EQ(s.opponent_team[4].hp_percent[0], 0);
         }},
        {"a user line without the mark: the whole rest is the name",
         {},
         {"{[}1{turn}({hail}){]}", "{self}:A1 I1 80{%} {poison} Z", "", "", ""},
         [](const MatchState& s) {
             EXPECT_EQ(s.turns[0].weather, 3);
             // Without the mark the name is "A1 I1 80％ …", which matches no entry, so the active
             // entry stays 0 and no HP is read.
             EXPECT_EQ(s.turns[0].self_active, 0);
             EXPECT_EQ(s.self_team[0].hp_percent[0], 0);
             EXPECT_EQ(s.self_team[0].status[0], 0);
             // Empty action lines do not begin with the own side's mark, so the opponent is taken
             // to have acted first.
             EXPECT_EQ(s.turns[0].opponent_first, 1);
         }},
        {"two entries of one name and item: the lower entry",
         {"A1{@}I1", "A5{@}I5"},
         {"{[}1{turn}({normal}){]}", "{self}:A5{@}I5 1{%} {normal} ", "{opp}:B1 1{%} {normal} ",
          "{self}{>}M1", "{opp}{>}M2"},
         [](const MatchState& s) { EXPECT_EQ(s.turns[0].self_active, 1); }},
    };
    for (const TurnCase& c : cases) {
        std::string bytes = plain_selection_block() + file_of(c.block);
        if (c.rename.first != nullptr) {
            const std::string from = sjis(c.rename.first);
            // Only the first occurrence is replaced, which is the team line the case means.
            bytes.replace(bytes.find(from), from.size(), sjis(c.rename.second));
        }
        // The trace is set before the read, so that a refused file also names its case.
        SCOPED_TRACE(c.what);
        auto state = loaded(bytes);
        EXPECT_EQ(state->turn_committed[0], 1);
        // Every case holds a single turn, so only turn 1 is committed.
        EXPECT_EQ(state->turn_committed[1], 0);
        c.check(*state);
    }
}

// The HP text is read like atoi, with leading blanks and a sign allowed and parsing stopped at the
// first non-digit, but the result is held at the int range instead of overflowing, and full-width
// digits count as digits, even mixed with ASCII ones.
TEST(TextLogReader, ConvertsHpAsAtoiWithFullWidthDigitsHeldAt32Bits) {
    const struct {
        const char* text;
        int hp;
    } cases[] = {
        {"abc", 0},          {"50x", 50},
        {" 70", 70},         {"-5", -5},
        {"+7", 7},           {"", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX}, {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN}, {"0000000000000000000012", 12},
        // full-width digits, as an input method types them in the HP edit
        {"\x82\x55\x82\x4f", 60},   {"1\x82\x4f" "0", 100},
        {"\x82\x58\x82\x58x", 99},  {"\x82\x60", 0},  // ９９x, Ａ
    };
    for (const auto& c : cases) {
        const std::string self_line = std::string("{self}:A0{@}I0 ") + c.text + "{%} {normal} ";
        auto state = loaded(plain_selection_block() +
                            file_of({"{[}1{turn}({normal}){]}", self_line, "{opp}:B0 1{%} {normal} ",
                                     "{self}{>}M1", "{opp}{>}M2"}));
        // The brackets around the text make a leading blank or an empty text visible in the
        // failure message.
        EXPECT_EQ(state->self_team[0].hp_percent[0], c.hp) << "[" << c.text << "]";
    }
}

// Neither a known name followed by 3000 bytes before the closing parenthesis nor 255 bytes of
// unknown text yields a weather, yet both lines still head turn 1.
TEST(TextLogReader, WeatherWithoutClosingParenthesisIsNormal) {
    for (const std::string& heading :
         {"{[}1{turn}({rain}" + std::string(3000, 'x') + "){]}",
          "{[}1{turn}(" + std::string(255, 'x') + "){]}"}) {
        auto state = loaded(plain_selection_block() + file_of({heading}));
        EXPECT_EQ(state->turn_committed[0], 1);
        EXPECT_EQ(state->turns[0].weather, 0);
    }
}

TEST(TextLogReader, Comments) {
    const struct {
        const char* what;
        // Lines after turn 1's second action: they become its comment up to the next heading or
        // the end of the file. One empty line before a heading is dropped along with the line end
        // before it, LF line ends become CR LF, a CR as the very last byte goes, and each line is
        // cut to 1023 bytes.
        std::string tail;  // bytes after turn 1's second action line
        // Null marks the long case, whose expected text is built in the loop.
        const char* comment;
        // Whether a turn-2 heading follows and must be committed.
        bool second_turn;
    } cases[] = {
        {"none, then a heading", "\r\n" + sjis("{[}2{turn}({rain}){]}\r\n"), "", true},
        {"none, end of file", "", "", false},
        {"two lines, then a heading", "c1\r\nc2\r\n\r\n" + sjis("{[}2{turn}({rain}){]}\r\n"),
         "c1\r\nc2", true},
        {"two lines at the end of the file", "c1\r\nc2\r\n", "c1\r\nc2", false},
        {"the last line without its line end", "c1\r\nc2", "c1\r\nc2", false},
        {"LF line ends", "c1\nc2\n\n" + sjis("{[}2{turn}({rain}){]}\n"), "c1\r\nc2", true},
        {"no empty line before the heading: only the line end goes",
         "c1\r\n\x97\x6c\x8e\x71\r\n" + sjis("{[}2{turn}({rain}){]}\r\n"), "c1\r\n\x97\x6c\x8e\x71", true},
        {"the same with LF line ends", "c\x97\x6c\n" + sjis("{[}2{turn}({rain}){]}\n"), "c\x97\x6c", true},
        {"a heading right after the second action line", sjis("{[}2{turn}({rain}){]}\r\n"), "", true},
        {"ending in a line break", "c1\r\n\r\n\r\n" + sjis("{[}2{turn}({rain}){]}\r\n"), "c1\r\n",
         true},
        {"a CR as the very last byte is dropped", "c1\r", "c1", false},
        {"a lone CR is kept with the byte after it", "a\rb\r\n", "a\rb", false},
        {"a comment line of 1500 bytes is cut to 1023", std::string(1500, 'c') + "\r\n",
         nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bytes =
            plain_selection_block() + file_of({"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 1{%} {normal} ",
                                               "{opp}:B0 1{%} {normal} ", "{self}{>}M1", "{opp}{>}M2"}) +
            c.tail;
        auto state = loaded(bytes);
        if (c.comment != nullptr) {
            EXPECT_EQ(readable(state->turns[0].comment), readable(c.comment));
        } else {
            // 1500 bytes of 'c' are cut to 1023.
            EXPECT_EQ(std::string(state->turns[0].comment), std::string(1023, 'c'));
        }
        EXPECT_EQ(state->turn_committed[1], c.second_turn ? 1 : 0);
    }
}

// A line is a turn heading only by its whole shape: 【, ASCII digits, ターン目, then nothing, 】 or
// (...)】. Any other line, even one that begins much the same way, belongs to the comment it
// stands in.
TEST(TextLogReader, HeadingsAreKnownByTheirShape) {
    const struct {
        const char* line;
        // -1 means the line is not a heading. Otherwise it is the weather of the turn the line
        // starts; the number itself may be 0 and is not checked further.
        int weather;  // of the turn the line heads; -1 when it is a comment line
    } cases[] = {
        {"{[}{para}{]}{para}", -1},
        {"{[}{]}", -1},
        {"{[}", -1},
        {"{[}{turn}({rain}){]}", -1},
        {"{[}\x82\x50{turn}({rain}){]}", -1},  // a full-width digit
        {"{[}1 {turn}({rain}){]}", -1},
        {"{[}1\x83^\x81[\x83\x93({rain}){]}", -1},  // ターン without 目
        {"{[}x1{turn}({rain}){]}", -1},
        {" {[}1{turn}({rain}){]}", -1},
        {"{[}2{turn}\x82\xcc\x94\xbd\x8f\xc8{]}", -1},  // 【2ターン目の反省】
        {"{[}2{turn}{]}\x82\xcc\x91\xb1\x82\xab", -1},  // 【2ターン目】の続き
        {"{[}7{turn}x", -1},
        {"{[}7{turn}({rain}){]}x", -1},
        {"{[}7{turn}({rain})", -1},
        {"{[}7{turn}({rain}", -1},
        {"{[}7{turn}(){]}{]}", -1},
        {"{[}7{turn}){]}", -1},
        {"{[}1{turn}({hail}){]}", 3},
        {"{[}12{turn}({sand}){]}", 4},
        {"{[}0{turn}", 0},
        {"{[}7{turn}{]}", 0},
        {"{[}7{turn}(){]}", 0},
        {"{[}7{turn}({rain}) {]}{]}x){]}", 2},
    };
    const std::string turn_one_lines =
        file_of({"{self}:A0{@}I0 1{%} {normal} ", "{opp}:B0 1{%} {normal} ", "{self}{>}M1", "{opp}{>}M2"});
    for (const auto& c : cases) {
        const std::string line = sjis(c.line);
        SCOPED_TRACE(readable(line));
        const bool heading = c.weather >= 0;

        // In a turn comment, before the heading of turn 2.
        const std::string turns = sjis("{[}1{turn}({normal}){]}\r\n") + turn_one_lines + "c1\r\n" + line +
                                  "\r\nc2\r\n\r\n" + sjis("{[}2{turn}({rain}){]}\r\n");
        auto state = loaded(plain_selection_block() + turns);
        EXPECT_EQ(readable(state->turns[0].comment), heading ? "c1" : readable("c1\r\n" + line + "\r\nc2"));
        EXPECT_EQ(state->turn_committed[1], 1);
        EXPECT_EQ(state->turns[1].weather, heading ? c.weather : 2);

        // In the selection comment, before the heading of turn 1.
        std::string bytes = plain_selection_block();
        // Swaps the comment "X" and the empty line after it for two comment lines around the
        // tested line, followed by the empty line that precedes the turn-1 heading.
        bytes.replace(bytes.rfind("X\r\n\r\n"), 5, "s1\r\n" + line + "\r\ns2\r\n\r\n");
        state = loaded(bytes + sjis("{[}1{turn}({sunny}){]}\r\n") + turn_one_lines);
        EXPECT_EQ(readable(state->selection_comment), heading ? "s1" : readable("s1\r\n" + line + "\r\ns2"));
        // As a heading the line starts turn 1, so its weather is read there; otherwise turn 1
        // keeps sunny, 1.
        EXPECT_EQ(state->turns[0].weather, heading ? c.weather : 1);
    }
}

TEST(TextLogReader, SelectionComment) {
    auto with_comment = [](const std::string& lines) {
        std::string bytes = plain_selection_block();
        // The last comment, "X", and its empty line are replaced; an empty argument leaves the
        // turn-1 heading right after the block.
        bytes.replace(bytes.rfind("X\r\n\r\n"), 5, lines);
        return bytes + file_of({"{[}1{turn}({normal}){]}"});
    };
    EXPECT_STREQ(loaded(with_comment("\r\n"))->selection_comment, "");
    EXPECT_STREQ(loaded(with_comment(""))->selection_comment, "");
    EXPECT_STREQ(loaded(with_comment("a\r\nb\r\n\r\n"))->selection_comment, "a\r\nb");
    // Of the three line ends, only the last two are dropped: the empty line and the line end
    // before it.
    EXPECT_STREQ(loaded(with_comment("a\r\n\r\n\r\n"))->selection_comment, "a\r\n");

    // Gathered whole and cut after the conversion: never inside a character or a line break.
    const std::vector<std::vector<const char*>> lines_of_characters = {
        {"{@}", "{@}", "x"}, {"x", "{@}"}, {"x", "x", "{@}"}};
    for (const auto& characters : lines_of_characters) {
        std::string line;
        for (const char* c : characters) line += sjis(c);
        std::string lines;
        for (int n = 0; n < 3000; ++n) lines += line + "\r\n";
        // What fits: whole characters and whole line breaks, up to 10239 bytes.
        std::string expected;
        // Adds a piece only when the whole of it still fits within kSelectionText - 1 bytes; once
        // one piece fails, room stays false, so nothing after it is added.
        auto fits = [&](const std::string& bytes) {
            if (expected.size() + bytes.size() > kSelectionText - 1) return false;
            expected += bytes;
            return true;
        };
        bool room = true;
        for (int n = 0; n < 3000 && room; ++n) {
            if (n > 0) room = fits("\r\n");
            for (const char* c : characters) room = room && fits(sjis(c));
        }
        // The extra line end makes the last comment line be followed by an empty line, as before a
        // heading.
        const std::string comment = loaded(with_comment(lines + "\r\n"))->selection_comment;
        EXPECT_EQ(comment.size(), expected.size()) << readable(line);
        EXPECT_TRUE(comment == expected) << readable(line);
    }
}

TEST(TextLogReader, CutsOverLongTextsAndKeepsLinesWhole) {
    const std::string name255(255, 'n');
    const std::string kanji300 = [] {
        std::string s;
        for (int n = 0; n < 150; ++n) s += sjis("{@}");
        return s;
    }();
    std::string bytes = plain_selection_block();
    // Replaces only the two bytes of "B0", keeping its line end; 150 two-byte characters make 300
    // bytes.
    bytes.replace(bytes.find("B0\r\n"), 2, kanji300);
    bytes.replace(bytes.find("B1\r\n"), 2, name255);
    const std::string player = sjis("{<}P{>}");
    bytes.replace(bytes.find(player), player.size(), sjis("{<}") + std::string(400, 'p') + sjis("{>}"));
    bytes.replace(bytes.find("I5"), 2, std::string(3000, 'i'));
    bytes += file_of({"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 1{%} {normal} " + std::string(300, 'o'),
                      "{opp}:" + name255 + " 1{%} {normal} ", "{self}{>}" + std::string(5000, 'a'),
                      "{opp}{>}M2"});
    auto state = loaded(bytes);
    // The 255-byte name field keeps 127 whole characters, 254 bytes, rather than half of the
    // 128th.
    EXPECT_EQ(std::string(state->opponent_team[0].name), kanji300.substr(0, 254));
    // A name of exactly 255 bytes is kept whole, and the turn line naming it still matches entry
    // 1.
    EXPECT_EQ(std::string(state->opponent_team[1].name), name255);  // shifts nothing
    EXPECT_STREQ(state->opponent_team[2].name, "B2");
    EXPECT_EQ(std::string(state->self_player_name), std::string(255, 'p'));
    EXPECT_EQ(std::string(state->self_team[5].item), std::string(255, 'i'));
    // Cutting the long own player name leaves the opponent's name, read next, unchanged.
    EXPECT_STREQ(state->opponent_player_name, "Q");
    EXPECT_EQ(state->turns[0].opponent_active, 1);
    EXPECT_EQ(std::string(state->self_team[0].other_status[0]), std::string(255, 'o'));
    // 5000 bytes of action are cut to 1023.
    EXPECT_EQ(std::string(state->turns[0].first_action), std::string(1023, 'a'));
    EXPECT_STREQ(state->turns[0].second_action, "M2");
}

TEST(TextLogReader, ReadsFiftyTurnsAndNoMore) {
    std::string bytes = plain_selection_block();
    // Each of the 52 turns gets its own HP and action, so every stored turn shows which file turn
    // it came from; the comment "c" and an empty line end each turn.
    for (int t = 1; t <= 52; ++t) {
        bytes += file_of({"{[}" + std::to_string(t) + "{turn}({rain}){]}", "{self}:A0{@}I0 " +
                          std::to_string(t) + "{%} {normal} ", "{opp}:B0 1{%} {normal} ",
                          "{self}{>}M" + std::to_string(t), "{opp}{>}M2", "c", ""});
    }
    auto state = loaded(bytes);
    for (int i = 0; i < kTurns; ++i) {
        EXPECT_EQ(state->turn_committed[i], 1);
        EXPECT_EQ(state->turns[i].weather, 2);
        EXPECT_EQ(state->self_team[0].hp_percent[i], i + 1);
        EXPECT_EQ(std::string(state->turns[i].first_action), "M" + std::to_string(i + 1));
    }
    // The 51st heading still ends turn 50's comment, though that turn itself is dropped.
    EXPECT_STREQ(state->turns[49].comment, "c");
}

TEST(TextLogReader, FileEndingInsideATurnKeepsWhatWasRead) {
    const std::string turns = file_of({"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 1{%} {normal} ",
                                       "{opp}:B0 1{%} {normal} ", "{self}{>}M1", "{opp}{>}M2", "",
                                       "{[}2{turn}({rain}){]}", "{self}:A1{@}I1 40{%} {sleep} ",
                                       "{opp}:B2 30{%} {normal} "});
    auto state = loaded(plain_selection_block() + turns);
    // The file stops after turn 2's opponent line: turn 2 is committed with what was read, and its
    // actions stay empty.
    EXPECT_EQ(state->turn_committed[1], 1);
    EXPECT_EQ(state->turn_committed[2], 0);
    EXPECT_EQ(state->turns[1].weather, 2);
    EXPECT_EQ(state->turns[1].self_active, 1);
    EXPECT_EQ(state->self_team[1].hp_percent[1], 40);
    EXPECT_EQ(state->turns[1].opponent_active, 2);
    EXPECT_STREQ(state->turns[1].first_action, "");
    EXPECT_STREQ(state->turns[1].second_action, "");

    // Ending right after a heading keeps that turn, empty.
    auto heading_only = loaded(plain_selection_block() + file_of({"{[}1{turn}({sunny}){]}"}));
    EXPECT_EQ(heading_only->turn_committed[0], 1);
    EXPECT_EQ(heading_only->turns[0].weather, 1);
}

TEST(TextLogReader, RefusesAFileEndingBeforeTurnOneAndLeavesTheMatchAlone) {
    const std::string example = read_fixture("example.txt");
    const std::string before_turn_one = example.substr(0, example.find(sjis("{[}1{turn}")));
    const std::string heading_as_line_18 = [&] {
        // The empty line before the selection comment is skipped unread, heading or not.
        std::string bytes = plain_selection_block();
        // Cuts two bytes before "X", dropping the empty line and the selection comment, so the
        // appended heading stands where the skipped empty line was and is never read as a heading.
        bytes.resize(bytes.rfind("X\r\n\r\n") - 2);
        return bytes + sjis("{[}1{turn}({normal}){]}\r\n");
    }();
    for (const std::string& bytes :
         {std::string(), std::string("\r\n"), before_turn_one, before_turn_one.substr(0, 40),
          heading_as_line_18}) {
        auto state = logs_test::example_match();
        auto before = empty_match();
        // A byte copy of the match before the read; the memcmp below shows that the refused read
        // changed no byte of it.
        std::memcpy(before.get(), state.get(), sizeof(MatchState));
        EXPECT_EQ(read_text_log(bytes, *state), LogReadResult::ends_before_first_turn)
            << readable(bytes);
        EXPECT_EQ(std::memcmp(state.get(), before.get(), sizeof(MatchState)), 0);
    }
}

TEST(TextLogReader, ReplacesAnEarlierMatchWhole) {
    auto state = logs_test::example_match();
    state->turn_committed[5] = 1;
    std::strcpy(state->turns[3].comment, "old");
    ASSERT_EQ(read_text_log(read_fixture("example.txt"), *state), LogReadResult::loaded);
    // Turns the fixture does not hold are cleared, including the stale commit and comment set
    // above.
    EXPECT_EQ(state->turn_committed[2], 0);
    EXPECT_EQ(state->turn_committed[5], 0);
    EXPECT_STREQ(state->turns[3].comment, "");
    EXPECT_EQ(state->turns[1].self_active, 0);
}

// Bytes make_showable found plain are read with every text cut between characters taken as it
// is; the texts cut elsewhere (at a "＞" or "＠" found byte by byte, at a fixed byte of the line)
// must still be looked at. Either way the match must be the one the read that looks at every
// text gives, in all three forms.
::testing::AssertionResult reads_as_when_every_text_is_looked_at(const std::string& file, bool* plain = nullptr) {
    // make_showable rewrites a copy and returns whether the bytes were already plain.
    std::string shown = file;
    const bool is_plain = make_showable(shown);
    if (plain != nullptr) *plain = is_plain;
    auto looked_at = empty_match();
    auto taken = empty_match();
    // The reference read uses the default arguments; the second is told the bytes are plain when
    // make_showable found them so.
    const LogReadResult expected = read_text_log(shown, *looked_at);
    const LogReadResult result =
        read_text_log(shown, *taken, false, is_plain ? LogBytes::plain : LogBytes::as_read);
    if (result != expected) return ::testing::AssertionFailure() << "one read loads, the other not";
    // Both reads refused the file the same way, so there is no match to compare.
    if (result != LogReadResult::loaded) return ::testing::AssertionSuccess();
    // Both matches go through the start step before writing, as the round-trip test does.
    start_loaded_match(*looked_at);
    start_loaded_match(*taken);
    for (const LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
        std::string want, got;
        write_log(format, *looked_at, want);
        write_log(format, *taken, got);
        // Returns same_log's own result, so the failure carries its description of the difference.
        if (auto same = same_log(want, got); !same) return same;
    }
    return ::testing::AssertionSuccess();
}

// Each file puts a byte a byte-wise search would take for a mark, a cut point or a control byte
// inside a text. The check pins the value both reads agree on, with ・ standing for what
// make_showable replaced or a cut character. The corpora below repeat the comparison over every
// file the fuzzers start from and every fixture.
TEST(TextLogReader, PlainBytesGiveTheMatchOfEveryTextLookedAt) {
    const std::string dot = "\x81\x45";  // ・
    const std::string turn = file_of({"{[}1{turn}({normal}){]}", "{self}:A0{@}I0 60{%} {poison} Z",
                                      "{opp}:B0 75{%} {para} Y", "{self}{>}M1", "{opp}{>}M2", "C"});
    const auto with = [&](const std::string& find, const std::string& replacement) {
        std::string bytes = plain_selection_block() + turn;
        bytes.replace(bytes.find(find), find.size(), replacement);
        return bytes;
    };
    const std::string long_kanji = [] {
        std::string s;
        for (int n = 0; n < 700; ++n) s += "\x82\xa0";
        return s;
    }();
    const struct {
        const char* what;
        std::string file;
        bool plain;
        std::function<void(const MatchState&)> check;
    } cases[] = {
        {"a player's \"＞\" found from the trail of a character: the name ends in a lead",
         with(sjis("{<}P{>}"), sjis("{<}") + "\x88\x81\x84\x40" + sjis("{>}")), true,
         [&](const MatchState& s) { EXPECT_EQ(s.self_player_name, dot); }},
        {"a creature's \"＠\" found from the trail of a character",
         with(sjis("A0{@}I0"), "A\x88\x81\x97\x40I0"), true,
         [&](const MatchState& s) {
             EXPECT_EQ(s.self_team[0].name, "A" + dot);
             EXPECT_STREQ(s.self_team[0].item, "@I0");
         }},
        {"an action whose sixth byte is the trail of a character, 0xA0",
         with(sjis("{self}{>}M1"), "abcde\x88\xa0M1"), true,
         [&](const MatchState& s) { EXPECT_EQ(s.turns[0].first_action, dot + "M1"); }},
        {"an action whose sixth byte is the trail of a character, a lead that takes the next",
         with(sjis("{opp}{>}M2"), "abcde\x88\x88\x40"), true,
         [&](const MatchState& s) { EXPECT_STREQ(s.turns[0].second_action, "\x88\x40"); }},
        {"a name whose trail byte is \"|\", and a tab",
         with("B0\r\n", "\x83\x7c\t|\r\n"), true,
         [&](const MatchState& s) { EXPECT_STREQ(s.opponent_team[0].name, "\x83\x7c\t|"); }},
        {"an action cut to its field in the middle of a character",
         with(sjis("{self}{>}M1"), sjis("{self}{>}") + long_kanji), true,
         [&](const MatchState& s) { EXPECT_EQ(std::strlen(s.turns[0].first_action), std::size_t{kActionText - 2}); }},
        {"a comment cut to its field between a CR and its LF",
         with("\r\nC", "\r\n" + std::string(kActionText - 2, 'c') + "\r\nd"), true,
         [&](const MatchState& s) { EXPECT_EQ(std::strlen(s.turns[0].comment), std::size_t{kActionText - 2}); }},
        {"a CR alone in a player's name: not plain",
         with(sjis("{<}P{>}"), sjis("{<}P\rQ{>}")), false,
         [&](const MatchState& s) { EXPECT_EQ(s.self_player_name, "P" + dot + "Q"); }},
        {"a control byte in an opponent's name: not plain",
         with("B1\r\n", "B\x01" "1\r\n"), false,
         [&](const MatchState& s) { EXPECT_EQ(s.opponent_team[1].name, "B" + dot + "1"); }},
        {"a comment of lines with a tab, taken whole",
         with("\r\nC", "\r\nC\tc\r\n\r\nd"), true,
         [&](const MatchState& s) { EXPECT_STREQ(s.turns[0].comment, "C\tc\r\n\r\nd"); }},
        {"a LF alone in a comment: not plain, and it becomes CR LF",
         with("\r\nC", "\r\nC\nc"), false,
         [&](const MatchState& s) { EXPECT_STREQ(s.turns[0].comment, "C\r\nc"); }},
        {"a lead without its trail at the end of a comment: made showable, not plain",
         plain_selection_block() + turn + "\x82", false,
         [&](const MatchState& s) { EXPECT_EQ(s.turns[0].comment, "C\r\n" + dot); }},
    };
    for (const auto& c : cases) {
        bool plain = false;
        EXPECT_TRUE(reads_as_when_every_text_is_looked_at(c.file, &plain)) << c.what;
        EXPECT_EQ(plain, c.plain) << c.what;
        std::string shown = c.file;
        make_showable(shown);
        auto state = empty_match();
        ASSERT_EQ(read_text_log(shown, *state, false, plain ? LogBytes::plain : LogBytes::as_read),
                  LogReadResult::loaded)
            << c.what;
        // The read is repeated so the case's own check sees the match read with the plain flag.
        c.check(*state);
    }
    // Every file the fuzzers start from, and the fixtures.
    int files = 0;
    for (const char* folder : {"/fuzz/corpus/text_log", "/fuzz/corpus/convert", "/fuzz/corpus/load", "/tests/fixtures"}) {
        for (const auto& entry : std::filesystem::directory_iterator(std::string(BATTLENOTE_SOURCE_DIR) + folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            // Reads the whole file in binary, so line ends and stray bytes reach the reader
            // unchanged.
            const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            EXPECT_TRUE(reads_as_when_every_text_is_looked_at(bytes)) << entry.path();
            ++files;
        }
    }
    // More than 30 files shows the folders were found and not empty, so the loop above really ran.
    EXPECT_GT(files, 30);
}

}  // namespace
