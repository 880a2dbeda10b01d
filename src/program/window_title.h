// The main window's title: the program's name alone until a text log is saved or loaded, then
// "name.txt - " before it, and "*" before that while anything is unsaved.
#pragma once

#include "program/program_record.h"

// A text log at path now holds the match: the title names its file, nothing unsaved.
void title_names_file(Program& program, const char* path);

// After a change: once a file is named, the title tells whether anything is unsaved.
void title_follows_change(Program& program);

// Whether anything is unsaved, as the recovery copy tells it, is known: the title shows it.
void title_shows_unsaved(Program& program, bool unsaved);
