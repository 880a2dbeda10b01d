// The save and load commands: the file dialog, then the log writers or the reader, then a
// repaint. A save never destroys the file it replaces (the toolkit writes a new file and renames
// it over the old one), and a load that cannot succeed changes nothing.
#include "program/log_commands.h"

#include <string>

#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "program/go_to_turn.h"
#include "program/end_states.h"
#include "program/loaded_match.h"
#include "program/log_command_texts.h"
#include "program/recovery.h"
#include "program/save_path.h"
#include "program/text_file_encoding.h"
#include "program/window_title.h"
#include "program/write_failure.h"

namespace {

bool choose_file(Program& program, const FileDialogRequest& request) {
    return program.toolkit->file_dialog(request, program.dialog_path, sizeof program.dialog_path,
                                        program.dialog_title, sizeof program.dialog_title);
}

int export_log(Program& program, LogFormat format, const FileDialogRequest& request) {
    if (!choose_file(program, request)) return -1;
    // The turn on screen is stored first, so that the log holds it.
    store_turn_before_save(program);
    std::string bytes;
    write_log(format, program.state, bytes);
    // The dialog path keeps the name as the user wrote it; only the file gets the extension.
    const std::string path = save_path(program.dialog_path, request.default_extension);
    if (const WriteFailure failure = program.toolkit->write_file(path.c_str(), bytes); failure != WriteFailure::none) {
        program.toolkit->show_message(save_notice(*program.toolkit, path.c_str(), failure).c_str(), "");
    } else if (format == LogFormat::text) {
        // Only a text log loads back: the other formats leave the match unsaved.
        note_match_saved(program);
        title_names_file(program, path.c_str());
        remember_end_state(program, bytes);
    }
    program.toolkit->repaint();
    return 0;
}

}  // namespace

int export_text_log(Program& program) {
    return export_log(program, LogFormat::text,
                      {text_save_dialog_title, text_text_log_filter, "*.txt", "txt", false});
}

int export_wiki_log(Program& program) {
    return export_log(program, LogFormat::wiki,
                      {text_save_dialog_title, text_wiki_log_filter, "*.txt", "txt", false});
}

int export_html_log(Program& program) {
    return export_log(program, LogFormat::html,
                      {text_save_dialog_title, text_html_log_filter, "*.htm;*.html", "html", false});
}

int load_text_log(Program& program) {
    if (!choose_file(program, {text_load_dialog_title, text_text_log_filter, "*.txt", "txt", true})) {
        return -1;
    }
    // Whatever the user has typed and picked on the entry screen stays until the file is known
    // to hold a match.
    std::string bytes;
    if (!program.toolkit->read_file(program.dialog_path, bytes)) {
        program.toolkit->show_message(text_cannot_read_file, "");
        return 0;
    }
    // The file's own bytes, before any conversion, tell a log this program saved.
    const LogKey key = log_key(bytes);
    const bool replaced = prepare_loaded_text(*program.toolkit, bytes, TextFileKind::text_log);
    if (read_text_log(bytes, program.state) != LogReadResult::loaded) {
        program.toolkit->show_message(text_not_a_text_log, "");
        return 0;
    }
    // Build the turn screen from the loaded match, then show loaded turn 1 by moving back to it,
    // which stores nothing.
    MatchState& s = program.state;
    continue_loaded_match(program);
    recall_end_state(program, key);
    s.current_turn = -1;
    go_to_turn(program, 1);
    s.current_turn = 2;
    go_to_turn(program, 1);
    program.toolkit->repaint();
    note_match_saved(program);
    title_names_file(program, program.dialog_path);
    if (replaced) program.toolkit->show_message(text_characters_replaced, "");
    return 0;
}
