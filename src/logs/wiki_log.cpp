// The wiki log writer: both teams as list items and every turn as rows of one table.
#include <cstring>
#include <type_traits>

#include "logs/log_cursor.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"
#include "model/sjis.h"

namespace {

// The text of a field in a table cell: a "|" of its own would end the cell, so it is written as
// the character reference the wiki shows as "|", while the trail byte 7C of a two-byte character
// ("ポ" is 83 7C) stays. In a comment each CR and the byte after it (the LF of the edits' CR LF)
// are a line break, and a CR that ends the text is dropped. Whether a "|" is a character of its own or the trail byte of one is found by
// walking the characters from the start of the text, or of its piece since the last break, up to
// it: only a text that holds one pays for the walk.
template <bool comment>
void put_cell(LogCursor& out, const char* p, const char* const end) {
    using Stops = std::conditional_t<comment, ByteSet<'|', '\n', '\r'>, ByteSet<'|', '\n'>>;
    const char* walked = p;  // where a character starts
    for (;;) {
        p = copy_plain<Stops>(out, p, end);
        if (p == end || *p == '\0') return;
        if (*p == '\n') {
            out.put_line_end();
            ++p;
        } else if (*p == '|') {
            while (walked < p) walked += is_sjis_lead(static_cast<unsigned char>(*walked)) ? 2 : 1;
            if (walked == p) {
                out.put_literal<wiki_bar>();
                walked = p + 1;
            } else {
                out.put('|');
            }
            ++p;
        } else {
            if (p + 1 == end || p[1] == '\0') return;
            out.put_literal<wiki_line_break>();
            p += 2;
            walked = p;
        }
    }
}

template <std::size_t N>
void put_cell_field(LogCursor& out, const char (&field)[N]) {
    put_cell<false>(out, field, field + N);
}

struct WikiLog {
    LogCursor out;

    void start() { out.start(); }

    void self_player(const char (&name)[kShortText]) {
        out.put_literal<wiki_self_player_open>();
        put_field(out, name);
        out.put_literal<wiki_self_player_close>();
    }

    void own_creature(const CreatureRecord& creature) {
        out.put_literal<wiki_list_item>();
        put_field(out, creature.name);
        out.put_literal<log_at>();
        put_field(out, creature.item);
        out.put_line_end();
    }

    // The user's creature in a cell of the table.
    void own_creature_cell(const CreatureRecord& creature) {
        put_cell_field(out, creature.name);
        out.put_literal<log_at>();
        put_cell_field(out, creature.item);
    }

    void reserves() { out.put_literal<log_reserve>(); }

    void opponent_player(const char (&name)[kShortText]) {
        out.put_literal<wiki_opponent_player_open>();
        put_field(out, name);
        out.put_literal<wiki_opponent_player_close>();
    }

    void opponent_creature(const CreatureRecord& creature) {
        out.put_literal<wiki_list_item>();
        put_field(out, creature.name);
        out.put_line_end();
    }

    // The selection comment keeps plain line breaks: only its CR bytes are dropped.
    void selection_comment(const char (&comment)[kSelectionText]) {
        out.put_line_end();
        put_comment_without_cr(out, comment);
        out.put_line_end();
    }

    void creature_state(const CreatureInTurn& c) {
        put_hp_and_status(out, c.hp_percent, c.status);
        put_cell_field(out, c.other_status);
    }

    void action_row(bool self_side, const char* self_cell, const char* opponent_cell,
                    const TurnView& t, const char (&action)[kActionText]) {
        if (self_side) {
            out.put(self_cell);
            own_creature_cell(t.self.creature);
        } else {
            out.put(opponent_cell);
            put_cell_field(out, t.opponent.creature.name);
        }
        out.put_literal<wiki_cell>();
        put_cell_field(out, action);
        out.put_literal<wiki_row_close>();
    }

    void turn(const TurnView& t) {
        out.put_literal<wiki_state_row_open>();
        own_creature_cell(t.self.creature);
        out.put_literal<wiki_name_close>();
        creature_state(t.self);
        out.put_literal<wiki_state_middle>();
        put_cell_field(out, t.opponent.creature.name);
        out.put_literal<wiki_name_close>();
        creature_state(t.opponent);
        out.put_literal<wiki_row_close>();

        out.put_literal<wiki_cell>();
        out.put_number(t.number);
        out.put_literal<log_turn_number>();
        out.put(t.weather);
        out.put_literal<wiki_turn_cell_close>();

        // The side that acted first takes the row with the turn cell; the other row joins it.
        action_row(t.self_first, wiki_self_first, wiki_opponent_first, t, t.first_action);
        action_row(!t.self_first, wiki_self_second, wiki_opponent_second, t, t.second_action);

        if (t.comment[0] != '\0') {
            out.put_literal<wiki_comment_row_open>();
            put_cell<true>(out, t.comment, t.comment + kActionText);
            out.put_literal<wiki_row_close>();
        }
    }
};

}  // namespace

void write_wiki_log(const MatchState& state, std::string& out) {
    WikiLog writer{LogCursor(out)};
    walk_match(state, out, writer);
    writer.out.finish();
}
