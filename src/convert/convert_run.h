// The converter's work for one command line, callable in-process: the program's main and the
// tools that drive the converter many times in one process share it.
#pragma once

#include <cstdio>

// Reads each input of the command line and writes its output, reporting usage errors and refused
// inputs on err and the help text on out. Returns the exit status of battlenote-convert.
// Several logs into a folder are converted by several workers at once; whatever their number,
// the outputs, the messages (in the inputs' order), the index and the status are the same.
int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err);

// The same with workers workers at most (0: as many as the processors allow, up to four).
int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err, unsigned workers);
