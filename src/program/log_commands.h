// The save and load commands of the turn and entry screens: file dialog, then the log writers or
// the reader, then a repaint. Each returns the command's result: -1 when the dialog was cancelled.
#pragma once

#include "program/program_record.h"

int export_text_log(Program& program);   // 204
int export_wiki_log(Program& program);   // 206
int export_html_log(Program& program);   // 208
int load_text_log(Program& program);     // 207
