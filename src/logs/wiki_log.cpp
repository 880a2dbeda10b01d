// The wiki log writer: both teams as list items and every turn as rows of one table.
#include "logs/log_output.h"
#include "logs/log_texts.h"
#include "logs/log_writers.h"
#include "model/names.h"

namespace {

void put_own_creature(std::string& out, const CreatureRecord& creature) {
    put_field(out, creature.name);
    put_literal(out, log_at);
    put_field(out, creature.item);
}

void put_own_list_item(std::string& out, const CreatureRecord& creature) {
    put_literal(out, wiki_list_item);
    put_own_creature(out, creature);
    put_char(out, '\n');
}

void put_opponent_list_item(std::string& out, const CreatureRecord& creature) {
    put_literal(out, wiki_list_item);
    put_field(out, creature.name);
    put_char(out, '\n');
}

// " HP％ status other" for the creature's entry of turn index i.
void put_creature_state(std::string& out, const CreatureRecord& creature, int i) {
    put_char(out, ' ');
    put_number(out, creature.hp_percent[i]);
    put_literal(out, log_percent);
    put_char(out, ' ');
    out.append(status_name_or_normal(creature.status[i]));
    put_char(out, ' ');
    put_field(out, creature.other_status[i]);
}

void put_turn_rows(std::string& out, const MatchState& state, int i) {
    const TurnRecord& turn = state.turns[i];
    const CreatureRecord& self = team_entry(state.self_team, turn.self_active);
    const CreatureRecord& opponent = team_entry(state.opponent_team, turn.opponent_active);

    put_literal(out, wiki_state_row_open);
    put_own_creature(out, self);
    put_literal(out, wiki_name_close);
    put_creature_state(out, self, i);
    put_literal(out, wiki_state_middle);
    put_field(out, opponent.name);
    put_literal(out, wiki_name_close);
    put_creature_state(out, opponent, i);
    put_literal(out, wiki_row_close);

    put_literal(out, wiki_cell);
    put_number(out, i + 1);
    put_literal(out, log_turn_number);
    out.append(weather_name_or_normal(turn.weather));
    put_literal(out, wiki_turn_cell_close);

    // The side that acted first takes the row with the turn cell; the other row joins it.
    const bool self_first = turn.opponent_first == 0;
    if (self_first) {
        put_literal(out, wiki_self_first);
        put_own_creature(out, self);
    } else {
        put_literal(out, wiki_opponent_first);
        put_field(out, opponent.name);
    }
    put_literal(out, wiki_cell);
    put_field(out, turn.first_action);
    put_literal(out, wiki_row_close);

    if (self_first) {
        put_literal(out, wiki_opponent_second);
        put_field(out, opponent.name);
    } else {
        put_literal(out, wiki_self_second);
        put_own_creature(out, self);
    }
    put_literal(out, wiki_cell);
    put_field(out, turn.second_action);
    put_literal(out, wiki_row_close);

    if (turn.comment[0] != '\0') {
        put_literal(out, wiki_comment_row_open);
        for_each_piece_between_breaks(
            turn.comment, strnlen(turn.comment, kActionText),
            [&](const char* text, std::size_t length) { put(out, text, length); },
            [&] { put_literal(out, wiki_line_break); });
        put_literal(out, wiki_row_close);
    }
}

}  // namespace

void write_wiki_log(const MatchState& state, std::string& out) {
    out.clear();
    const int turns = turns_to_write(state);
    out.reserve(log_room(turns));

    put_literal(out, wiki_self_player_open);
    put_field(out, state.self_player_name);
    put_literal(out, wiki_self_player_close);
    for (int p = 0; p < kPicks; ++p) {
        put_own_list_item(out, team_entry(state.self_team, state.chosen[p]));
    }
    put_literal(out, log_reserve);
    for (int k = 0; k < kTeamSize; ++k) {
        if (!is_picked(state, k)) put_own_list_item(out, state.self_team[k]);
    }

    put_literal(out, wiki_opponent_player_open);
    put_field(out, state.opponent_player_name);
    put_literal(out, wiki_opponent_player_close);
    put_opponent_list_item(out, team_entry(state.opponent_team, state.opponent_lead));
    for (int k = 0; k < kTeamSize; ++k) {
        if (k != state.opponent_lead) put_opponent_list_item(out, state.opponent_team[k]);
    }

    // The selection comment keeps plain line breaks: only its CR bytes are dropped.
    put_char(out, '\n');
    for_each_piece_without_cr(state.selection_comment,
                              strnlen(state.selection_comment, kSelectionText),
                              [&](const char* text, std::size_t length) { put(out, text, length); });
    put_char(out, '\n');

    for (int i = 0; i < turns; ++i) put_turn_rows(out, state, i);
}
