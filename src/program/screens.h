// The handlers of the main window's two screens, called from the command dispatch.
#pragma once

#include "program/program.h"

// Entry screen
void build_entry_screen(Program& program);
void pick_creature(Program& program, int row);
void mark_opponent_lead(Program& program, int row);

// Turn screen
void toggle_first_mover(Program& program);
// Labels the two action rows with the side that acted first and the other side.
void show_first_mover(Program& program, int opponent_first);
void enter_preset_move(Program& program, int move);
void mark_switch(Program& program, int row);
void mark_failure(Program& program, int row);

// Both screens
void paint_status_panel(const Program& program, Painter& painter);
// The status panel's lines as one text, separated by line feeds: the turn line, and on the turn
// screen the heading and the start-of-turn lines of both creatures in play.
void panel_text(const Program& program, char (&out)[kPanelText]);
