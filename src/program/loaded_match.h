// A loaded text log made ready to be continued: what the log does not hold is taken from what
// the program knows, so that the next turn and the move buttons start right.
#pragma once

#include "program/program_record.h"

// Right after the log is read into the match, before the turn screen is built: the picks and
// the opponent's lead as the log lists them; own team entry k takes the preset moves of the
// "player.txt" row with its name and item, else of the first row with its name, else none; and
// the turn after the last one read starts as that turn started.
void continue_loaded_match(Program& program);
