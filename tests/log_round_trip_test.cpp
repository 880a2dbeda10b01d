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
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "logs_support.h"
#include "program/text_file_encoding.h"

namespace {

using logs_test::empty_match;
using logs_test::same_log;
using logs_test::set_text;

// Characters for generated texts: printable ASCII and two-byte characters none of whose bytes
// can be mistaken, scanning byte by byte, for part of a separator.
const char* const two_byte_characters[] = {
    "\x82\xa0",  // あ
    "\x83\x41",  // ア
    "\x8a\xbf",  // 漢
    "\x8e\x9a",  // 字
    "\x81\x5b",  // ー
    "\x95\x5c",  // 表
    "\x93\xc5",  // 毒
    "\x89J",     // 雨
    "\x81\x97",  // ＠
    "\x81\x93",  // ％
    "\x81\x84",  // ＞
    "\x81y",     // 【
};

struct Generator {
    std::mt19937 random;

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    // A text of at most limit bytes without the bytes in excluded and without the two-byte
    // characters in excluded_pairs (given as their first two bytes, in one string).
    std::string text(std::size_t limit, const char* excluded, const std::string& excluded_pairs) {
        std::string out;
        const int shape = below(8);
        const std::size_t wanted = shape == 0 ? 0 : shape == 1 ? limit : static_cast<std::size_t>(below(12));
        while (out.size() < wanted) {
            if (below(3) == 0) {
                const char* c = two_byte_characters[below(std::size(two_byte_characters))];
                bool allowed = true;
                for (std::size_t p = 0; p + 1 < excluded_pairs.size(); p += 2) {
                    if (excluded_pairs[p] == c[0] && excluded_pairs[p + 1] == c[1]) allowed = false;
                }
                if (!allowed || out.size() + 2 > wanted) continue;
                out += c;
            } else {
                const char c = static_cast<char>(' ' + below(95));
                if (std::strchr(excluded, c) != nullptr) continue;
                out += c;
            }
        }
        return out;
    }

    // A comment of lines joined by CR LF, none of which begins with 【, at most limit bytes.
    std::string comment(std::size_t limit) {
        std::string out;
        const int lines = below(4) == 0 ? 0 : 1 + below(5);
        for (int n = 0; n < lines; ++n) {
            std::string line = text(below(6) == 0 ? limit / 2 : 30, "", "");
            if (line.compare(0, 2, "\x81y") == 0) line.insert(0, "a");
            if (n > 0) line.insert(0, "\r\n");
            if (out.size() + line.size() > limit) break;
            out += line;
        }
        if (below(5) == 0 && out.size() + 2 <= limit) out += "\r\n";
        return out;
    }

    std::int32_t hp() {
        switch (below(4)) {
        case 0:
            return static_cast<std::int32_t>(random());
        case 1:
            return below(2) == 0 ? INT32_MIN : INT32_MAX;
        default:
            return below(201) - 50;
        }
    }

    void creature_state(CreatureRecord& creature, int i) {
        creature.hp_percent[i] = hp();
        creature.status[i] = below(10) == 0 ? 7 + below(3) : below(kStatusCount);
        set_text(creature.other_status[i], text(kShortText - 1, "", ""));
    }

    // A match as the program can hold it within the limits a text log keeps: unique names, no
    // "＠" in the user's names, no space in items and opponent names, no "＞" in player names,
    // no comment line beginning with 【.
    void match(MatchState& s) {
        std::memset(&s, 0, sizeof s);
        set_text(s.self_player_name, text(kShortText - 1, "", "\x81\x84"));
        set_text(s.opponent_player_name, text(kShortText - 1, "", "\x81\x84"));
        std::vector<std::string> own;
        std::vector<std::string> theirs;
        for (int k = 0; k < kTeamSize; ++k) {
            std::string name;
            do name = text(kShortText - 1, "", "\x81\x97");
            while (std::find(own.begin(), own.end(), name) != own.end());
            own.push_back(name);
            set_text(s.self_team[k].name, name);
            set_text(s.self_team[k].item, text(kShortText - 1, " ", ""));
            do name = text(kShortText - 1, " ", "");
            while (std::find(theirs.begin(), theirs.end(), name) != theirs.end());
            theirs.push_back(name);
            set_text(s.opponent_team[k].name, name);
        }
        int order[kTeamSize] = {0, 1, 2, 3, 4, 5};
        std::shuffle(std::begin(order), std::end(order), random);
        for (int p = 0; p < kPicks; ++p) s.chosen[p] = order[p];
        s.opponent_lead = below(kTeamSize);
        set_text(s.selection_comment, comment(kSelectionText - 1));

        const int turns = 1 + below(kTurns);
        for (int i = 0; i < turns; ++i) {
            TurnRecord& turn = s.turns[i];
            s.turn_committed[i] = 1;
            turn.self_active = i == 0 ? s.chosen[0] : s.chosen[below(kPicks)];
            turn.opponent_active = i == 0 ? s.opponent_lead : below(kTeamSize);
            turn.opponent_first = below(3) == 0 ? 0 : below(3);
            turn.weather = below(10) == 0 ? -1 : below(kWeatherCount);
            set_text(turn.first_action, text(kActionText - 1, "", ""));
            set_text(turn.second_action, text(kActionText - 1, "", ""));
            set_text(turn.comment, comment(kActionText - 1));
            creature_state(s.self_team[turn.self_active], i);
            creature_state(s.opponent_team[turn.opponent_active], i);
        }
        // Stored turns after a gap are not written, so they must not matter.
        if (below(4) == 0 && turns + 1 < kTurns) s.turn_committed[turns + 1] = 1;
    }
};

TEST(LogRoundTrip, ReadingAWrittenLogAndWritingItAgainGivesTheSameBytes) {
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
        start_loaded_match(*reread);
        for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
            write_log(format, *original, first);
            write_log(format, *reread, again);
            ASSERT_TRUE(same_log(first, again)) << "match " << n << ", format " << int(format);
        }
    }
}

TEST(LogRoundTrip, ALogReSavedInUtf8OrUtf16LoadsToTheSameMatchAndSavesTheSameBytes) {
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
            ASSERT_TRUE(encoded_with_iconv(written, form.encoding, form.mark, file));
            ASSERT_EQ(detect_text_encoding(file, TextFileKind::text_log).encoding, form.encoding);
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
            ASSERT_TRUE(same_log(written, again));
        }
    }
}

// Every text field ends within its buffer and every index stays in range.
void expect_sound(const MatchState& s) {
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
                EXPECT_GE(team[k].status[i], 0);
                EXPECT_LT(team[k].status[i], kStatusCount);
            }
        }
    }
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
        for (int d = 0; d < damages && !text.empty(); ++d) {
            const std::size_t at = static_cast<std::size_t>(generate.below(static_cast<int>(text.size())));
            switch (generate.below(6)) {
            case 0:
                text.resize(at);
                break;
            case 1:
                text.erase(at, static_cast<std::size_t>(generate.below(40)));
                break;
            case 2:
                text.insert(at, std::string(static_cast<std::size_t>(generate.below(3000)), "\r\n \x81"[generate.below(4)]));
                break;
            case 3:
                text[at] = static_cast<char>(generate.random());
                break;
            case 4:
                text.insert(at, "\n");
                break;
            default:
                text.insert(at, "\x81y(");
                break;
            }
        }
        const LogReadResult result = read_text_log(text, *state);
        if (result != LogReadResult::loaded) continue;
        ++loaded;
        expect_sound(*state);
        start_loaded_match(*state);
        for (LogFormat format : {LogFormat::text, LogFormat::wiki, LogFormat::html}) {
            write_log(format, *state, out);
            for (std::size_t lf = out.find('\n'); lf != std::string::npos; lf = out.find('\n', lf + 1)) {
                ASSERT_TRUE(lf > 0 && out[lf - 1] == '\r') << "a line feed without CR";
            }
        }
        if (HasFailure()) FAIL() << "damaged match " << n;
    }
    EXPECT_GT(loaded, 100);
}

}  // namespace
