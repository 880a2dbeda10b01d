// Creating and destroying the controls of a screen from its table.
#include "program/control_table.h"

#include "program/ui_texts.h"

namespace {

// The caption of a row that takes it from the state it tells.
const char* told_caption(const Program& program, const ControlRow& row) {
    const MatchState& s = program.state;
    switch (row.tells) {
    case Tells::lead_mark:
        return row.index == s.opponent_lead ? text_lead : "";
    case Tells::preset_move:
        return s.preset_moves[team_index(s.turns[s.current_turn - 1].self_active)][row.index];
    default:
        return "";
    }
}

}  // namespace

void create_screen(Program& program, Screen screen) {
    for (const ControlRow& row : screen_rows(screen)) {
        const char* caption = row.caption != nullptr ? row.caption : told_caption(program, row);
        const std::uint32_t flags = kControlVisible | row.flags;
        const ControlRequest request{row.kind, flags, caption, row.x, row.y, row.width, row.height, row.id};
        program.controls[row.slot] = program.toolkit->create_control(request);
    }
}

void destroy_screen(Program& program, Screen screen) {
    for (const ControlRow& row : screen_rows(screen)) {
        program.toolkit->destroy_control(program.controls[row.slot]);
        program.controls[row.slot] = nullptr;
    }
}
