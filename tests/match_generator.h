// Matches made at random for the properties over many logs: every text, comment, HP, status and
// weather a match can hold within the limits a text log keeps.
#pragma once

#include <algorithm>
#include <climits>
#include <cstring>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "logs_support.h"

namespace logs_test {

// Characters for generated texts: printable ASCII and two-byte characters none of whose bytes
// can be mistaken, scanning byte by byte, for part of a separator (one followed by a letter).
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
    "\x81\x41y", // 、y: in UTF-8 the last byte of 、 is 81, so the UTF-8 form holds 81 79
};

// Beginnings of comment lines that come close to a turn heading without its shape.
const char* const near_headings[] = {
    "\x81y\x92\x8d\x88\xd3\x81z",                  // 【注意】
    "\x81y",                                         // 【
    "\x81y" "12",                                    // 【12
    "\x81y\x83^\x81[\x83\x93\x96\xda",                // 【ターン目
    "\x81y\x82\x50\x83^\x81[\x83\x93\x96\xda",        // 【１ターン目
    "\x81y" "3\x83^\x81[\x83\x93(",                    // 【3ターン(
    "\x81y" "4 \x83^\x81[\x83\x93\x96\xda",            // 【4 ターン目
    "\x81y" "2\x83^\x81[\x83\x93\x96\xda\x82\xcc\x94\xbd\x8f\xc8\x81z",  // 【2ターン目の反省】
    "\x81y" "2\x83^\x81[\x83\x93\x96\xda\x81z\x82\xcc\x91\xb1\x82\xab",  // 【2ターン目】の続き
    "\x81y" "12\x83^\x81[\x83\x93\x96\xda(\x89J)\x81zx",   // 【12ターン目(雨)】x
    "\x81y" "3\x83^\x81[\x83\x93\x96\xda(",                 // 【3ターン目(
};

struct Generator {
    std::mt19937 random;
    bool hand_edited = false;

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
                if (!allowed || out.size() + std::strlen(c) > wanted) continue;
                out += c;
            } else {
                const char c = static_cast<char>(' ' + below(95));
                if (std::strchr(excluded, c) != nullptr) continue;
                out += c;
            }
        }
        return out;
    }

    // A comment of lines joined by CR LF, at most limit bytes. Lines may begin with 【 as notes
    // do, even with a number and ターン目, but none has the whole shape of a turn heading: the
    // characters of text() cannot spell ターン目 nor end a line with 】. With hand_edited the
    // comment never ends with a line break, as the log then holds no empty line before the next
    // heading to tell one.
    std::string comment(std::size_t limit) {
        std::string out;
        const int lines = below(4) == 0 ? 0 : 1 + below(5);
        for (int n = 0; n < lines; ++n) {
            std::string line = text(below(6) == 0 ? limit / 2 : 30, "", "");
            if (below(3) == 0) line.insert(0, near_headings[below(std::size(near_headings))]);
            if (n > 0) line.insert(0, "\r\n");
            if (out.size() + line.size() > limit) break;
            out += line;
        }
        if (hand_edited) {
            while (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
        } else if (below(5) == 0 && out.size() + 2 <= limit) {
            out += "\r\n";
        }
        return out;
    }

    // Now and then a text with a space in it, as "Red Scarf" or "Sir Hopper" has.
    std::string spaced(std::string t) {
        if (below(3) == 0 && !t.empty() && t.size() < kShortText - 1) t.insert(sjis_fit(t.data(), t.size(), t.size() / 2), " ");
        return t;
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
    // "＠" in the user's names, no "＞" in player names, no comment line with the shape of a
    // turn heading. Names and items may hold spaces.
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
            set_text(s.self_team[k].item, spaced(text(kShortText - 1, "", "")));
            do name = spaced(text(kShortText - 1, "", ""));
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

}  // namespace logs_test
