// The text log writer: the one log format the program also reads back.
#include <cstring>

#include "logs/log_cursor.h"
#include "logs/log_texts.h"
#include "logs/log_walk.h"
#include "logs/log_writers.h"

namespace {

// Hooks that walk_match calls in order to build the only log the reader takes back. The reader
// finds its fields by fixed line positions, so adding or dropping a line in any hook shifts
// everything it reads after that point.
struct TextLog {
    LogCursor out;

    void start() {
        out.start();
        out.put_literal<text_log_first_line>();
    }

    void self_player(const char (&name)[kShortText]) {
        out.put_literal<text_log_player_open>();
        put_field(out, name);
        out.put_literal<text_log_self_player_close>();
    }

    void own_creature(const CreatureRecord& creature) {
        put_field(out, creature.name);
        out.put_literal<log_at>();
        put_field(out, creature.item);
        out.put_line_end();
    }

    void reserves() { out.put_literal<log_reserve>(); }

    void opponent_player(const char (&name)[kShortText]) {
        out.put_literal<text_log_player_open>();
        put_field(out, name);
        out.put_literal<text_log_opponent_player_close>();
    }

    void opponent_creature(const CreatureRecord& creature) {
        put_field(out, creature.name);
        out.put_line_end();
    }

    // The leading line end makes the empty line that the reader skips before the comment. Each
    // turn heading then opens with another line end, so the reader drops two line breaks before
    // it.
    void selection_comment(const char (&comment)[kSelectionText]) {
        out.put_line_end();
        put_comment_without_cr(out, comment);
        out.put_line_end();
    }

    // The state line goes on after the name and item. The space that put_hp_and_status writes
    // first is what the reader's team match needs to find where "name＠item " ends.
    void creature_state(const CreatureInTurn& c) {
        put_hp_and_status(out, c.hp_percent, c.status);
        put_field(out, c.other_status);
        out.put_line_end();
    }

    // The reader decides who acted first only from whether the first action line begins with 自分.
    // It takes the action itself from byte 6 on, since 自分＞ and 相手＞ are six bytes each.
    void action_line(bool self_side, const char (&action)[kActionText]) {
        if (self_side) {
            out.put_literal<text_log_self_action>();
        } else {
            out.put_literal<text_log_opponent_action>();
        }
        put_field(out, action);
        out.put_line_end();
    }

    // For turn 3, 【 (2 bytes), "3" (1 byte) and ターン目 (8 bytes) put "(" at byte 11. That is where
    // the reader starts looking for the weather.
    void turn(const TurnView& t) {
        out.put_literal<text_log_heading_open>();
        out.put_number(t.number);
        out.put_literal<log_turn_number>();
        out.put(t.weather);
        out.put_literal<text_log_heading_close>();

        out.put_literal<text_log_self_state>();
        put_field(out, t.self.creature.name);
        out.put_literal<log_at>();
        put_field(out, t.self.creature.item);
        creature_state(t.self);

        out.put_literal<text_log_opponent_state>();
        put_field(out, t.opponent.creature.name);
        creature_state(t.opponent);

        action_line(t.self_first, t.first_action);
        action_line(!t.self_first, t.second_action);

        // A comment of nothing but CR bytes has no line to write: an empty line would read back
        // as a comment that is empty.
        if (std::strspn(t.comment, "\r") < strnlen(t.comment, kActionText)) {
            put_comment_without_cr(out, t.comment);
            out.put_line_end();
        }
    }
};

}  // namespace

// finish must come after the walk, because it cuts out to the bytes actually written.
void write_text_log(const MatchState& state, std::string& out) {
    TextLog writer{LogCursor(out)};
    walk_match(state, out, writer);
    writer.out.finish();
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
