// Creating and destroying the controls of a screen from its table.
#include "program/control_table.h"

void create_rows(Program& program, const ControlRow* rows, int first, int last) {
    for (int i = first; i < last; ++i) {
        const ControlRow& r = rows[i];
        const ControlSpec request{r.class_name, r.caption, r.style, r.x, r.y, r.width, r.height, r.id};
        *r.slot = program.toolkit->create_control(request);
    }
}

void destroy_control(Program& program, ControlHandle& slot) {
    program.toolkit->destroy_control(slot);
    slot = nullptr;
}
