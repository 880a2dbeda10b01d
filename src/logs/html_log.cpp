// The HTML log writer: both teams as lists and every turn as rows of one table. Every text of
// the match is escaped, so that a name or comment holding "<" or "&" shows as typed instead of
// being read as markup.
#include <type_traits>

#include "logs/log_cursor.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"

namespace {

// The character reference of a special byte, or CR LF for a line feed.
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
// CR and the byte after it (the LF of the edits' CR LF) are a line break, and a CR that ends the
// text is dropped.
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
