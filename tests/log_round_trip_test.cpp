// Properties over many generated matches: a text log read back and written again gives the same
// bytes in all three formats, also after an editor re-saved it in UTF-8 or UTF-16, and no damaged
// file makes the reader misbehave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "headless/encoded_logs.h"
#include "headless/headless.h"
#include "headless/invariants.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "logs_support.h"
#include "match_generator.h"
#include "program/text_file_encoding.h"

namespace {

using logs_test::empty_match;
using logs_test::Generator;
using logs_test::same_log;
using logs_test::set_text;

// Each of 300 generated matches is written as a text log and read back, then the original and the
// reread match are written in all three formats and compared with same_log. The reread match is
// one object for every iteration, so anything a read left from the previous match would show up as
// a difference here.
TEST(LogRoundTrip, ReadingAWrittenLogAndWritingItAgainGivesTheSameBytes) {
    // A fixed seed gives the same matches on every run, so the match number in a failure message
    // points at a match that can be generated again.
    Generator generate{std::mt19937(20240611)};
    auto original = empty_match();
    auto reread = empty_match();
    std::string text;
    std::string again;
    std::string first;
    for (int n = 0; n < 300; ++n) {
        generate.match(*original);
        write_text_log(*original, text);
        ASSERT_EQ(read_text_log(text, *reread), LogReadResult::loaded) << "match " << n;
        // start_loaded_match follows every successful read before anything is written from the
        // match; every test in this file keeps that order.
        start_loaded_match(*reread);
        for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
            // Both sides are fresh writes, so the comparison is between two outputs of the writers
            // and not against the text that was read.
            write_log(format, *original, first);
            write_log(format, *reread, again);
            ASSERT_TRUE(same_log(first, again)) << "match " << n << ", format " << int(format);
        }
    }
}

// Every text (up to its end) and every number of two matches, the same; the first difference
// named.
::testing::AssertionResult same_match(const MatchState& a, const MatchState& b) {
    // strncmp stops at the first NUL within n bytes, so bytes after a text's terminator never
    // count as a difference; an equal pair gives an empty string, which the callers append
    // unchanged.
    const auto texts = [](const char* x, const char* y, std::size_t n, const std::string& what) {
        return std::strncmp(x, y, n) == 0 ? std::string() : what + " differs\n";
    };
    std::string differences;
    // Side 0 compares the two matches' own teams, side 1 their opponents' teams.
    for (int side = 0; side < 2; ++side) {
        const CreatureRecord* x = side == 0 ? a.self_team : a.opponent_team;
        const CreatureRecord* y = side == 0 ? b.self_team : b.opponent_team;
        for (int k = 0; k < kTeamSize; ++k) {
            const std::string who = "side " + std::to_string(side) + " creature " + std::to_string(k);
            differences += texts(x[k].name, y[k].name, kShortText, who + " name");
            differences += texts(x[k].item, y[k].item, kShortText, who + " item");
            for (int t = 0; t < kTurns; ++t) {
                differences += texts(x[k].other_status[t], y[k].other_status[t], kShortText,
                                     who + " other status " + std::to_string(t));
                // HP and status are compared as numbers for every turn, committed or not, and
                // reported together in one line.
                if (x[k].hp_percent[t] != y[k].hp_percent[t] || x[k].status[t] != y[k].status[t]) {
                    differences += who + " HP or status " + std::to_string(t) + " differs\n";
                }
            }
        }
    }
    for (int t = 0; t < kTurns; ++t) {
        const TurnRecord& x = a.turns[t];
        const TurnRecord& y = b.turns[t];
        const std::string turn = "turn " + std::to_string(t);
        differences += texts(x.first_action, y.first_action, kActionText, turn + " first action");
        differences += texts(x.second_action, y.second_action, kActionText, turn + " second action");
        differences += texts(x.comment, y.comment, kActionText, turn + " comment");
        // turn_committed is compared turn by turn too, so a read that marks a different set of
        // turns fails even when all texts agree.
        if (x.opponent_first != y.opponent_first || x.self_active != y.self_active ||
            x.opponent_active != y.opponent_active || x.weather != y.weather || a.turn_committed[t] != b.turn_committed[t]) {
            differences += turn + " numbers differ\n";
        }
    }
    differences += texts(a.self_player_name, b.self_player_name, kShortText, "own player");
    differences += texts(a.opponent_player_name, b.opponent_player_name, kShortText, "opponent player");
    differences += texts(a.selection_comment, b.selection_comment, kSelectionText, "selection comment");
    // Every difference found is listed, one per line, not only the first; with none, the result is
    // a success.
    if (differences.empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differences;
}

// Log after log read into one match, emptied after each by what the read filled alone (as the
// converter does), gives each log as a read into a match of its own does.
TEST(LogRoundTrip, AMatchEmptiedAfterItsReadReadsTheNextAsAFreshOne) {
    Generator generate{std::mt19937(20261213)};
    auto original = empty_match();
    auto reused = empty_match();
    std::string text;
    for (int n = 0; n < 300; ++n) {
        generate.match(*original);
        write_text_log(*original, text);
        // A new match for every log gives the reference that a read into an untouched object
        // produces.
        auto fresh = empty_match();
        // Both reads pass true as the third argument, so fresh and reused are read the same way
        // and only the reuse differs.
        ASSERT_EQ(read_text_log(text, *fresh, true), LogReadResult::loaded) << "match " << n;
        start_loaded_match(*fresh);
        // Skipped for the first match, since reused is still as empty_match made it; from then on
        // only clear_read_match stands between one read and the next.
        if (n > 0) clear_read_match(*reused);
        ASSERT_EQ(read_text_log(text, *reused, true), LogReadResult::loaded) << "match " << n;
        start_loaded_match(*reused);
        // Compared field by field rather than through the writers, so a leftover that no writer
        // would show still fails.
        ASSERT_TRUE(same_match(*fresh, *reused)) << "match " << n;
    }
}

// A log edited by hand may lose the empty line before a heading: the comment above it loses no
// byte for that, and the log saved again is the one first written.
TEST(LogRoundTrip, ALogWithoutTheEmptyLinesBeforeItsHeadingsLoadsTheSame) {
    Generator generate{std::mt19937(20240613)};
    generate.hand_edited = true;
    auto original = empty_match();
    auto reread = empty_match();
    std::string written;
    std::string edited;
    std::string again;
    const std::string before_heading = "\r\n\r\n\x81y";  // an empty line, then 【
    for (int n = 0; n < 300; ++n) {
        generate.match(*original);
        write_text_log(*original, written);
        // A copy, so written stays the expected output for the comparison at the end.
        edited = written;
        // Resuming at at + 2 skips the CR LF just looked at, whether or not it was erased: with
        // the four line-end bytes and a heading at position 100, bytes 100 and 101 go and the
        // search goes on from 102, where the heading now starts.
        for (std::size_t at = edited.find(before_heading); at != std::string::npos;
             at = edited.find(before_heading, at + 2)) {
            // at + 4 is the heading's first byte; turn_heading_shaped decides whether a turn
            // heading starts there, so other lines beginning with the same bytes keep their empty
            // line.
            if (turn_heading_shaped(std::string_view(edited).substr(at + 4))) edited.erase(at, 2);
        }
        // At least one empty line must have gone, or the match would test nothing new.
        ASSERT_LT(edited.size(), written.size());
        ASSERT_EQ(read_text_log(edited, *reread), LogReadResult::loaded) << "match " << n;
        start_loaded_match(*reread);
        write_text_log(*reread, again);
        // Compared with the log first written, not with a new write of the original.
        ASSERT_TRUE(same_log(written, again)) << "match " << n;
    }
}

TEST(LogRoundTrip, ALogReSavedInUtf8OrUtf16LoadsToTheSameMatchAndSavesTheSameBytes) {
    // UTF-8 is tried with and without a mark, UTF-16 in both byte orders with a mark only.
    const struct {
        TextEncoding encoding;
        bool mark;
    } forms[] = {
        {TextEncoding::utf8, false},
        {TextEncoding::utf8, true},
        {TextEncoding::utf16le, true},
        {TextEncoding::utf16be, true},
    };
    Generator generate{std::mt19937(20240612)};
    HeadlessToolkit toolkit;
    auto original = empty_match();
    auto reread = empty_match();
    std::string written;
    std::string file;
    std::string first;
    std::string again;
    for (int n = 0; n < 200; ++n) {
        generate.match(*original);
        write_text_log(*original, written);
        for (const auto& form : forms) {
            SCOPED_TRACE("match " + std::to_string(n) + ", " + encoding_name(form.encoding) +
                         (form.mark ? " with a mark" : ""));
            // The written log is re-encoded into the form; a failed conversion stops the test
            // instead of going on with the previous file.
            ASSERT_TRUE(encoded_with_iconv(written, form.encoding, form.mark, file));
            // Detection on the re-encoded bytes must name the very encoding used to make them.
            ASSERT_EQ(detect_text_encoding(file, TextFileKind::text_log).encoding, form.encoding);
            // The call must return false for every form here; the read below takes file as this
            // call leaves it.
            ASSERT_FALSE(text_file_to_code_page_932(toolkit, file, TextFileKind::text_log));
            ASSERT_EQ(read_text_log(file, *reread), LogReadResult::loaded);
            start_loaded_match(*reread);
            for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
                write_log(format, *original, first);
                write_log(format, *reread, again);
                ASSERT_TRUE(same_log(first, again)) << "format " << int(format);
            }
            // Saved again, the text log is the file as the program first wrote it.
            write_text_log(*reread, again);
            // The comparison is with the bytes the program first wrote, so a re-encoded file must
            // load back to them exactly.
            ASSERT_TRUE(same_log(written, again));
        }
    }
}

// Every text field ends within its buffer and every index stays in range.
void expect_sound(const MatchState& s) {
    // A field passes only if a NUL lies within its buffer size, so a text running to the buffer's
    // end without one fails.
    auto terminated = [](const char* field, std::size_t size) {
        return std::memchr(field, '\0', size) != nullptr;
    };
    EXPECT_TRUE(terminated(s.self_player_name, kShortText));
    EXPECT_TRUE(terminated(s.opponent_player_name, kShortText));
    EXPECT_TRUE(terminated(s.selection_comment, kSelectionText));
    for (const CreatureRecord* team : {s.self_team, s.opponent_team}) {
        for (int k = 0; k < kTeamSize; ++k) {
            EXPECT_TRUE(terminated(team[k].name, kShortText));
            EXPECT_TRUE(terminated(team[k].item, kShortText));
            for (int i = 0; i < kTurns; ++i) {
                EXPECT_TRUE(terminated(team[k].other_status[i], kShortText));
                // Status indices of every turn, committed or not, must lie in [0, kStatusCount).
                EXPECT_GE(team[k].status[i], 0);
                EXPECT_LT(team[k].status[i], kStatusCount);
            }
        }
    }
    // All turns are checked, not only those the log held.
    for (const TurnRecord& turn : s.turns) {
        EXPECT_TRUE(terminated(turn.first_action, kActionText));
        EXPECT_TRUE(terminated(turn.second_action, kActionText));
        EXPECT_TRUE(terminated(turn.comment, kActionText));
        EXPECT_GE(turn.self_active, 0);
        EXPECT_LT(turn.self_active, kTeamSize);
        EXPECT_GE(turn.opponent_active, 0);
        EXPECT_LT(turn.opponent_active, kTeamSize);
        EXPECT_GE(turn.weather, 0);
        EXPECT_LT(turn.weather, kWeatherCount);
    }
}

TEST(LogRoundTrip, DamagedFilesAreReadSoundlyOrRefused) {
    // 400 matches, each damaged at least once before the read.
    Generator generate{std::mt19937(7)};
    auto match = empty_match();
    auto state = empty_match();
    std::string text;
    std::string out;
    int loaded = 0;
    for (int n = 0; n < 400; ++n) {
        generate.match(*match);
        write_text_log(*match, text);
        // A few damages of the kinds a hand-edited or cut-off file shows.
        const int damages = 1 + generate.below(4);
        // Damages are applied one after another to the same text; the loop ends early once a cut
        // leaves nothing, since no position would remain to damage.
        for (int d = 0; d < damages && !text.empty(); ++d) {
            // at always lies inside the current text.
            const std::size_t at = static_cast<std::size_t>(generate.below(static_cast<int>(text.size())));
            switch (generate.below(6)) {
            case 0:
                // Cut off at at, as a file stopped short.
                text.resize(at);
                break;
            case 1:
                // erase clamps the count at the text's end, so up to 40 bytes go, fewer near the
                // end.
                text.erase(at, static_cast<std::size_t>(generate.below(40)));
                break;
            case 2:
                // A run of up to a few thousand copies of one of CR, LF, space or byte 81.
                text.insert(at, std::string(static_cast<std::size_t>(generate.below(3000)), "\r\n \x81"[generate.below(4)]));
                break;
            case 3:
                // One byte overwritten by a random value truncated to char.
                text[at] = static_cast<char>(generate.random());
                break;
            case 4:
                text.insert(at, "\n");
                break;
            default:
                // The same two bytes that start a heading in the test above, followed by "(".
                text.insert(at, "\x81y(");
                break;
            }
        }
        const LogReadResult result = read_text_log(text, *state);
        // A refused file passes; only a loaded match must be sound.
        if (result != LogReadResult::loaded) continue;
        ++loaded;
        expect_sound(*state);
        start_loaded_match(*state);
        for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
            write_log(format, *state, out);
            // Every LF in each output must follow a CR, and a LF at byte 0 fails as well.
            for (std::size_t lf = out.find('\n'); lf != std::string::npos; lf = out.find('\n', lf + 1)) {
                ASSERT_TRUE(lf > 0 && out[lf - 1] == '\r') << "a line feed without CR";
            }
        }
        // Failures from expect_sound and the line-end checks stop the test at the first bad match
        // and name it, rather than repeating for the later matches.
        if (HasFailure()) FAIL() << "damaged match " << n;
    }
    // At least 100 of the 400 damaged logs must load, so the soundness checks run on enough
    // matches and a reader refusing everything still fails.
    EXPECT_GT(loaded, 100);
}

}  // namespace
