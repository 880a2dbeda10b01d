// The main window's title, following the file a text log was last saved to or loaded from.
#include "program/window_title.h"

#include <cstring>

#include "program/ui_texts.h"

namespace {

constexpr char unsaved_mark[] = "*";
constexpr char name_separator[] = " - ";

void show_title(Program& program) {
    Program::Title& t = program.title;
    char after[sizeof name_separator + sizeof text_window_title];
    std::strcpy(after, name_separator);
    std::strcat(after, text_window_title);
    program.toolkit->set_window_title(t.unsaved ? unsaved_mark : "", t.file_name, after);
}

}  // namespace

void title_names_file(Program& program, const char* path) {
    // The file name is what follows the last "/" or "\", as the saves read it.
    const char* name = path;
    for (const char* p = path; *p != '\0'; ++p) {
        if (*p == '/' || *p == '\\') name = p + 1;
    }
    const std::size_t length = std::strlen(name);
    if (length == 0 || length >= sizeof program.title.file_name) return;
    std::memcpy(program.title.file_name, name, length + 1);
    program.title.unsaved = false;
    show_title(program);
}

void title_shows_unsaved(Program& program, bool unsaved) {
    if (program.title.file_name[0] == '\0' || program.title.unsaved == unsaved) return;
    program.title.unsaved = unsaved;
    show_title(program);
}
