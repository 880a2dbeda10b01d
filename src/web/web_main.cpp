// The page's program: the one program record and the entry points the page's script calls.
// The script calls web_start once the module is ready, web_paint when a frame needs the status
// panel, web_command for each button click and web_shortcut for each shortcut key; a command
// may wait for a dialog of the page, so the script calls it asynchronously and starts no other
// command until it has ended.
#include <emscripten/emscripten.h>

#include <cstring>

#include "program/command_ids.h"
#include "program/program.h"
#include "program/ui_texts.h"
#include "web/web_backend.h"
#include "web/web_copy_store.h"

namespace {

WebToolkit toolkit;
WebCopyStore copies;
Program program;

}  // namespace

// The numbers the page needs from the program, so that it never keeps copies of them: the kinds
// of control it is asked to make and the load command a launched file goes to.
EM_JS(void, web_tell_numbers, (int line_edit, int multi_line_edit, int push_button,
                               int drop_down_list, int load_command, int save_text_log,
                               int load_text_log, int next_turn), {
    battlenotePage.takeNumbers({
        kinds: { lineEdit: line_edit, multiLineEdit: multi_line_edit, pushButton: push_button,
                 dropDownList: drop_down_list },
        loadCommand: load_command,
        shortcuts: { saveTextLog: save_text_log, loadTextLog: load_text_log, nextTurn: next_turn },
    });
});

EM_JS(void, web_set_title, (const char* text, int length), {
    battlenotePage.setTitle(HEAPU8.slice(text, text + length));
});

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_start() {
    web_tell_numbers(static_cast<int>(ControlKind::single_line_edit),
                     static_cast<int>(ControlKind::multi_line_edit),
                     static_cast<int>(ControlKind::push_button),
                     static_cast<int>(ControlKind::drop_down_list), kLoadButton,
                     static_cast<int>(Shortcut::save_text_log), static_cast<int>(Shortcut::load_text_log),
                     static_cast<int>(Shortcut::next_turn));
    web_set_title(text_window_title, static_cast<int>(std::strlen(text_window_title)));
    program_init(program, toolkit, copies);
    program_create(program);
    toolkit.repaint();
}

EMSCRIPTEN_KEEPALIVE void web_paint() {
    WebPainter painter;
    program_paint(program, painter);
}

EMSCRIPTEN_KEEPALIVE int web_command(int id) { return program_command(program, id); }

// The user pressed one of the program's shortcuts (a Shortcut, by its number).
EMSCRIPTEN_KEEPALIVE int web_shortcut(int shortcut) {
    return program_shortcut(program, static_cast<Shortcut>(shortcut));
}

// The user chose an item of list id.
EMSCRIPTEN_KEEPALIVE void web_choice(int id) { program_choice(program, id); }

// The copy timer fired or the page is being hidden.
EMSCRIPTEN_KEEPALIVE void web_keep_copy() { program_keep_copy(program); }

}  // extern "C"
