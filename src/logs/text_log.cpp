// The text log writer: the one log format the program also reads back.
#include <cstring>

#include "logs/line_breaks.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"

void strip_cr(std::string& out, const char* text, std::size_t length) {
    for_each_piece_without_cr(text, length, [&](const char* piece, std::size_t piece_length) {
        put(out, piece, piece_length);
    });
}

namespace {

template <std::size_t N>
void put_comment_lines(std::string& out, const char (&comment)[N]) {
    strip_cr(out, comment, strnlen(comment, N));
}

struct TextLog {
    std::string& out;

    void start() { put_literal<text_log_first_line>(out); }

    void self_player(const char (&name)[kShortText]) {
        put_literal<text_log_player_open>(out);
        put_field(out, name);
        put_literal<text_log_self_player_close>(out);
    }

    void own_creature(const CreatureRecord& creature) {
        put_field(out, creature.name);
        put_literal<log_at>(out);
        put_field(out, creature.item);
        put_char(out, '\n');
    }

    void reserves() { put_literal<log_reserve>(out); }

    void opponent_player(const char (&name)[kShortText]) {
        put_literal<text_log_player_open>(out);
        put_field(out, name);
        put_literal<text_log_opponent_player_close>(out);
    }

    void opponent_creature(const CreatureRecord& creature) {
        put_field(out, creature.name);
        put_char(out, '\n');
    }

    void selection_comment(const char (&comment)[kSelectionText]) {
        put_char(out, '\n');
        put_comment_lines(out, comment);
        put_char(out, '\n');
    }

    void creature_state(const CreatureInTurn& c) {
        put_hp_and_status(out, c);
        put_field(out, c.other_status);
        put_char(out, '\n');
    }

    void action_line(bool self_side, const char (&action)[kActionText]) {
        if (self_side) {
            put_literal<text_log_self_action>(out);
        } else {
            put_literal<text_log_opponent_action>(out);
        }
        put_field(out, action);
        put_char(out, '\n');
    }

    void turn(const TurnView& t) {
        put_literal<text_log_heading_open>(out);
        put_number(out, t.number);
        put_literal<log_turn_number>(out);
        out.append(t.weather);
        put_literal<text_log_heading_close>(out);

        put_literal<text_log_self_state>(out);
        put_field(out, t.self.creature.name);
        put_literal<log_at>(out);
        put_field(out, t.self.creature.item);
        creature_state(t.self);

        put_literal<text_log_opponent_state>(out);
        put_field(out, t.opponent.creature.name);
        creature_state(t.opponent);

        action_line(t.self_first, t.first_action);
        action_line(!t.self_first, t.second_action);

        // A comment of nothing but CR bytes has no line to write: an empty line would read back
        // as a comment that is empty.
        if (std::strspn(t.comment, "\r") < strnlen(t.comment, kActionText)) {
            put_comment_lines(out, t.comment);
            put_char(out, '\n');
        }
    }
};

}  // namespace

void write_text_log(const MatchState& state, std::string& out) {
    TextLog writer{out};
    walk_match(state, out, writer);
}

void write_log(LogFormat format, const MatchState& state, std::string& out) {
    switch (format) {
    case LogFormat::text:
        write_text_log(state, out);
        return;
    case LogFormat::wiki:
        write_wiki_log(state, out);
        return;
    case LogFormat::html:
        write_html_log(state, out);
        return;
    }
}
