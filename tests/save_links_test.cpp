// Saves through symbolic links, on the real file system: the log goes into the file the link
// names, the link stays a link, a replaced file keeps its permission bits, and no temporary file
// is left in any folder. A link that leads nowhere a file can be made gives the notice, with why.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "program/log_command_texts.h"

namespace {

namespace fs = std::filesystem;

// The names in a folder and its subfolders, links as links, sorted.
std::vector<std::string> names_under(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        names.push_back(entry.path().string().substr(folder.size() + 1));
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t mode_of(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

struct LinkCase {
    const char* what;
    const char* chosen;  // the name the user chooses in the dialog
    // Links made in the scratch folder, name and what it holds; "@/" at the start of what it
    // holds stands for the scratch folder itself, for links that hold a whole path.
    std::vector<std::pair<const char*, const char*>> links;
    const char* written;  // the file that gets the log; nullptr when the save must fail
    mode_t mode;          // the permission bits it must have afterwards
    const char* reason;   // why it fails, where it must
};

TEST(SaveThroughLinks, WritesTheFileTheLinkNames) {
    const mode_t fresh = 0644;  // under the umask set below
    const LinkCase cases[] = {
        {"a link beside its file", "log.txt", {{"log.txt", "kept.txt"}}, "kept.txt", 0640, nullptr},
        {"a link into another folder", "log.txt", {{"log.txt", "logs/kept.txt"}}, "logs/kept.txt",
         0640, nullptr},
        {"a link holding a whole path", "log.txt", {{"log.txt", "@/logs/kept.txt"}},
         "logs/kept.txt", 0640, nullptr},
        {"a link to a link", "log.txt",
         {{"log.txt", "logs/second.txt"}, {"logs/second.txt", "kept.txt"}}, "logs/kept.txt", 0640, nullptr},
        {"a link in a linked folder", "linked/log.txt",
         {{"linked", "logs"}, {"logs/log.txt", "kept.txt"}}, "logs/kept.txt", 0640, nullptr},
        {"a link to a file not made yet", "log.txt", {{"log.txt", "logs/new.txt"}}, "logs/new.txt",
         fresh, nullptr},
        {"a link into a folder that does not exist", "log.txt", {{"log.txt", "none/new.txt"}},
         nullptr, 0, text_write_no_folder},
        {"links in a circle", "log.txt",
         {{"log.txt", "logs/again.txt"}, {"logs/again.txt", "../log.txt"}}, nullptr, 0,
         text_write_link_loop},
    };
    const mode_t umask_before = umask(022);
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        fs::create_directory(folder.file("logs"));
        for (const char* kept : {"kept.txt", "logs/kept.txt"}) {
            folder.write(kept, "older log");
            chmod(folder.file(kept).c_str(), 0640);
        }
        std::vector<std::pair<std::string, std::string>> links;
        for (const auto& [name, target] : c.links) {
            std::string held = target;
            if (held.rfind("@/", 0) == 0) held = folder.path() + held.substr(1);
            ASSERT_EQ(symlink(held.c_str(), folder.file(name).c_str()), 0) << name;
            links.emplace_back(folder.file(name), held);
        }
        const std::vector<std::string> names_before = names_under(folder.path());

        HeadlessApp app;
        app.create();
        enter_example_teams(app);
        app.click(200);
        play_example_turns(app);
        const std::string chosen = folder.file(c.chosen);
        for (const auto& [command, format] : {std::pair{204, LogFormat::text},
                                             std::pair{206, LogFormat::wiki},
                                             std::pair{208, LogFormat::html}}) {
            SCOPED_TRACE("command " + std::to_string(command));
            app.answer_dialog(chosen);
            app.click(command);
            if (c.written != nullptr) {
                EXPECT_TRUE(app.toolkit().messages.empty());
                std::string expected;
                write_log(format, app.state(), expected);
                EXPECT_EQ(folder.read(c.written), expected);
                EXPECT_EQ(mode_of(folder.file(c.written)), c.mode);
            } else {
                ASSERT_FALSE(app.toolkit().messages.empty());
                EXPECT_EQ(app.toolkit().messages.back().text,
                          chosen + text_cannot_write_to + " " + c.reason);
            }
            // Every link still stands, holding what it held.
            for (const auto& [link, held] : links) {
                EXPECT_TRUE(fs::is_symlink(link) && fs::read_symlink(link) == held) << link;
            }
            std::vector<std::string> names_expected = names_before;
            if (c.written != nullptr && std::find(names_before.begin(), names_before.end(),
                                                  c.written) == names_before.end()) {
                names_expected.push_back(c.written);
                std::sort(names_expected.begin(), names_expected.end());
            }
            EXPECT_EQ(names_under(folder.path()), names_expected);
        }
    }
    umask(umask_before);
}

}  // namespace
