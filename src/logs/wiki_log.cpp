// The wiki log writer: both teams as list items and every turn as rows of one table.
#include <cstring>

#include "logs/line_breaks.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"
#include "model/sjis.h"

namespace {

// A text of the match inside a table cell: a "|" of its own would end the cell, so it is written
// as the character reference the wiki shows as "|". Characters are walked from the start, so the
// trail byte 0x7C of a two-byte character ("ポ" is 83 7C) stays as it is.
void put_cell_text(std::string& out, const char* text, std::size_t length) {
    if (std::memchr(text, '|', length) == nullptr) {
        put(out, text, length);
        return;
    }
    std::size_t run = 0;
    std::size_t i = 0;
    while (i < length) {
        if (is_sjis_lead(static_cast<unsigned char>(text[i])) && i + 1 < length) {
            i += 2;
        } else if (text[i] == '|') {
            put(out, text + run, i - run);
            put_literal<wiki_bar>(out);
            run = ++i;
        } else {
            ++i;
        }
    }
    put(out, text + run, length - run);
}

template <std::size_t N>
void put_cell_field(std::string& out, const char (&field)[N]) {
    put_cell_text(out, field, strnlen(field, N));
}

}  // namespace

void cr_to_wiki_break(std::string& out, const char* text, std::size_t length) {
    for_each_piece_between_breaks(
        text, length,
        [&](const char* piece, std::size_t piece_length) { put_cell_text(out, piece, piece_length); },
        [&] { put_literal<wiki_line_break>(out); });
}

namespace {

struct WikiLog {
    std::string& out;

    void start() {}

    void self_player(const char (&name)[kShortText]) {
        put_literal<wiki_self_player_open>(out);
        put_field(out, name);
        put_literal<wiki_self_player_close>(out);
    }

    void own_creature(const CreatureRecord& creature) {
        put_literal<wiki_list_item>(out);
        put_field(out, creature.name);
        put_literal<log_at>(out);
        put_field(out, creature.item);
        put_char(out, '\n');
    }

    // The user's creature in a cell of the table.
    void own_creature_cell(const CreatureRecord& creature) {
        put_cell_field(out, creature.name);
        put_literal<log_at>(out);
        put_cell_field(out, creature.item);
    }

    void reserves() { put_literal<log_reserve>(out); }

    void opponent_player(const char (&name)[kShortText]) {
        put_literal<wiki_opponent_player_open>(out);
        put_field(out, name);
        put_literal<wiki_opponent_player_close>(out);
    }

    void opponent_creature(const CreatureRecord& creature) {
        put_literal<wiki_list_item>(out);
        put_field(out, creature.name);
        put_char(out, '\n');
    }

    // The selection comment keeps plain line breaks: only its CR bytes are dropped.
    void selection_comment(const char (&comment)[kSelectionText]) {
        put_char(out, '\n');
        strip_cr(out, comment, strnlen(comment, kSelectionText));
        put_char(out, '\n');
    }

    void creature_state(const CreatureInTurn& c) {
        put_hp_and_status(out, c);
        put_cell_field(out, c.other_status);
    }

    void action_row(bool self_side, const char* self_cell, const char* opponent_cell,
                    const TurnView& t, const char (&action)[kActionText]) {
        if (self_side) {
            out.append(self_cell);
            own_creature_cell(t.self.creature);
        } else {
            out.append(opponent_cell);
            put_cell_field(out, t.opponent.creature.name);
        }
        put_literal<wiki_cell>(out);
        put_cell_field(out, action);
        put_literal<wiki_row_close>(out);
    }

    void turn(const TurnView& t) {
        put_literal<wiki_state_row_open>(out);
        own_creature_cell(t.self.creature);
        put_literal<wiki_name_close>(out);
        creature_state(t.self);
        put_literal<wiki_state_middle>(out);
        put_cell_field(out, t.opponent.creature.name);
        put_literal<wiki_name_close>(out);
        creature_state(t.opponent);
        put_literal<wiki_row_close>(out);

        put_literal<wiki_cell>(out);
        put_number(out, t.number);
        put_literal<log_turn_number>(out);
        out.append(t.weather);
        put_literal<wiki_turn_cell_close>(out);

        // The side that acted first takes the row with the turn cell; the other row joins it.
        action_row(t.self_first, wiki_self_first, wiki_opponent_first, t, t.first_action);
        action_row(!t.self_first, wiki_self_second, wiki_opponent_second, t, t.second_action);

        if (t.comment[0] != '\0') {
            put_literal<wiki_comment_row_open>(out);
            cr_to_wiki_break(out, t.comment, strnlen(t.comment, kActionText));
            put_literal<wiki_row_close>(out);
        }
    }
};

}  // namespace

void write_wiki_log(const MatchState& state, std::string& out) {
    WikiLog writer{out};
    walk_match(state, out, writer);
}
