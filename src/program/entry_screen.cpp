// The team entry screen: both player names, both teams, the selection comment, the pick and
// opponent-lead buttons, and the pre-fill from "player.txt".
#include <string>

#include "model/sjis.h"
#include "program/control_table.h"
#include "program/player_file.h"
#include "program/screens.h"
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
    tk.set_text(c.self_player, values.line[0]);
    for (int k = 0; k < kTeamSize; ++k) {
        tk.set_text(c.self_name[k], values.line[player_line_name(k)]);
        tk.set_text(c.self_item[k], values.line[player_line_item(k)]);
        for (int j = 0; j < kPresetMoves; ++j)
            copy_text(program.state.preset_moves[k][j], values.line[player_line_move(k, j)]);
    }
    if (replaced) tk.show_message(text_characters_replaced, "");
}

}  // namespace

void build_entry_screen(Program& program) {
    Controls& c = program.controls;
    MatchState& s = program.state;
    const ControlRow rows[] = {
        {&c.self_player,      1000, kEditClass,   "",           55,  40,  120, 22, kSingleLineEdit},
        {&c.self_name[0],      100, kEditClass,   "",           30,  70,  100, 22, kSingleLineEdit},
        {&c.self_item[0],      106, kEditClass,   "",          150,  70,  160, 22, kSingleLineEdit},
        {&c.pick[0],          1100, kButtonClass, text_reserve,  5,  70,   20, 20, kPushButton},
        {&c.lead[0],          1300, kButtonClass, "",          485,  70,   40, 20, kPushButton},
        {&c.self_name[1],      101, kEditClass,   "",           30, 100,  100, 22, kSingleLineEdit},
        {&c.self_item[1],      107, kEditClass,   "",          150, 100,  160, 22, kSingleLineEdit},
        {&c.pick[1],          1101, kButtonClass, text_reserve,  5, 100,   20, 20, kPushButton},
        {&c.lead[1],          1301, kButtonClass, "",          485, 100,   40, 20, kPushButton},
        {&c.self_name[2],      102, kEditClass,   "",           30, 130,  100, 22, kSingleLineEdit},
        {&c.self_item[2],      108, kEditClass,   "",          150, 130,  160, 22, kSingleLineEdit},
        {&c.pick[2],          1102, kButtonClass, text_reserve,  5, 130,   20, 20, kPushButton},
        {&c.lead[2],          1302, kButtonClass, "",          485, 130,   40, 20, kPushButton},
        {&c.self_name[3],      103, kEditClass,   "",           30, 160,  100, 22, kSingleLineEdit},
        {&c.self_item[3],      109, kEditClass,   "",          150, 160,  160, 22, kSingleLineEdit},
        {&c.pick[3],          1103, kButtonClass, text_reserve,  5, 160,   20, 20, kPushButton},
        {&c.lead[3],          1303, kButtonClass, "",          485, 160,   40, 20, kPushButton},
        {&c.self_name[4],      104, kEditClass,   "",           30, 190,  100, 22, kSingleLineEdit},
        {&c.self_item[4],      110, kEditClass,   "",          150, 190,  160, 22, kSingleLineEdit},
        {&c.pick[4],          1104, kButtonClass, text_reserve,  5, 190,   20, 20, kPushButton},
        {&c.lead[4],          1304, kButtonClass, "",          485, 190,   40, 20, kPushButton},
        {&c.self_name[5],      105, kEditClass,   "",           30, 220,  100, 22, kSingleLineEdit},
        {&c.self_item[5],      111, kEditClass,   "",          150, 220,  160, 22, kSingleLineEdit},
        {&c.pick[5],          1105, kButtonClass, text_reserve,  5, 220,   20, 20, kPushButton},
        {&c.lead[5],          1305, kButtonClass, "",          485, 220,   40, 20, kPushButton},
        {&c.opponent_player,  1001, kEditClass,   "",          385,  40,  120, 22, kSingleLineEdit},
        {&c.opponent_name[0],  112, kEditClass,   "",          360,  70,  120, 22, kSingleLineEdit},
        {&c.opponent_name[1],  113, kEditClass,   "",          360, 100,  120, 22, kSingleLineEdit},
        {&c.opponent_name[2],  114, kEditClass,   "",          360, 130,  120, 22, kSingleLineEdit},
        {&c.opponent_name[3],  115, kEditClass,   "",          360, 160,  120, 22, kSingleLineEdit},
        {&c.opponent_name[4],  116, kEditClass,   "",          360, 190,  120, 22, kSingleLineEdit},
        {&c.opponent_name[5],  117, kEditClass,   "",          360, 220,  120, 22, kSingleLineEdit},
        {&c.start,             200, kButtonClass, text_start_match,     20, 400, 100, 22, kTabStopButton},
        {&c.load,              207, kButtonClass, text_load_from_file, 200, 420, 300, 40, kPushButton},
        {&c.comment,           124, kEditClass,   "",           15, 280,  600, 100, kMultiLineEdit},
    };
    create_rows(program, rows, 0, 25);  // edit 1000 and the six rows of the user's team
    program.toolkit->set_text(c.lead[0], text_lead);
    for (int& pick : s.chosen) pick = kNoPick;
    s.opponent_lead = 0;
    create_rows(program, rows, 25, 33);  // the opponent's name and team, "勝負開始"
    for (auto& flag : s.turn_committed) flag = 0;
    s.current_turn = 0;
    create_rows(program, rows, 33, 35);  // "ファイルから読み込み", the selection comment
    prefill_from_player_file(program);
}

void pick_creature(Program& program, int k) {
    int* chosen = program.state.chosen;
    Toolkit& tk = *program.toolkit;
    ControlHandle* pick = program.controls.pick;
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
        tk.set_text(pick[k], numbers[n]);
        return;
    }
    // Take k out and move each later pick up one place, renumbering its button.
    for (int i = slot; i + 1 < n; ++i) {
        chosen[i] = chosen[i + 1];
        tk.set_text(pick[chosen[i]], numbers[i]);
    }
    chosen[n - 1] = kNoPick;
    tk.set_text(pick[k], text_reserve);
}

void mark_opponent_lead(Program& program, int k) {
    MatchState& s = program.state;
    program.toolkit->set_text(program.controls.lead[s.opponent_lead], "");
    program.toolkit->set_text(program.controls.lead[k], text_lead);
    s.opponent_lead = k;
}
