// The main window's logic: start-up of the program record and the command dispatch.
#include "ui/program.h"

#include <cstring>

void program_init(Program& program, Toolkit& toolkit) {
    std::memset(&program, 0, sizeof program);
    program.toolkit = &toolkit;
}

void program_create(Program&) {}

void program_paint(Program&, Painter&) {}

int program_command(Program&, int) { return 0; }
