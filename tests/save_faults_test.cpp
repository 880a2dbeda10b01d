// Saves that cannot be written, on the real file system: into a folder that does not exist, over
// a read-only file, into a read-only folder, onto a full file system and past a file-size limit. Each must give the
// notice that names the file and why, keep an existing file byte for byte and leave no temporary
// file behind. The full file
// system, and the read-only folder of root (who may write into any folder whatever its
// permissions), are small memory file systems mounted for the test; without root, the full one
// is skipped.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "platform/posix_files.h"
#include "program/log_command_texts.h"

namespace {

namespace fs = std::filesystem;

// Every file of a folder with its bytes.
std::map<std::string, std::string> contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The files of a folder by name and size, for a message.
std::string listing(const std::map<std::string, std::string>& files) {
    std::string out;
    for (const auto& [name, bytes] : files) out += "\n    " + name + " (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

// The notice of a failed save of path (plain ASCII here) for the reason given.
std::string notice(const std::string& path, const char* reason) {
    return path + text_cannot_write_to + " " + reason;
}

::testing::AssertionResult same_files(const std::map<std::string, std::string>& before,
                                      const std::map<std::string, std::string>& after) {
    if (before == after) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the folder held" << listing(before) << "\n  and now holds"
                                         << listing(after);
}

// A memory file system mounted on a folder while the object lives. The test process first gets
// mount points of its own, where the system allows it, so that not even a crash of the test
// leaves the mount behind.
class MemoryFileSystem {
public:
    MemoryFileSystem(const MemoryFileSystem&) = delete;
    MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;
    MemoryFileSystem() = default;
    ~MemoryFileSystem() {
        if (!folder_.empty()) umount2(folder_.c_str(), MNT_DETACH);
    }

    // Mounts kib KiB on folder, which it creates; on failure says why in reason.
    bool mount_on(const std::string& folder, int kib, std::string& reason) {
        if (geteuid() != 0) {
            reason = "mounting a memory file system needs root";
            return false;
        }
        static const bool own_mounts =
            unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        (void)own_mounts;
        fs::create_directory(folder);
        const std::string options = "size=" + std::to_string(kib) + "k,mode=0755";
        if (mount("battlenote-test", folder.c_str(), "tmpfs", 0, options.c_str()) != 0) {
            reason = std::string("cannot mount a memory file system: ") + std::strerror(errno);
            return false;
        }
        folder_ = folder;
        return true;
    }

    bool make_read_only() {
        return mount(nullptr, folder_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string folder_;
};

class SaveFault : public ::testing::Test {
protected:
    ScratchFolder folder;
    MemoryFileSystem memory;  // unmounted before the folder is removed
    HeadlessApp app;

    void SetUp() override {
        app.create();
        enter_example_teams(app);
        app.click(200);
        play_example_turns(app);
    }

    // Saving to path in each format gives the notice and leaves every file of watched as it was.
    void expect_refused(const std::string& path, const std::string& watched, const char* reason) {
        const auto before = contents(watched);
        for (int command : {204, 206, 208}) {
            SCOPED_TRACE("command " + std::to_string(command) + ", " + path);
            const std::size_t notices = app.toolkit().messages.size();
            app.answer_dialog(path);
            EXPECT_EQ(app.click(command), 0);
            ASSERT_EQ(app.toolkit().messages.size(), notices + 1);
            EXPECT_EQ(app.toolkit().messages.back().text, notice(path, reason));
            EXPECT_TRUE(same_files(before, contents(watched)));
        }
    }
};

TEST_F(SaveFault, IntoAFolderThatDoesNotExist) {
    folder.write("kept.txt", "older log");
    expect_refused(folder.file("no-such-folder/log.txt"), folder.path(), text_write_no_folder);
    expect_refused(folder.file("kept.txt/log.txt"), folder.path(), text_write_no_folder);
}

TEST_F(SaveFault, OverAReadOnlyFile) {
    folder.write("kept.txt", "older log");
    chmod(folder.file("kept.txt").c_str(), 0444);
    expect_refused(folder.file("kept.txt"), folder.path(), text_write_not_permitted);
}

TEST_F(SaveFault, IntoAReadOnlyFolder) {
    const std::string shut = folder.file("read-only");
    if (geteuid() == 0) {
        std::string reason;
        if (!memory.mount_on(shut, 64, reason)) GTEST_SKIP() << reason;
        folder.write("read-only/kept.txt", "older log");
        ASSERT_TRUE(memory.make_read_only());
        expect_refused(shut + "/kept.txt", shut, text_write_read_only_disk);
        expect_refused(shut + "/new.txt", shut, text_write_read_only_disk);
    } else {
        // A file the user may write is written in place there (see SaveInPlace).
        fs::create_directory(shut);
        chmod(shut.c_str(), 0555);
        expect_refused(shut + "/new.txt", shut, text_write_not_permitted);
    }
}

TEST_F(SaveFault, OntoAFullFileSystem) {
    const std::string full = folder.file("full");
    std::string reason;
    if (!memory.mount_on(full, 64, reason)) GTEST_SKIP() << reason;
    folder.write("full/kept.txt", "older log");
    {
        // Fill every block that is left.
        std::ofstream filler(full + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    ASSERT_GT(fs::file_size(full + "/filler"), 0u);
    expect_refused(full + "/kept.txt", full, text_write_disk_full);
    expect_refused(full + "/new.txt", full, text_write_disk_full);
}

// Under a file-size limit (ulimit -f) a save too large for it is refused like any other, and the
// program keeps running with its match: run in a child process, which the limit would otherwise
// end with SIGXFSZ.
TEST_F(SaveFault, PastTheFileSizeLimit) {
    folder.write("kept.txt", "older log");
    const auto before = contents(folder.path());
    const std::string kept = folder.file("kept.txt");
    const std::string fresh = folder.file("new.html");
    EXPECT_EXIT(
        {
            keep_running_past_file_size_limit();
            // Room for the old file, not for any log.
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = 100;
            setrlimit(RLIMIT_FSIZE, &limit);
            int refused = 0;
            for (int command : {204, 206, 208}) {
                for (const std::string& path : {kept, fresh}) {
                    const std::size_t notices = app.toolkit().messages.size();
                    app.answer_dialog(path);
                    app.click(command);
                    if (app.toolkit().messages.size() == notices + 1 &&
                        app.toolkit().messages.back().text == notice(path, text_write_too_large)) {
                        ++refused;
                    }
                }
            }
            std::exit(refused == 6 && app.state().current_turn == 2 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(same_files(before, contents(folder.path())));
}

// Replacing a file keeps its owner and group, where the saver may give them: root's save of
// another user's log leaves it that user's, who can then still write it.
TEST_F(SaveFault, AReplacedFileKeepsItsOwnerAndGroup) {
    if (geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
    folder.write("theirs.txt", "older log");
    ASSERT_EQ(chown(folder.file("theirs.txt").c_str(), 4321, 5432), 0);
    ASSERT_EQ(chmod(folder.file("theirs.txt").c_str(), 0640), 0);
    app.answer_dialog(folder.file("theirs.txt"));
    app.click(204);
    EXPECT_TRUE(app.toolkit().messages.empty());
    struct stat info {};
    ASSERT_EQ(stat(folder.file("theirs.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, 4321u);
    EXPECT_EQ(info.st_gid, 5432u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    std::string expected;
    write_text_log(app.state(), expected);
    EXPECT_EQ(folder.read("theirs.txt"), expected);
}

TEST_F(SaveFault, ANameAsLongAsTheFileSystemAllowsIsNoFault) {
    // The file is written under its name and a random ending first, which must not make the
    // name too long.
    const std::string name(251, 'L');
    app.answer_dialog(folder.file(name + ".txt"));
    app.click(204);
    EXPECT_TRUE(app.toolkit().messages.empty());
    std::string expected;
    write_text_log(app.state(), expected);
    EXPECT_EQ(folder.read(name + ".txt"), expected);
    EXPECT_EQ(contents(folder.path()).size(), 1u);
}

}  // namespace
