// The HTML log writer: both teams as lists and every turn as rows of one table. Every text of
// the match is escaped, so that a name or comment holding "<" or "&" shows as typed instead of
// being read as markup.
#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "logs/line_breaks.h"
#include "logs/log_cursor.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"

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

// The first special byte of [p, end), or end. Most texts hold none, so they are skipped sixteen
// bytes at a time where the processor compares that many at once, then eight at a time.
const char* find_special(const char* p, const char* end) {
#ifdef __SSE2__
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i hits = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('<'))),
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('>')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                         _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n'))));
        if (const int mask = _mm_movemask_epi8(hits); mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    }
#endif
    for (std::uint64_t word; end - p >= 8; p += 8) {
        std::memcpy(&word, p, 8);
        if (has_special(word)) break;
    }
    while (p != end && !special_bytes[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The escape of a special byte.
void put_escape(std::string& out, char special) {
    switch (special) {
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
}

// One pass over the text: the runs between special bytes are appended whole.
void put_escaped(std::string& out, const char* text, std::size_t length) {
    const char* const end = text + length;
    for (const char* p = text;;) {
        const char* special = find_special(p, end);
        out.append(p, static_cast<std::size_t>(special - p));
        if (special == end) return;
        put_escape(out, *special);
        p = special + 1;
    }
}

}  // namespace

// A comment on one line of the file: its line breaks become "<br>", everything between them is
// escaped.
void cr_to_html_break(std::string& out, const char* text, std::size_t length) {
    for_each_piece_between_breaks(
        text, length,
        [&](const char* piece, std::size_t piece_length) { put_escaped(out, piece, piece_length); },
        [&] { put_literal<html_line_break>(out); });
}

namespace {

void put_escape(LogCursor& out, char special) {
    switch (special) {
    case '&':
        out.put_literal<html_amp>();
        break;
    case '<':
        out.put_literal<html_lt>();
        break;
    case '>':
        out.put_literal<html_gt>();
        break;
    case '"':
        out.put_literal<html_quot>();
        break;
    default:
        out.put("\r\n", 2);
        break;
    }
}

// The text of a field that ends at end (or at its terminating zero), escaped; in a comment each
// CR and the byte after it are a line break, and a CR that ends the text is dropped, as
// cr_to_html_break writes them.
template <bool comment>
void put_field_text(LogCursor& out, const char* p, const char* const end) {
    using Stops = std::conditional_t<comment, ByteSet<'&', '<', '>', '"', '\n', '\r'>, ByteSet<'&', '<', '>', '"', '\n'>>;
    for (;;) {
        p = copy_plain<Stops>(out, p, end);
        if (p == end || *p == '\0') return;
        if (comment && *p == '\r') {
            if (p + 1 == end || p[1] == '\0') return;
            out.put_literal<html_line_break>();
            p += 2;
        } else {
            put_escape(out, *p++);
        }
    }
}

template <std::size_t N>
void put_escaped_field(LogCursor& out, const char (&field)[N]) {
    put_field_text<false>(out, field, field + N);
}

template <std::size_t N>
void put_comment(LogCursor& out, const char (&comment)[N]) {
    put_field_text<true>(out, comment, comment + N);
}

struct HtmlLog {
    LogCursor out;

    void start() {
        out.start();
        out.put_literal<html_head>();
    }

    void self_player(const char (&name)[kShortText]) {
        out.put_literal<html_self_player_open>();
        put_escaped_field(out, name);
        out.put_literal<html_self_player_close>();
    }

    void own_creature_name(const CreatureRecord& creature) {
        put_escaped_field(out, creature.name);
        out.put_literal<log_at>();
        put_escaped_field(out, creature.item);
    }

    void own_creature(const CreatureRecord& creature) {
        out.put_literal<html_list_item_open>();
        own_creature_name(creature);
        out.put_literal<html_list_item_close>();
    }

    void reserves() { out.put_literal<html_reserve>(); }

    void opponent_player(const char (&name)[kShortText]) {
        out.put_literal<html_opponent_player_open>();
        put_escaped_field(out, name);
        out.put_literal<html_opponent_player_close>();
    }

    void opponent_creature(const CreatureRecord& creature) {
        out.put_literal<html_list_item_open>();
        put_escaped_field(out, creature.name);
        out.put_literal<html_list_item_close>();
    }

    void selection_comment(const char (&comment)[kSelectionText]) {
        out.put_literal<html_selection_comment_open>();
        put_comment(out, comment);
        out.put_literal<html_selection_comment_close>();
    }

    // " HP％ status other-status", as put_hp_and_status writes it.
    void creature_state(const CreatureInTurn& c) {
        put_hp_and_status(out, c.hp_percent, c.status);
        put_escaped_field(out, c.other_status);
    }

    void turn(const TurnView& t) {
        out.put_literal<html_state_row_open>();
        own_creature_name(t.self.creature);
        out.put_literal<html_font_close>();
        creature_state(t.self);
        out.put_literal<html_state_middle>();
        put_escaped_field(out, t.opponent.creature.name);
        out.put_literal<html_font_close>();
        creature_state(t.opponent);
        out.put_literal<html_row_close>();

        out.put_literal<html_turn_cell_open>();
        out.put_number(t.number);
        out.put_literal<log_turn_number>();
        out.put(t.weather);
        out.put_literal<html_turn_cell_close>();

        // The side that acted first shares its row with the turn cell; the second row is written
        // the same way but opens no row of its own.
        for (int row = 0; row < 2; ++row) {
            if ((row == 0) == t.self_first) {
                out.put_literal<html_self_cell>();
                own_creature_name(t.self.creature);
            } else {
                out.put_literal<html_opponent_cell>();
                put_escaped_field(out, t.opponent.creature.name);
            }
            out.put_literal<html_action_cell>();
            put_escaped_field(out, row == 0 ? t.first_action : t.second_action);
            out.put_literal<html_row_close>();
        }

        if (t.comment[0] != '\0') {
            out.put_literal<html_comment_row_open>();
            put_comment(out, t.comment);
            out.put_literal<html_row_close>();
        }
    }
};

}  // namespace

void write_html_log(const MatchState& state, std::string& out) {
    HtmlLog writer{LogCursor(out)};
    walk_match(state, out, writer);
    writer.out.finish();
}
