// The life of the recovery copy: offered back at start, kept about a second after a change and
// at once when the window closes, removed once nothing is unsaved.
#pragma once

#include "program/program_record.h"

// At start, once the entry screen stands: offers the newest copy of an ended program back and
// restores it on Yes, moves it aside on No; refuses a damaged one with a notice.
void offer_recovery_copy(Program& program);

// Whether the match or screen differs from what the last text log save or load left (false
// while the program starts).
bool anything_unsaved(Program& program);

// After a change: once the title names a file, it tells whether anything is unsaved.
void title_follows_change(Program& program);

// A text log now holds the match as the program shows it (saved or just loaded): nothing is
// unsaved, and the copy goes.
void note_match_saved(Program& program);

// A control's contents changed (typing, a choice): the recovery copy follows about a second later.
void program_changed(Program& program);

// The copy timer fired, the window closes or the page is being hidden: writes the recovery copy
// now when anything is unsaved, removes it when nothing is, and does nothing when it is current.
void program_keep_copy(Program& program);
