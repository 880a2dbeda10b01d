// What the desktop program does with its command line before any window exists: --help and
// --version, and a clear word when there is no display to open the window on.
#pragma once

// The exit status when the program should end here, having said why; -1 when it should go on
// to open its window. Needs no display and touches no toolkit.
int answer_command_line(int argc, char** argv);

// After the toolkit has taken the arguments it knows: the exit status when any is left, which
// the program does not take, -1 otherwise.
int refuse_other_arguments(int argc, char** argv);
