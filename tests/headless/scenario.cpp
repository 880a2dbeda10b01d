// Helpers shared by the tests.
#include "headless/scenario.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

ScratchFolder::ScratchFolder(const std::string& base) {
    std::string pattern = base + "/battlenote-test-XXXXXX";
    // mkdtemp fills in the XXXXXX in place, so it needs the writable buffer of pattern. A test
    // cannot go on without the folder, so a failure aborts.
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    path_ = made;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    // The old working directory comes back before the folder is removed, so the process is never
    // left in a deleted directory.
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Folders a test made read-only must become writable again to be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    // Errors are ignored, as a destructor has no way to report them.
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    // Binary mode writes the bytes unchanged, with no line-end translation, so line-end checks see
    // exactly what the test gave.
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    // A file that cannot be opened reads as an empty text.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void enter_example_teams(HeadlessApp& app) {
    app.type(1000, "P");
    app.type(1001, "Q");
    // Three runs of six identifiers: 100–105 get A0..A5, 106–111 get I0..I5 and 112–117 get
    // B0..B5.
    for (int k = 0; k < 6; ++k) {
        app.type(100 + k, "A" + std::to_string(k));
        app.type(106 + k, "I" + std::to_string(k));
        app.type(112 + k, "B" + std::to_string(k));
    }
    app.type(124, "X");
    // The three picks are clicked in order 4, 0, 2, then 1303 chooses the opponent's lead 3.
    app.click(1104);
    app.click(1100);
    app.click(1102);
    app.click(1303);
}

void play_example_turns(HeadlessApp& app) {
    // Turn 1: the user acts first.
    app.type(120, "M1");
    app.type(121, "M2");
    app.choose(304, 0);
    // End of turn 1, the start of turn 2: A4 at 60% poisoned, B3 at 75% with Z.
    app.choose(302, 2);
    app.type(126, "60");
    app.type(127, "75");
    app.type(123, "Z");
    app.click(203);
    // Turn 2: rain, the opponent acts first.
    app.choose(304, 2);
    app.click(201);
    app.type(120, "M3");
    app.type(121, "M4");
    app.type(124, "Y");
}

namespace {

// The room the program reads an edit with.
int read_capacity(int id, bool entry_screen) {
    // The capacity passed to get_text, so that two windows are compared only as far as the program
    // reads them. For 124 it depends on which screen is shown.
    if (id == 126 || id == 127) return 7;
    if (id == 120 || id == 121) return kActionText;
    if (id == 124) return entry_screen ? kSelectionText : kActionText;
    return kShortText;
}

}  // namespace

std::string window_difference(HeadlessApp& a, HeadlessApp& b) {
    const auto x = a.live_controls();
    const auto y = b.live_controls();
    if (x.size() != y.size()) return "the windows have " + std::to_string(x.size()) + " and " + std::to_string(y.size()) + " controls";
    // The screen is judged from a alone; a different turn in b is reported further down.
    const bool entry = a.state().current_turn == 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const HeadlessControl& p = *x[i];
        const HeadlessControl& q = *y[i];
        const std::string which = "control " + std::to_string(i) + " (" + std::to_string(p.id) + ")";
        // Comparison stops at the first control that differs.
        if (p.kind != q.kind || p.id != q.id || p.flags != q.flags || p.x != q.x || p.y != q.y ||
            p.width != q.width || p.height != q.height)
            return which + " is another control";
        if (p.items != q.items) return which + " lists other items";
        if (p.choice != q.choice) return which + " shows another choice";
        std::string shown_p = p.text, shown_q = q.text;
        if (p.kind == ControlKind::single_line_edit || p.kind == ControlKind::multi_line_edit) {
            // One buffer serves both windows, and each read is taken up to its first null byte.
            std::vector<char> buffer(kSelectionText);
            const int capacity = read_capacity(p.id, entry);
            // A headless control's handle is its creation order plus one.
            a.toolkit().get_text(reinterpret_cast<ControlHandle>(static_cast<std::uintptr_t>(p.order + 1)), buffer.data(), capacity);
            shown_p = buffer.data();
            b.toolkit().get_text(reinterpret_cast<ControlHandle>(static_cast<std::uintptr_t>(q.order + 1)), buffer.data(), capacity);
            shown_q = buffer.data();
        }
        if (shown_p != shown_q) return which + " shows another text";
    }
    // The turns are compared only after every control has matched.
    if (a.state().current_turn != b.state().current_turn) return "another turn is on screen";
    // Converting to std::string makes this compare the texts' contents.
    if (std::string(a.program().dialog_path) != b.program().dialog_path ||
        std::string(a.program().dialog_title) != b.program().dialog_title)
        return "the dialogs' texts differ";
    return {};
}
