// The entry points every backend calls: create (build the entry screen), paint (draw the status
// panel) and command (dispatch an identifier); recovery.h gives those of the copy's timing.
#pragma once

#include <cstdint>

#include "program/program_record.h"
#include "program/recovery.h"

// Sets up a zero-filled program on a backend and its recovery copies' store; call before
// program_create.
void program_init(Program& program, Toolkit& toolkit, CopyStore& copies);

// The main window has been created: build the entry screen, pre-fill it from "player.txt", and
// offer the recovery copy of an ended program back, before the entry screen takes input.
void program_create(Program& program);

// The main window needs painting: draw the status panel.
void program_paint(Program& program, Painter& painter);

// A control reported command id; returns the message result (-1 for a cancelled dialog).
int program_command(Program& program, int id);

// The user changed the choice of list id (the program's own choices are never reported).
void program_choice(Program& program, int id);

// The keyboard's shortcuts, taken wherever the focus is in the main window: Ctrl+S, Ctrl+O and
// Ctrl+Enter (on a Mac the Command key in place of Ctrl).
enum class Shortcut : std::uint8_t { save_text_log, load_text_log, next_turn };

// The command a shortcut stands for on the screen showing: that of the button doing the same
// ("ファイルに出力", "ファイルから読み込み", "ターンを進める"); 0 where that screen has no such button.
int shortcut_command(const Program& program, Shortcut shortcut);

// The user pressed a shortcut: its command runs as if its button had been pressed; returns the
// command's result, 0 where the shortcut does nothing on the screen showing.
int program_shortcut(Program& program, Shortcut shortcut);
