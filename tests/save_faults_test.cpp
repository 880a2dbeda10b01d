// Saves that cannot be written, on the real file system: into a folder that does not exist, over
// a read-only file, into a read-only folder, onto a full file system and past a file-size limit. Each must give the
// notice that names the file and why, keep an existing file byte for byte and leave no temporary
// file behind. The full file
// system, and the read-only folder of root (who may write into any folder whatever its
// permissions), are small memory file systems mounted for the test; without root, the full one
// is skipped.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "headless/scenario.h"
#include "logs/log_writers.h"
#include "platform/posix_files.h"
#include "program/log_command_texts.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs this test program again, for the one test named, with the variable set to value, under
// strace with the options given (a system call made to fail or to end the process); the wait
// status, or -1 when strace is not there.
int run_under_strace(const std::vector<std::string>& options, const std::string& test, const char* variable,
                     const std::string& value) {
    if (access("/usr/bin/strace", X_OK) != 0) return -1;
    std::vector<std::string> args = {"/usr/bin/strace", "-f", "-o", "/dev/null"};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(fs::read_symlink("/proc/self/exe").string());
    args.push_back("--gtest_filter=" + test);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The leak checker of a sanitizer build cannot run under strace.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    std::vector<std::string> env = {std::string(variable) + "=" + value,
                                    std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0"};
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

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

// A save killed while its new file goes to the disk leaves the old file whole, and the next save
// of the same file takes away what the killed one left beside it.
TEST_F(SaveFault, TheNextSaveTakesAwayWhatAKilledOneLeft) {
    if (const char* path = std::getenv("BATTLENOTE_SAVE_TO_BE_KILLED")) {
        app.answer_dialog(path);
        app.click(204);
        std::exit(3);  // not reached: the flush ends the process
    }
    folder.write("t.txt", "older log");
    const int status = run_under_strace({"-e", "trace=fsync", "-e", "inject=fsync:signal=KILL"},
                                        "SaveFault.TheNextSaveTakesAwayWhatAKilledOneLeft",
                                        "BATTLENOTE_SAVE_TO_BE_KILLED", folder.file("t.txt"));
    if (status == -1) GTEST_SKIP() << "no strace to end a save inside its flush";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ASSERT_EQ(folder.read("t.txt"), "older log");
    ASSERT_EQ(contents(folder.path()).size(), 2u) << listing(contents(folder.path()));

    app.answer_dialog(folder.file("t.txt"));
    app.click(204);
    EXPECT_TRUE(app.toolkit().messages.empty());
    std::string expected;
    write_text_log(app.state(), expected);
    EXPECT_TRUE(same_files({{"t.txt", expected}}, contents(folder.path())));
}

// Saves into a folder that takes no new file, over a file the user may write: the file is
// written in place, once the room for its new length is known to be there, so that a full disk
// or a file-size limit leaves it whole. Each save runs in a child process, as nobody where the
// test runs as root (who may write into any folder). Where the file system cannot take the room
// in advance (emulated by strace failing the call), the free space and the limit are checked
// first instead.
class SaveInPlace : public SaveFault {
protected:
    // A log of some pages, so that a full memory file system cannot hold it in the page of the
    // old file.
    void SetUp() override {
        app.create();
        enter_example_teams(app);
        app.type(124, std::string(9000, 'X'));
        app.click(200);
        play_example_turns(app);
    }

    struct Case {
        const char* what;
        int kib;                 // a memory file system of that size, 0 for none
        bool full;               // its every block taken
        std::size_t old_size;    // of the file written over
        rlim_t limit;            // the file-size limit, RLIM_INFINITY for none
        const char* reason;      // why the save fails, nullptr when it must succeed
    };

    // The save of the case, in the child process: 0 when it went as it must.
    int save_in_child(const Case& c, const std::string& kept, bool root) {
        if (root && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                     setresuid(65534, 65534, 65534) != 0)) {
            return 4;
        }
        if (c.limit != RLIM_INFINITY) {
            keep_running_past_file_size_limit();
            rlimit limit {};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = c.limit;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        app.answer_dialog(kept);
        app.click(204);
        const auto& messages = app.toolkit().messages;
        if (c.reason == nullptr) {
            std::string expected;
            write_text_log(app.state(), expected);
            if (!messages.empty()) {
                std::fprintf(stderr, "notice: %s\n", messages.back().text.c_str());
                return 1;
            }
            std::ifstream in(kept, std::ios::binary);
            const std::string written{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
            return written == expected ? 0 : 2;
        }
        if (messages.size() != 1 || messages.back().text != notice(kept, c.reason)) {
            std::fprintf(stderr, "notice: %s\n", messages.empty() ? "none" : messages.back().text.c_str());
            return 1;
        }
        return 0;
    }

    void check(const Case& c) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem mounted;
        std::string place = folder.file("shut");
        if (c.kib > 0) {
            std::string reason;
            place = folder.file("memory");
            if (!mounted.mount_on(place, c.kib, reason)) GTEST_SKIP() << reason;
        } else {
            fs::create_directory(place);
        }
        const std::string kept = place + "/kept.txt";
        std::string old(c.old_size, 'o');
        old.replace(0, 9, "older log");
        {
            std::ofstream(kept, std::ios::binary) << old;
        }
        if (c.full) {
            std::ofstream filler(place + "/filler", std::ios::binary);
            const std::string block(4096, 'f');
            while (filler.write(block.data(), block.size()) && filler.flush()) {
            }
        }
        const bool root = geteuid() == 0;
        if (root) {
            ASSERT_EQ(chown(kept.c_str(), 65534, 65534), 0);
        }
        chmod(kept.c_str(), 0644);
        chmod(place.c_str(), 0555);
        chmod(folder.path().c_str(), 0755);
        const auto before = contents(place);
        EXPECT_EXIT(std::exit(save_in_child(c, kept, root)), ::testing::ExitedWithCode(0), "");
        chmod(place.c_str(), 0755);
        if (c.reason != nullptr) {
            EXPECT_TRUE(same_files(before, contents(place)));
        } else {
            // Nothing beside it.
            EXPECT_EQ(contents(place).size(), before.size());
        }
    }

    void check_all() {
        const Case cases[] = {
            {"a longer file", 0, false, 30000, RLIM_INFINITY, nullptr},
            {"a shorter file", 0, false, 9, RLIM_INFINITY, nullptr},
            {"a full file system", 64, true, 9, RLIM_INFINITY, text_write_disk_full},
            {"a file-size limit", 0, false, 9, 100, text_write_too_large},
        };
        for (const Case& c : cases) check(c);
    }
};

TEST_F(SaveInPlace, TakesTheRoomFirst) { check_all(); }

TEST_F(SaveInPlace, ChecksTheRoomWhereItCannotBeTakenFirst) {
    if (std::getenv("BATTLENOTE_NO_FALLOCATE") == nullptr) {
        const int status =
            run_under_strace({"-e", "trace=fallocate", "-e", "inject=fallocate:error=EOPNOTSUPP"},
                             "SaveInPlace.ChecksTheRoomWhereItCannotBeTakenFirst", "BATTLENOTE_NO_FALLOCATE", "1");
        if (status == -1) GTEST_SKIP() << "no strace to fail fallocate";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        return;
    }
    // Under strace: no room is taken in advance here.
    const std::string probe = folder.file("probe");
    const int fd = open(probe.c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    EXPECT_NE(fallocate(fd, 0, 0, 10), 0);
    EXPECT_EQ(errno, EOPNOTSUPP);
    close(fd);
    fs::remove(probe);
    check_all();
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
