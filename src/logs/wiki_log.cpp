// The wiki log writer: both teams as list items and every turn as rows of one table.
#include "logs/line_breaks.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"

void cr_to_wiki_break(std::string& out, const char* text, std::size_t length) {
    for_each_piece_between_breaks(
        text, length, [&](const char* piece, std::size_t piece_length) { put(out, piece, piece_length); },
        [&] { put_literal(out, wiki_line_break); });
}

namespace {

struct WikiLog {
    std::string& out;

    void start() {}

    void self_player(const char (&name)[kShortText]) {
        put_literal(out, wiki_self_player_open);
        put_field(out, name);
        put_literal(out, wiki_self_player_close);
    }

    void own_creature_name(const CreatureRecord& creature) {
        put_field(out, creature.name);
        put_literal(out, log_at);
        put_field(out, creature.item);
    }

    void own_creature(const CreatureRecord& creature) {
        put_literal(out, wiki_list_item);
        own_creature_name(creature);
        put_char(out, '\n');
    }

    void reserves() { put_literal(out, log_reserve); }

    void opponent_player(const char (&name)[kShortText]) {
        put_literal(out, wiki_opponent_player_open);
        put_field(out, name);
        put_literal(out, wiki_opponent_player_close);
    }

    void opponent_creature(const CreatureRecord& creature) {
        put_literal(out, wiki_list_item);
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
        put_field(out, c.other_status);
    }

    void action_row(bool self_side, const char* self_cell, const char* opponent_cell,
                    const TurnView& t, const char (&action)[kActionText]) {
        if (self_side) {
            out.append(self_cell);
            own_creature_name(t.self.creature);
        } else {
            out.append(opponent_cell);
            put_field(out, t.opponent.creature.name);
        }
        put_literal(out, wiki_cell);
        put_field(out, action);
        put_literal(out, wiki_row_close);
    }

    void turn(const TurnView& t) {
        put_literal(out, wiki_state_row_open);
        own_creature_name(t.self.creature);
        put_literal(out, wiki_name_close);
        creature_state(t.self);
        put_literal(out, wiki_state_middle);
        put_field(out, t.opponent.creature.name);
        put_literal(out, wiki_name_close);
        creature_state(t.opponent);
        put_literal(out, wiki_row_close);

        put_literal(out, wiki_cell);
        put_number(out, t.number);
        put_literal(out, log_turn_number);
        out.append(t.weather);
        put_literal(out, wiki_turn_cell_close);

        // The side that acted first takes the row with the turn cell; the other row joins it.
        action_row(t.self_first, wiki_self_first, wiki_opponent_first, t, t.first_action);
        action_row(!t.self_first, wiki_self_second, wiki_opponent_second, t, t.second_action);

        if (t.comment[0] != '\0') {
            put_literal(out, wiki_comment_row_open);
            cr_to_wiki_break(out, t.comment, strnlen(t.comment, kActionText));
            put_literal(out, wiki_row_close);
        }
    }
};

}  // namespace

void write_wiki_log(const MatchState& state, std::string& out) {
    WikiLog writer{out};
    walk_match(state, out, writer);
}
