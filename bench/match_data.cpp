// Matches for the benchmarks and the log generator.
#include "match_data.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "model/sjis.h"

namespace {

inline constexpr char filler_japanese[] = "\x82\xc5\x82\xf1\x82\xb1\x82\xa4\x82\xb9\x82\xc1\x82\xa9\x81" "A\x82\xa9\x82\xa6\x82\xf1\x82\xd9\x82\xa4\x82\xb5\x82\xe1\x81" "B";  // でんこうせっか、かえんほうしゃ。
inline constexpr char filler_kanji[] = "\x91\xce\x90\xed\x8bL\x98^";  // 対戦記録

// One sentence of filler; every fourth holds the characters that the HTML log turns into
// character references.
void append_sentence(char* out, std::size_t& n, std::size_t room, int index, bool multiline) {
    char sentence[160];
    const int length = std::snprintf(sentence, sizeof sentence, "%s %d %s%s%s", filler_japanese,
                                     index, filler_kanji, index % 4 == 3 ? " <A&B> \"q\"" : "",
                                     multiline ? "\r\n" : " ");
    for (int i = 0; i < length && n < room; ++i) out[n++] = sentence[i];
}

}  // namespace

void fill_text(char* field, std::size_t capacity, std::size_t length, const char* tag,
               bool multiline) {
    const std::size_t room = length < capacity - 1 ? length : capacity - 1;
    // One byte past the room (the terminator's place) shows whether a character straddles it.
    std::size_t n = 0;
    for (const char* p = tag; *p != '\0' && n <= room; ++p) field[n++] = *p;
    for (int index = 0; n <= room; ++index) append_sentence(field, n, room + 1, index, multiline);
    n = sjis_fit(field, n, room);
    // A line break is never cut in half.
    if (n > 0 && field[n - 1] == '\r') --n;
    field[n] = '\0';
}

namespace {

template <std::size_t N>
void fill(char (&field)[N], std::size_t length, const char* tag, bool multiline = false) {
    fill_text(field, N, length, tag, multiline);
}

// length_of(capacity) gives the length of each text in turn, from the capacity of its field.
void fill_match(MatchState& s, int turns, auto&& length_of) {
    std::memset(&s, 0, sizeof s);
    char tag[16];
    fill(s.self_player_name, length_of(kShortText), "P ");
    fill(s.opponent_player_name, length_of(kShortText), "Q ");
    fill(s.selection_comment, length_of(kSelectionText), "X ", true);
    for (int k = 0; k < kTeamSize; ++k) {
        // Names stay distinct at any length: the reader finds creatures by name.
        std::snprintf(tag, sizeof tag, "A%d ", k);
        fill(s.self_team[k].name, length_of(kShortText), tag);
        std::snprintf(tag, sizeof tag, "I%d ", k);
        fill(s.self_team[k].item, length_of(kShortText), tag);
        std::snprintf(tag, sizeof tag, "B%d ", k);
        fill(s.opponent_team[k].name, length_of(kShortText), tag);
        for (int j = 0; j < kPresetMoves; ++j) {
            std::snprintf(tag, sizeof tag, "M%d%d ", k, j);
            fill(s.preset_moves[k][j], length_of(kShortText), tag);
        }
        for (CreatureRecord* c : {&s.self_team[k], &s.opponent_team[k]}) {
            for (int t = 0; t < kTurns; ++t) {
                c->hp_percent[t] = 100 - t;
                c->status[t] = (t + k) % 7;
                std::snprintf(tag, sizeof tag, "S%d ", t);
                fill(c->other_status[t], length_of(kShortText), tag);
            }
        }
    }
    s.chosen[0] = 0;
    s.chosen[1] = 1;
    s.chosen[2] = 2;
    s.opponent_lead = 0;
    for (int t = 0; t < turns; ++t) {
        TurnRecord& turn = s.turns[t];
        std::snprintf(tag, sizeof tag, "F%d ", t);
        fill(turn.first_action, length_of(kActionText), tag);
        std::snprintf(tag, sizeof tag, "G%d ", t);
        fill(turn.second_action, length_of(kActionText), tag);
        std::snprintf(tag, sizeof tag, "C%d ", t);
        fill(turn.comment, length_of(kActionText), tag, true);
        turn.opponent_first = t % 2;
        turn.self_active = t % kPicks;
        turn.opponent_active = t % kTeamSize;
        turn.weather = t % 5;
        s.turn_committed[t] = 1;
    }
    s.current_turn = turns > 0 ? turns : 1;
}

}  // namespace

void fill_full_match(MatchState& state) {
    fill_match(state, kTurns, [](int capacity) { return static_cast<std::size_t>(capacity); });
}

std::uint64_t Random::next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}

int Random::between(int low, int high) {
    return low + static_cast<int>(next() % static_cast<std::uint64_t>(high - low + 1));
}

void fill_random_match(MatchState& state, Random& random) {
    const int turns = random.between(1, kTurns);
    fill_match(state, turns, [&](int capacity) -> std::size_t {
        // One text in twenty fills its field; the rest are a few words to a few sentences.
        if (random.between(0, 19) == 0) return static_cast<std::size_t>(capacity);
        const int typical = capacity == kSelectionText ? 600 : capacity == kActionText ? 80 : 16;
        return static_cast<std::size_t>(random.between(0, typical));
    });
}
