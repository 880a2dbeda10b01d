// The team entry screen: both player names, both teams, the selection comment, the pick and
// opponent-lead buttons, and the pre-fill from "player.txt".
#include "program/entry_screen.h"

#include <cstring>
#include <string>

#include "model/sjis.h"
#include "program/control_table.h"
#include "program/player_file.h"
#include "program/text_file_encoding.h"
#include "program/ui_texts.h"

namespace {

void prefill_from_player_file(Program& program) {
    std::string bytes;
    if (!program.toolkit->read_file("player.txt", bytes)) return;
    const bool replaced = prepare_loaded_text(*program.toolkit, bytes, TextFileKind::player_file);
    PlayerFileValues values;
    read_player_lines(bytes.data(), bytes.size(), values);
    Toolkit& tk = *program.toolkit;
    Controls& c = program.controls;
    tk.set_text(c[Slot::self_player], values.line[0]);
    for (int k = 0; k < kTeamSize; ++k) {
        tk.set_text(c[Slot::self_name + k], values.line[player_line_name(k)]);
        tk.set_text(c[Slot::self_item + k], values.line[player_line_item(k)]);
        for (int j = 0; j < kPresetMoves; ++j)
            copy_text(program.state.preset_moves[k][j], values.line[player_line_move(k, j)]);
        Program::PlayerRow& row = program.player_rows[k];
        copy_text(row.name, values.line[player_line_name(k)]);
        copy_text(row.item, values.line[player_line_item(k)]);
        std::memcpy(row.moves, program.state.preset_moves[k], sizeof row.moves);
    }
    if (replaced) tk.show_message(text_characters_replaced, "");
}

}  // namespace

void build_entry_screen(Program& program) {
    MatchState& s = program.state;
    // Nothing picked, the opponent's lead on the first row, no turn stored.
    for (int& pick : s.chosen) pick = kNoPick;
    s.opponent_lead = 0;
    for (auto& flag : s.turn_committed) flag = 0;
    s.current_turn = 0;
    create_screen(program, Screen::entry);
    prefill_from_player_file(program);
}

void pick_creature(Program& program, int k) {
    int* chosen = program.state.chosen;
    Toolkit& tk = *program.toolkit;
    Controls& c = program.controls;
    const char* const numbers[kPicks] = {text_pick_1, text_pick_2, text_pick_3};
    int n = 0;
    int slot = -1;
    for (int i = 0; i < kPicks; ++i) {
        if (chosen[i] >= 0 && chosen[i] < kTeamSize) ++n;
        if (chosen[i] == k) slot = i;
    }
    if (slot < 0) {
        if (n == kPicks) return;  // three are picked: a fourth is ignored
        chosen[n] = k;
        tk.set_text(c[Slot::pick + k], numbers[n]);
        return;
    }
    // Take k out and move each later pick up one place, renumbering its button.
    for (int i = slot; i + 1 < n; ++i) {
        chosen[i] = chosen[i + 1];
        tk.set_text(c[Slot::pick + chosen[i]], numbers[i]);
    }
    chosen[n - 1] = kNoPick;
    tk.set_text(c[Slot::pick + k], text_reserve);
}

void mark_opponent_lead(Program& program, int k) {
    MatchState& s = program.state;
    program.toolkit->set_text(program.controls[Slot::lead + s.opponent_lead], "");
    program.toolkit->set_text(program.controls[Slot::lead + k], text_lead);
    s.opponent_lead = k;
}
