// Fuzz target: any bytes as the file the user loads with "ファイルから読み込み", on the headless
// backend. The program must refuse the file with a notice or show turn 1 (with one notice when
// characters of a file in UTF-8 or UTF-16 were replaced), then move through every
// loaded turn and on to turn 50, back to turn 1, and save a text log that reads back to a match
// that writes the same bytes, staying sound at every step.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "headless/headless.h"
#include "headless/invariants.h"
#include "model/read_limit.h"
#include "platform/posix_files.h"
#include "program/text_file_encoding.h"

namespace {

std::string folder;

void remove_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

void check(const MatchState& state, const char* after) {
    if (std::string fault = match_state_fault(state); !fault.empty())
        finding("load", std::string("after ") + after + ": " + fault);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/battlenote-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::atexit(remove_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string path = "chosen.txt";
    HeadlessApp app;
    app.toolkit().memory_files[path] = std::string(reinterpret_cast<const char*>(data), size);
    app.create();
    app.answer_dialog(path);
    app.click(207);
    const MatchState& s = app.state();
    if (s.current_turn == 0) {
        if (app.toolkit().messages.size() != 1) finding("load", "a refused file gave no notice");
        return 0;
    }
    if (s.current_turn != 1) finding("load", "a loaded log does not show turn 1");
    // A notice exactly when characters were replaced on the way to code page 932.
    std::string recognised(reinterpret_cast<const char*>(data), size);
    const bool replaced = text_file_to_code_page_932(app.toolkit(), recognised, TextFileKind::text_log);
    const std::size_t notices = app.toolkit().messages.size();
    if (notices != (replaced ? 1u : 0u))
        finding("load", replaced ? "no notice of replaced characters" : "a notice without a replaced character");
    check(s, "the load");
    app.paint();
    while (s.current_turn < kTurns) {
        app.click(203);
        check(s, "a move forward");
    }
    app.paint();
    while (s.current_turn > 1) {
        app.click(205);
        check(s, "a move back");
    }
    const std::string saved = folder + "/saved.txt";
    app.answer_dialog(saved);
    app.click(204);
    if (app.toolkit().messages.size() != notices) finding("load", "the save gave a notice");
    check(s, "the save");
    std::string bytes;
    if (read_regular_file(saved.c_str(), kLargestFileRead, bytes) != FileRead::read)
        finding("load", "the save wrote no file");
    if (std::string fault = text_log_fault(bytes, &s); !fault.empty()) finding("load", "the saved log: " + fault);
    return 0;
}
