// The text log writer: the one log format the program also reads back.
#include <cstring>

#include "logs/line_breaks.h"
#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "logs/log_writers.h"
#include "model/names.h"

namespace {

void put_own_creature_line(std::string& out, const CreatureRecord& creature) {
    put_field(out, creature.name);
    put_literal(out, log_at);
    put_field(out, creature.item);
    put_char(out, '\n');
}

void put_opponent_creature_line(std::string& out, const CreatureRecord& creature) {
    put_field(out, creature.name);
    put_char(out, '\n');
}

// The comments lose their CR bytes; their LFs become the file's CR LF like every other LF.
template <std::size_t N>
void put_comment_lines(std::string& out, const char (&comment)[N]) {
    for_each_piece_without_cr(comment, strnlen(comment, N),
                              [&](const char* text, std::size_t length) { put(out, text, length); });
}

// " HP％ status other" of a state line, for the creature's entry of turn index i.
void put_creature_state(std::string& out, const CreatureRecord& creature, int i) {
    put_char(out, ' ');
    put_number(out, creature.hp_percent[i]);
    put_literal(out, log_percent);
    put_char(out, ' ');
    const char* status = status_name_or_normal(creature.status[i]);
    out.append(status);
    put_char(out, ' ');
    put_field(out, creature.other_status[i]);
    put_char(out, '\n');
}

void put_action_line(std::string& out, bool self_side, const char (&action)[kActionText]) {
    if (self_side) {
        put_literal(out, text_log_self_action);
    } else {
        put_literal(out, text_log_opponent_action);
    }
    put_field(out, action);
    put_char(out, '\n');
}

void put_turn_block(std::string& out, const MatchState& state, int i) {
    const TurnRecord& turn = state.turns[i];
    const CreatureRecord& self = team_entry(state.self_team, turn.self_active);
    const CreatureRecord& opponent = team_entry(state.opponent_team, turn.opponent_active);

    put_literal(out, text_log_heading_open);
    put_number(out, i + 1);
    put_literal(out, log_turn_number);
    out.append(weather_name_or_normal(turn.weather));
    put_literal(out, text_log_heading_close);

    put_literal(out, text_log_self_state);
    put_field(out, self.name);
    put_literal(out, log_at);
    put_field(out, self.item);
    put_creature_state(out, self, i);

    put_literal(out, text_log_opponent_state);
    put_field(out, opponent.name);
    put_creature_state(out, opponent, i);

    const bool self_first = turn.opponent_first == 0;
    put_action_line(out, self_first, turn.first_action);
    put_action_line(out, !self_first, turn.second_action);

    // A comment of nothing but CR bytes has no line to write: an empty line would read back as a
    // comment that is empty.
    if (std::strspn(turn.comment, "\r") < strnlen(turn.comment, kActionText)) {
        put_comment_lines(out, turn.comment);
        put_char(out, '\n');
    }
}

}  // namespace

void write_text_log(const MatchState& state, std::string& out) {
    out.clear();
    const int turns = turns_to_write(state);
    out.reserve(log_room(turns));
    put_literal(out, text_log_first_line);

    put_literal(out, text_log_player_open);
    put_field(out, state.self_player_name);
    put_literal(out, text_log_self_player_close);
    for (int p = 0; p < kPicks; ++p) {
        put_own_creature_line(out, team_entry(state.self_team, state.chosen[p]));
    }
    put_literal(out, log_reserve);
    for (int k = 0; k < kTeamSize; ++k) {
        if (!is_picked(state, k)) put_own_creature_line(out, state.self_team[k]);
    }

    put_literal(out, text_log_player_open);
    put_field(out, state.opponent_player_name);
    put_literal(out, text_log_opponent_player_close);
    put_opponent_creature_line(out, team_entry(state.opponent_team, state.opponent_lead));
    for (int k = 0; k < kTeamSize; ++k) {
        if (k != state.opponent_lead) put_opponent_creature_line(out, state.opponent_team[k]);
    }

    put_char(out, '\n');
    put_comment_lines(out, state.selection_comment);
    put_char(out, '\n');

    for (int i = 0; i < turns; ++i) put_turn_block(out, state, i);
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
