// The toolkit seam: every operation the program needs from a window system and its file system.
// Texts cross it as code page 932 bytes; a backend converts at its own edge. Paths are the
// backend's native bytes (never code page 932) and the program only hands them back.
//
// Backends: win32/ (Windows), qt/ (Qt 6 Widgets), web/ (a page in a browser), tests/headless
// (records everything).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "logs/text_encoding.h"

// The kinds of control the program makes; each backend makes them of its own widgets.
enum class ControlKind : std::uint8_t { single_line_edit, multi_line_edit, push_button, drop_down_list };

// A backend's own handle of a control; nullptr stands for none, and every operation on it does
// nothing (a control whose creation failed).
using ControlHandle = void*;

// What a control is besides its kind.
inline constexpr std::uint32_t kControlTabStop = 1u << 0;  // on the Tab round, in creation order
inline constexpr std::uint32_t kControlVisible = 1u << 1;  // shown
// An edit for a number: the system is asked for digits (a number keypad, the input method
// off), but the edit still takes whatever the user types.
inline constexpr std::uint32_t kControlDigits = 1u << 2;

struct ControlRequest {
    ControlKind kind;
    std::uint32_t flags;     // kControlTabStop, kControlVisible, kControlDigits
    const char* caption;     // code page 932
    int x, y, width, height; // client pixels of the main window
    int id;                  // the command identifier it reports
};

struct FileDialogRequest {
    const char* title;               // code page 932, e.g. "保存"
    const char* filter_description;  // code page 932, e.g. "txt形式ログ(*.txt)"
    const char* filter_patterns;     // the files the entry lists, e.g. "*.htm;*.html"
    // e.g. "txt": a load dialog may add it to a typed name to find the file; a save dialog
    // returns the name as typed, and the program adds it to the file it writes.
    const char* default_extension;
    bool must_exist;                 // loading: only an existing file may be chosen
};

// Why a file could not be written, whatever the system (write_failure.h gives the words).
enum class WriteFailure {
    none,            // written
    not_permitted,   // the user may not write it there, or the file is read-only
    read_only_disk,  // the disk or file system takes no writing at all
    disk_full,       // no room left, or the user's share of it is used up
    too_large,       // larger than a file may be there
    no_folder,       // its folder does not exist
    folder,          // a folder has the name
    not_a_file,      // something other than a file has the name
    name_too_long,
    bad_name,        // a character the file system takes in no name
    link_loop,       // symbolic links that lead round in a circle
    in_use,          // another program holds the file
    device_error,    // the disk failed while it was written
    other,
};

// Size of the program-wide path and file title texts the dialogs share (native bytes; room
// for 2048 characters of any script).
inline constexpr int kDialogTextBytes = 2048 * 3;

class Painter {
public:
    // A rectangle with a black outline and white fill, right and bottom exclusive.
    virtual void rectangle(int left, int top, int right, int bottom) = 0;
    // length bytes of code page 932 text with its top-left corner at (x, y).
    virtual void text(int x, int y, const char* text, int length) = 0;

protected:
    ~Painter() = default;
};

class Toolkit {
public:
    // Creates a child control of the main window; returns nullptr when it fails.
    virtual ControlHandle create_control(const ControlRequest& request) = 0;
    virtual void destroy_control(ControlHandle control) = 0;
    virtual void set_text(ControlHandle control, const char* text) = 0;
    // At most capacity - 1 bytes and a terminating zero, never half a character.
    virtual void get_text(ControlHandle control, char* out, int capacity) = 0;
    virtual void set_focus(ControlHandle control) = 0;
    // Selects the range [start, end) of an edit, in bytes of its code page 932 text.
    virtual void select_range(ControlHandle control, int start, int end) = 0;
    virtual void add_item(ControlHandle combobox, const char* text) = 0;
    virtual void choose_item(ControlHandle combobox, int index) = 0;
    // The chosen position, -1 when nothing is chosen.
    virtual int read_choice(ControlHandle combobox) = 0;
    // The whole client area is painted again later, without erasing the background.
    virtual void repaint() = 0;
    // A modal notice with an OK button, owned by the main window.
    virtual void show_message(const char* text, const char* caption) = 0;
    // Shows the file dialog. path holds the initial file name on entry and the chosen path on
    // return; title receives the chosen file's name. Returns false when cancelled or failed.
    virtual bool file_dialog(const FileDialogRequest& request, char* path, int path_capacity,
                             char* title, int title_capacity) = 0;
    // Reads a whole file; false when it cannot be opened or read.
    virtual bool read_file(const char* path, std::string& bytes) = 0;
    // Replaces a file with bytes as a whole: either the new file stands complete or the old
    // one keeps its bytes, and nothing else is left behind. Says why it could not be written.
    virtual WriteFailure write_file(const char* path, const std::string& bytes) = 0;
    // Names a control for assistive technology (screen readers, braille displays): what it
    // is for, in code page 932. Changes nothing that shows or that the program reads back.
    virtual void set_accessible_name(ControlHandle control, const char* name) = 0;
    // The main window's title (the page's document title): before and after in code page 932,
    // and between them file_name, the last part of a path in the backend's native bytes.
    virtual void set_window_title(const char* before, const char* file_name, const char* after) = 0;
    // Describes the main window for assistive technology: the status panel's lines, in code
    // page 932, separated by line feeds.
    virtual void set_window_description(const char* text) = 0;
    // Converts text in encoding from (without its byte-order mark) to code page 932 into out,
    // with the system's own converter. Each character code page 932 cannot hold, and each byte
    // sequence that is no character of from, becomes the full-width "？" (81 48).
    // Returns whether any did.
    virtual bool to_code_page_932(TextEncoding from, std::string_view text, std::string& out) = 0;

    // About one second later the backend calls program_keep_copy, once; while that call is
    // pending, this does nothing.
    virtual void start_copy_timer() = 0;
    // A modal question with Yes and No buttons, owned by the main window; true for Yes.
    virtual bool ask_yes_no(const char* text, const char* caption) = 0;

protected:
    ~Toolkit() = default;
};
