// The status panel: everything on the main window that is not a control, painted behind them.
// On the turn screen it shows the start-of-turn state of both creatures in play.
#include "program/status_panel.h"

#include <cstring>

#include "model/format.h"
#include "model/names.h"
#include "program/ui_texts.h"

namespace {

// A fixed text at a client position, for the panel texts that do not change with the match state.
struct Label {
    const char* text;
    int x, y;
};

// The length comes from strlen, so every text passed here must end in a NUL. The painter receives
// the count of code page 932 bytes, not of characters.
void draw(Painter& painter, int x, int y, const char* text) {
    painter.text(x, y, text, static_cast<int>(std::strlen(text)));
}

void draw_labels(Painter& painter, const Label* labels, int count) {
    for (int i = 0; i < count; ++i) draw(painter, labels[i].x, labels[i].y, labels[i].text);
}

// The start-of-turn lines of the creatures in play on the turn screen.
void self_state_line(const MatchState& s, char (&line)[kShortText]) {
    // Turn t reads turns[t - 1] and the creature's entries at t - 1, so turn 1 shows index 0. Both
    // callers check that the turn is from 1 to kTurns before calling.
    const int t = s.current_turn;
    const CreatureRecord& own = s.self_team[team_index(s.turns[t - 1].self_active)];
    format_256(line, text_self_state_line, own.name, own.item, own.hp_percent[t - 1],
               status_name(own.status[t - 1]), own.other_status[t - 1]);
}

void opponent_state_line(const MatchState& s, char (&line)[kShortText]) {
    const int t = s.current_turn;
    const CreatureRecord& theirs = s.opponent_team[team_index(s.turns[t - 1].opponent_active)];
    format_256(line, text_opponent_state_line, theirs.name, theirs.hp_percent[t - 1],
               status_name(theirs.status[t - 1]), theirs.other_status[t - 1]);
}

}  // namespace

void paint_status_panel(const Program& program, Painter& painter) {
    const MatchState& s = program.state;
    painter.rectangle(-1, -1, 801, 701);
    char line[kShortText];
    // The turn line is drawn on every screen, including for a turn outside the valid range.
    format_256(line, text_turn_line, s.current_turn);
    draw(painter, 10, 10, line);

    if (s.current_turn == 0) {
        // Each "at" label sits at x 134, between a name edit ending at x 130 and the item edit
        // starting at x 150, on the y of team rows 0 to 5, from 70 to 220.
        const Label labels[] = {
            {text_self, 20, 40},      {text_opponent, 350, 40}, {text_at, 134, 70},
            {text_at, 134, 100},      {text_at, 134, 130},      {text_at, 134, 160},
            {text_at, 134, 190},      {text_at, 134, 220},      {text_selection_comment_label, 10, 250},
        };
        draw_labels(painter, labels, sizeof labels / sizeof labels[0]);
        return;
    }
    // For a turn below 1 or above kTurns, only the turn line is shown. This guard keeps the t - 1
    // indexing in range.
    if (s.current_turn < 1 || s.current_turn > kTurns) return;

    draw(painter, 20, 40, text_before_actions);
    draw(painter, 30, 60, text_weather_label);
    self_state_line(s, line);
    draw(painter, 30, 85, line);
    opponent_state_line(s, line);
    draw(painter, 30, 105, line);

    // Labels at y 240 and 310 line up with the self and opponent value rows of the turn screen.
    // Their x values of 280, 400 and 680 put them just left of the status lists at 335, the other
    // status edits at 510 and the HP edits at 710.
    const Label labels[] = {
        {text_actions_label, 20, 140},
        {text_first_mover_label, 30, 160},
        {text_second_mover_label, 30, 185},
        {text_after_actions, 20, 220},
        {text_self_label, 30, 240},
        {text_opponent_label, 30, 310},
        {text_comment_label, 50, 350},
        {text_status_label, 280, 240},
        {text_status_label, 280, 310},
        {text_other_status_label, 400, 240},
        {text_other_status_label, 400, 310},
        {text_hp_label, 680, 240},
        {text_hp_label, 680, 310},
    };
    draw_labels(painter, labels, sizeof labels / sizeof labels[0]);
}

void panel_text(const Program& program, char (&out)[kPanelText]) {
    const MatchState& s = program.state;
    char turn_line[kShortText];
    format_256(turn_line, text_turn_line, s.current_turn);
    // This applies the same rule as painting. The entry screen and any out-of-range turn give the
    // turn line alone, with no trailing line feed.
    if (s.current_turn < 1 || s.current_turn > kTurns) {
        format_1024(out, "%s", turn_line);
        return;
    }
    char own[kShortText];
    char theirs[kShortText];
    self_state_line(s, own);
    opponent_state_line(s, theirs);
    format_1024(out, "%s\n%s\n%s\n%s", turn_line, text_before_actions, own, theirs);
}
