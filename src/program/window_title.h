// The main window's title: the program's name alone until a text log is saved or loaded, then
// "name.txt - " before it, and "*" before that while anything is unsaved.
#pragma once

#include "program/program_record.h"

// A text log at path now holds the match: the title names its file, nothing unsaved.
void title_names_file(Program& program, const char* path);

// Whether anything is unsaved, as the recovery copy tells it (title_follows_change,
// recovery.h), is known: the title shows it.
void title_shows_unsaved(Program& program, bool unsaved);
