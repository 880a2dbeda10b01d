// Helpers shared by the tests.
#include "headless/scenario.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

ScratchFolder::ScratchFolder(const std::string& base) {
    std::string pattern = base + "/battlenote-test-XXXXXX";
    const char* made = mkdtemp(pattern.data());
    if (!made) std::abort();
    path_ = made;
    previous_ = std::filesystem::current_path().string();
    std::filesystem::current_path(path_);
}

ScratchFolder::~ScratchFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    // Folders a test made read-only must become writable again to be removed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void ScratchFolder::write(const std::string& name, const std::string& bytes) const {
    std::ofstream out(file(name), std::ios::binary);
    out << bytes;
}

std::string ScratchFolder::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void enter_example_teams(HeadlessApp& app) {
    app.type(1000, "P");
    app.type(1001, "Q");
    for (int k = 0; k < 6; ++k) {
        app.type(100 + k, "A" + std::to_string(k));
        app.type(106 + k, "I" + std::to_string(k));
        app.type(112 + k, "B" + std::to_string(k));
    }
    app.type(124, "X");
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
