// The HTML log writer: both teams as lists and every turn as rows of one table. Every text of
// the match is escaped, so that a name or comment holding "<" or "&" shows as typed instead of
// being read as markup.
#include <array>
#include <cstdint>
#include <cstring>

#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "logs/log_writers.h"
#include "model/names.h"

namespace {

// The bytes that are not copied as they are: the four that become character references, and LF,
// stored as CR LF like every line feed of a log. None of them is ever the second byte of a
// two-byte character, so a byte-wise scan is safe on Shift_JIS text.
constexpr std::array<bool, 256> special_bytes = [] {
    std::array<bool, 256> special{};
    for (unsigned char b : {'&', '<', '>', '"', '\n'}) special[b] = true;
    return special;
}();

// Whether any of the eight bytes of word is special. A byte equal to b turns to zero when XORed
// with b, and (x - 0x01..) & ~x & 0x80.. is not zero exactly when x holds a zero byte. '"' (22)
// and '&' (26) differ only in bit 2, '<' (3C) and '>' (3E) only in bit 1, so three tests cover
// the five bytes.
bool has_special(std::uint64_t word) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    auto zero_byte = [](std::uint64_t x) { return (x - ones) & ~x & highs; };
    return (zero_byte((word | ones * 0x04) ^ (ones * 0x26)) |
            zero_byte((word | ones * 0x02) ^ (ones * 0x3E)) | zero_byte(word ^ (ones * 0x0A))) != 0;
}

// The first special byte of [p, end), or end. Most texts hold none, so they are skipped eight
// bytes at a time.
const char* find_special(const char* p, const char* end) {
    for (std::uint64_t word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (has_special(word)) break;
    }
    while (p != end && !special_bytes[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// One pass over the text: the runs between special bytes are appended whole.
void put_escaped(std::string& out, const char* text, std::size_t length) {
    const char* const end = text + length;
    for (const char* p = text;;) {
        const char* special = find_special(p, end);
        out.append(p, static_cast<std::size_t>(special - p));
        if (special == end) return;
        switch (*special) {
        case '&':
            out.append(html_amp, sizeof html_amp - 1);
            break;
        case '<':
            out.append(html_lt, sizeof html_lt - 1);
            break;
        case '>':
            out.append(html_gt, sizeof html_gt - 1);
            break;
        case '"':
            out.append(html_quot, sizeof html_quot - 1);
            break;
        default:
            out.append("\r\n", 2);
            break;
        }
        p = special + 1;
    }
}

template <std::size_t N>
void put_escaped_field(std::string& out, const char (&field)[N]) {
    put_escaped(out, field, strnlen(field, N));
}

// A comment on one line of the file: its line breaks become "<br>", everything between them is
// escaped.
template <std::size_t N>
void put_comment(std::string& out, const char (&comment)[N]) {
    for_each_piece_between_breaks(
        comment, strnlen(comment, N),
        [&](const char* text, std::size_t length) { put_escaped(out, text, length); },
        [&] { put_literal(out, html_line_break); });
}

void put_own_creature(std::string& out, const CreatureRecord& creature) {
    put_escaped_field(out, creature.name);
    put_literal(out, log_at);
    put_escaped_field(out, creature.item);
}

void put_own_list_item(std::string& out, const CreatureRecord& creature) {
    put_literal(out, html_list_item_open);
    put_own_creature(out, creature);
    put_literal(out, html_list_item_close);
}

void put_opponent_list_item(std::string& out, const CreatureRecord& creature) {
    put_literal(out, html_list_item_open);
    put_escaped_field(out, creature.name);
    put_literal(out, html_list_item_close);
}

// " HP％ status other" for the creature's entry of turn index i.
void put_creature_state(std::string& out, const CreatureRecord& creature, int i) {
    put_char(out, ' ');
    put_number(out, creature.hp_percent[i]);
    put_literal(out, log_percent);
    put_char(out, ' ');
    out.append(status_name_or_normal(creature.status[i]));
    put_char(out, ' ');
    put_escaped_field(out, creature.other_status[i]);
}

void put_turn_rows(std::string& out, const MatchState& state, int i) {
    const TurnRecord& turn = state.turns[i];
    const CreatureRecord& self = team_entry(state.self_team, turn.self_active);
    const CreatureRecord& opponent = team_entry(state.opponent_team, turn.opponent_active);

    put_literal(out, html_state_row_open);
    put_own_creature(out, self);
    put_literal(out, html_font_close);
    put_creature_state(out, self, i);
    put_literal(out, html_state_middle);
    put_escaped_field(out, opponent.name);
    put_literal(out, html_font_close);
    put_creature_state(out, opponent, i);
    put_literal(out, html_row_close);

    put_literal(out, html_turn_cell_open);
    put_number(out, i + 1);
    put_literal(out, log_turn_number);
    out.append(weather_name_or_normal(turn.weather));
    put_literal(out, html_turn_cell_close);

    // The side that acted first shares its row with the turn cell; the second row is written
    // the same way but opens no row of its own.
    const bool self_first = turn.opponent_first == 0;
    for (int row = 0; row < 2; ++row) {
        if ((row == 0) == self_first) {
            put_literal(out, html_self_cell);
            put_own_creature(out, self);
        } else {
            put_literal(out, html_opponent_cell);
            put_escaped_field(out, opponent.name);
        }
        put_literal(out, html_action_cell);
        put_escaped_field(out, row == 0 ? turn.first_action : turn.second_action);
        put_literal(out, html_row_close);
    }

    if (turn.comment[0] != '\0') {
        put_literal(out, html_comment_row_open);
        put_comment(out, turn.comment);
        put_literal(out, html_row_close);
    }
}

}  // namespace

void write_html_log(const MatchState& state, std::string& out) {
    out.clear();
    const int turns = turns_to_write(state);
    out.reserve(log_room(turns));
    put_literal(out, html_head);

    put_literal(out, html_self_player_open);
    put_escaped_field(out, state.self_player_name);
    put_literal(out, html_self_player_close);
    for (int p = 0; p < kPicks; ++p) {
        put_own_list_item(out, team_entry(state.self_team, state.chosen[p]));
    }
    put_literal(out, html_reserve);
    for (int k = 0; k < kTeamSize; ++k) {
        if (!is_picked(state, k)) put_own_list_item(out, state.self_team[k]);
    }

    put_literal(out, html_opponent_player_open);
    put_escaped_field(out, state.opponent_player_name);
    put_literal(out, html_opponent_player_close);
    put_opponent_list_item(out, team_entry(state.opponent_team, state.opponent_lead));
    for (int k = 0; k < kTeamSize; ++k) {
        if (k != state.opponent_lead) put_opponent_list_item(out, state.opponent_team[k]);
    }

    put_literal(out, html_selection_comment_open);
    put_comment(out, state.selection_comment);
    put_literal(out, html_selection_comment_close);

    for (int i = 0; i < turns; ++i) put_turn_rows(out, state, i);
}
