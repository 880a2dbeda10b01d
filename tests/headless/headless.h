// The headless backend: runs the real program without a window system. It records every
// control, the focus and caret, every painted text, message and file dialog, and lets a test act
// as the user: type, choose, click, press Tab, answer a file dialog, close the window.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "headless/memory_copy_store.h"
#include "platform/posix_copy_store.h"
#include "program/program.h"
#include "program/ui_texts.h"

struct HeadlessControl {
    ControlKind kind = ControlKind::single_line_edit;
    std::string text;  // caption or contents, code page 932
    std::uint32_t flags = 0;  // kControlTabStop, kControlVisible
    int x = 0, y = 0, width = 0, height = 0;
    int id = 0;
    int order = 0;     // creation order, from 0
    bool live = true;
    std::vector<std::string> items;  // combobox list
    int choice = -1;
    int selection_start = 0, selection_end = 0;
    std::string accessible_name;  // code page 932
};

struct PaintedText {
    int x, y;
    std::string text;
};

struct PaintedRectangle {
    int left, top, right, bottom;
};

struct ShownMessage {
    std::string text, caption;
};

struct ShownDialog {
    std::string title, filter_description, filter_patterns, default_extension;
    bool must_exist;
    std::string initial_path;
    bool answered;  // confirmed with a path
};

class HeadlessToolkit final : public Toolkit {
public:
    // The seam's operations.
#include "program/toolkit_overrides.inc"

    HeadlessControl* control(ControlHandle handle);

    std::vector<HeadlessControl> controls;  // every control ever created, in creation order
    int focus = -1;                         // index into controls
    int repaints = 0;
    // Code page 932 but for a file name (the test's own bytes); as the window was made at first.
    std::string window_title = text_window_title;
    std::string window_description;  // code page 932, lines separated by line feeds
    int description_changes = 0;
    std::vector<ShownMessage> messages;
    std::vector<ShownDialog> dialogs;
    std::deque<std::string> dialog_answers;  // a path, or "" for a cancel
    // Files given in memory, by path; reading finds them before the file system, so a test can
    // hand the program a "player.txt" without writing one.
    std::map<std::string, std::string> memory_files;

    bool copy_timer_pending = false;
    std::vector<ShownMessage> questions;
    std::deque<bool> question_answers;  // No when none is left
    std::function<void()> while_asking;  // runs while a question waits for its answer
};

// A program on the headless backend, with the user's actions.
class HeadlessApp {
public:
    HeadlessApp();
    HeadlessApp(const HeadlessApp&) = delete;
    HeadlessApp& operator=(const HeadlessApp&) = delete;
    ~HeadlessApp();

    // Creates the main window: builds the entry screen and reads "player.txt" from the working
    // directory.
    void create();

    // The recovery copies are kept in memory, in a place of this program's own unless the test
    // names another place or a folder (as on Linux) before create().
    void keep_copies_in(MemoryCopyPlace& place);
    void keep_copies_in_folder(const std::string& folder);
    MemoryCopyPlace& copy_place() { return memory_copies_.place(); }
    // This program's copy in its memory place, or null.
    const std::string* own_copy() const { return memory_copies_.own_copy(); }

    Program& program() { return *program_; }
    MatchState& state() { return program_->state; }
    HeadlessToolkit& toolkit() { return toolkit_; }

    // The live control with identifier id (the nth of them for the two 201 buttons), or null.
    const HeadlessControl* find(int id, int nth = 0) const;
    const HeadlessControl& get(int id, int nth = 0) const;  // aborts the test when missing
    std::string text(int id, int nth = 0) const { return get(id, nth).text; }
    std::vector<const HeadlessControl*> live_controls() const;

    // The user's actions. Typing replaces the edit's contents (code page 932 bytes) and, like
    // an edit's change notification, reaches the command dispatch; choosing an item reaches it
    // as the user's choice.
    void type(int id, const std::string& text);
    void choose(int id, int index);
    int click(int id, int nth = 0);
    int command(int id);  // a command with no control behind it
    void press_tab(bool backwards = false);
    int focused_id() const;
    // Closing keeps the recovery copy at once (or removes it) and gives up the program's slot.
    void close();
    bool closed() const { return closed_; }
    // The program's process ends without a word, as a killed one does: its copy stays as last
    // written and its slot is free; its controls stay for the test to read.
    void crash();
    // About a second has passed: the copy timer fires if it was started.
    void fire_copy_timer();

    // Answers for the next file dialogs, in order.
    void answer_dialog(const std::string& path) { toolkit_.dialog_answers.push_back(path); }
    void cancel_dialog() { toolkit_.dialog_answers.push_back(std::string()); }

    // Paints the window as the window system would and returns the painted texts.
    std::vector<PaintedText> paint();
    std::vector<PaintedRectangle> last_rectangles;

private:
    std::unique_ptr<Program> program_;
    HeadlessToolkit toolkit_;
    MemoryCopyPlace private_place_;
    MemoryCopyStore memory_copies_{private_place_};
    PosixCopyStore folder_copies_;
    bool closed_ = false;
};

// Text conversions for tests: UTF-8 source text to code page 932 and back.
std::string sjis(const std::string& utf8);
std::string utf8(const std::string& cp932);
