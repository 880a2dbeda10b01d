// The status panel: everything on the main window that is not a control.
#pragma once

#include "program/program_record.h"

void paint_status_panel(const Program& program, Painter& painter);
// The status panel's lines as one text, separated by line feeds: the turn line, and on the turn
// screen the heading and the start-of-turn lines of both creatures in play.
void panel_text(const Program& program, char (&out)[kPanelText]);
