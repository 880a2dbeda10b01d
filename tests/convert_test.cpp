// battlenote-convert, run as a user runs it: outputs compared with stored logs, refused inputs,
// usage errors and the guard against writing over an input.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "logs_support.h"
#include "model/read_limit.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using logs_test::fixture_path;
using logs_test::read_fixture;
using logs_test::same_log;

struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class Convert : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
#ifndef BATTLENOTE_CONVERT
        GTEST_SKIP() << "the converter is not built here";
#endif
        std::string pattern = (fs::temp_directory_path() / "convert-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }

    void TearDown() override {
        if (!dir.empty()) fs::remove_all(dir);
    }

    // Runs the converter with args, waiting at most 30 seconds.
    Outcome convert(const std::vector<std::string>& args) {
        Outcome run;
#ifdef BATTLENOTE_CONVERT
        const fs::path out = dir / ".stdout";
        const fs::path err = dir / ".stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all = {BATTLENOTE_CONVERT};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        EXPECT_EQ(rc, 0);
        if (rc != 0) return run;
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the converter did not finish";
                return run;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.out = slurp(out);
        run.err = slurp(err);
        fs::remove(out);
        fs::remove(err);
#else
        (void)args;
#endif
        return run;
    }

    fs::path copy_fixture(const std::string& name, const fs::path& to) {
        fs::copy_file(fixture_path(name), to, fs::copy_options::overwrite_existing);
        return to;
    }

    int line_count(const std::string& text) {
        return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    }
};

TEST_F(Convert, OneLogInEachFormat) {
    const struct {
        const char* format;
        const char* input;
        const char* expected;
    } cases[] = {
        {"text", "example.txt", "example.txt"},
        {"wiki", "example.txt", "example.wiki.txt"},
        {"html", "example.txt", "example.html"},
        // LF line ends, turn 1 naming a creature that did not lead (the leads take its place, as
        // when the program loads it), an opponent name with a space, texts with < and &.
        {"text", "hand_edited.txt", "hand_edited.expected.txt"},
        {"wiki", "hand_edited.txt", "hand_edited.expected.wiki.txt"},
        {"html", "hand_edited.txt", "hand_edited.expected.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.input);
        const fs::path output = dir / "out";
        const Outcome run = convert({"--to", c.format, fixture_path(c.input), "-o", output.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(same_log(read_fixture(c.expected), slurp(output)));
    }
}

TEST_F(Convert, ManyLogsIntoAFolderWithARefusedOne) {
    fs::create_directories(dir / "in" / "sub");
    fs::create_directories(dir / "out");
    const fs::path a = copy_fixture("example.txt", dir / "in" / "a.txt");
    const fs::path b = copy_fixture("hand_edited.txt", dir / "in" / "sub" / "b.log");
    const fs::path refused = copy_fixture("no_turns.txt", dir / "in" / "broken.txt");
    const fs::path missing = dir / "in" / "missing.txt";
    // An old output of the refused file stays as it is.
    std::ofstream(dir / "out" / "broken.html") << "old";

    const Outcome run = convert({"--to=html", "--out-dir", (dir / "out").string(), a.string(),
                             refused.string(), b.string(), missing.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(same_log(read_fixture("example.html"), slurp(dir / "out" / "a.html")));
    EXPECT_TRUE(same_log(read_fixture("hand_edited.expected.html"), slurp(dir / "out" / "b.html")));
    EXPECT_EQ(slurp(dir / "out" / "broken.html"), "old");
    EXPECT_FALSE(fs::exists(dir / "out" / "missing.html"));
    // One line for each refused file, naming it.
    EXPECT_EQ(line_count(run.err), 2) << run.err;
    EXPECT_NE(run.err.find(refused.string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(missing.string() + ": "), std::string::npos) << run.err;
    // Nothing but the outputs is left in the folder.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir / "out")) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3);

    const Outcome wiki = convert({"--out-dir", (dir / "out").string(), "--to", "wiki", a.string()});
    EXPECT_EQ(wiki.status, 0) << wiki.err;
    EXPECT_TRUE(same_log(read_fixture("example.wiki.txt"), slurp(dir / "out" / "a.wiki.txt")));
    const Outcome text = convert({"--out-dir", (dir / "out").string(), "--to", "text", a.string()});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(same_log(read_fixture("example.txt"), slurp(dir / "out" / "a.txt")));
}

TEST_F(Convert, RefusesInputsThatAreNoTextLogAndConvertsTheOthers) {
    fs::create_directories(dir / "out");
    const fs::path good = copy_fixture("example.txt", dir / "good.txt");
    fs::create_directory(dir / "folder.txt");
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0600), 0);
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (dir / "socket.txt").string();
    ASSERT_LT(socket_path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, socket_path.c_str(), socket_path.size() + 1);
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // A whole log, followed by more than any log holds.
    const fs::path large = copy_fixture("example.txt", dir / "large.txt");
    fs::resize_file(large, kLargestFileRead + 1);

    const struct {
        const char* what;
        std::string input;
        std::string reason;
    } cases[] = {
        {"a folder", (dir / "folder.txt").string(), "a folder, not a file"},
        // None of these three may keep the converter waiting.
        {"a named pipe that nothing writes to", (dir / "pipe.txt").string(), "a named pipe, not a file"},
        {"a device that never ends", "/dev/zero", "a device, not a file"},
        {"a socket", socket_path, "a socket, not a file"},
        {"a file larger than any log", large.string(), "too large to be a text log"},
        {"a file that is not there", (dir / "missing.txt").string(), std::strerror(ENOENT)},
        {"a file that ends before turn 1", fixture_path("no_turns.txt"),
         "not a text log: it ends before the heading of turn 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(dir / "out" / "good.html");
        const Outcome run =
            convert({"--to", "html", "--out-dir", (dir / "out").string(), c.input, good.string()});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "battlenote-convert: " + c.input + ": " + c.reason + "\n");
        EXPECT_TRUE(same_log(read_fixture("example.html"), slurp(dir / "out" / "good.html")));
    }
    close(listener);
}

TEST_F(Convert, AnOutputThatCannotBeWrittenIsARefusal) {
    const Outcome run = convert({"--to", "text", fixture_path("example.txt"), "-o",
                             (dir / "no-such-folder" / "out.txt").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(line_count(run.err), 1) << run.err;
    EXPECT_NE(run.err.find("no-such-folder"), std::string::npos) << run.err;
}

TEST_F(Convert, ReplacesAnExistingOutput) {
    const fs::path output = dir / "out.txt";
    std::ofstream(output) << "an older, longer file than the new one will be, surely";
    const Outcome run = convert({"--to", "text", fixture_path("example.txt"), "-o", output.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(same_log(read_fixture("example.txt"), slurp(output)));
}

TEST_F(Convert, WritesThroughSymbolicLinksToTheFilesTheyName) {
    fs::create_directories(dir / "pages");
    const fs::path page = dir / "pages" / "page.html";
    std::ofstream(page) << "older page";
    // Made readable by the group, as a user may have wished.
    fs::permissions(page, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("pages/page.html", dir / "link.html");
    fs::create_symlink(dir / "link.html", dir / "link-to-link.html");
    fs::create_symlink("pages/new.html", dir / "dangling.html");
    fs::create_symlink("nowhere/new.html", dir / "nowhere.html");
    const std::string input = fixture_path("example.txt");
    const std::string expected = read_fixture("example.html");

    for (const char* name : {"link.html", "link-to-link.html"}) {
        SCOPED_TRACE(name);
        std::ofstream(page) << "older page";
        const Outcome run = convert({"--to", "html", input, "-o", (dir / name).string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::is_symlink(dir / name));
        EXPECT_TRUE(same_log(expected, slurp(page)));
        EXPECT_EQ(fs::status(page).permissions(),
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    }

    // A link to a file not made yet makes it, where its folder exists.
    Outcome run = convert({"--to", "html", input, "-o", (dir / "dangling.html").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(dir / "dangling.html"));
    EXPECT_TRUE(same_log(expected, slurp(dir / "pages" / "new.html")));
    // Nothing was left behind in either folder.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir / "pages")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"new.html", "page.html"}));

    run = convert({"--to", "html", input, "-o", (dir / "nowhere.html").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "battlenote-convert: " + input + ": cannot write " + (dir / "nowhere.html").string() +
                           ": " + std::strerror(ENOENT) + "\n");
    EXPECT_TRUE(fs::is_symlink(dir / "nowhere.html"));
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
}

TEST_F(Convert, NeverWritesOverAnInput) {
    fs::create_directories(dir / "logs");
    const fs::path input = copy_fixture("example.txt", dir / "logs" / "match.txt");
    const fs::path other = copy_fixture("hand_edited.txt", dir / "logs" / "match.wiki.txt");
    fs::create_hard_link(input, dir / "hard.txt");
    fs::create_symlink(input, dir / "soft.txt");
    fs::create_symlink("soft.txt", dir / "soft-to-soft.txt");
    const std::string before = slurp(input);
    const std::string other_before = slurp(other);

    const std::vector<std::vector<std::string>> attempts = {
        {"--to", "html", input.string(), "-o", input.string()},
        // Another name of the same file.
        {"--to", "html", input.string(), "-o", (dir / "logs" / ".." / "logs" / "match.txt").string()},
        {"--to", "text", input.string(), "-o", (dir / "hard.txt").string()},
        {"--to", "text", input.string(), "-o", (dir / "soft.txt").string()},
        {"--to", "text", input.string(), "-o", (dir / "soft-to-soft.txt").string()},
        // A text log into its own folder is itself.
        {"--to", "text", "--out-dir", (dir / "logs").string(), input.string()},
        // The wiki output of match.txt is the other input.
        {"--to", "wiki", "--out-dir", (dir / "logs").string(), input.string(), other.string()},
    };
    for (const auto& args : attempts) {
        const Outcome run = convert(args);
        EXPECT_EQ(run.status, 2) << args[3] << "\n" << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos);
        EXPECT_EQ(slurp(input), before);
        EXPECT_EQ(slurp(other), other_before);
    }
}

TEST_F(Convert, UsageErrors) {
    const std::string log = fixture_path("example.txt");
    const std::string out = (dir / "out").string();
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    const fs::path twin_a = copy_fixture("example.txt", dir / "a" / "same.txt");
    const fs::path twin_b = copy_fixture("example.txt", dir / "b" / "same.txt");
    const std::vector<std::vector<std::string>> cases = {
        {},
        {log, "-o", out},
        {"--to", "pdf", log, "-o", out},
        {"--to", "text", log},
        {"--to", "text", "-o", out},
        {"--to", "text", log, log, "-o", out},
        {"--to", "text", log, "-o", out, "--out-dir", dir.string()},
        {"--to", "text", "--out-dir", (dir / "nowhere").string(), log},
        {"--to", "text", "--to", "wiki", log, "-o", out},
        {"--to", "text", "--bogus", log, "-o", out},
        {"--to", "text", log, "-o"},
        // Two inputs that would write one output.
        {"--to", "html", "--out-dir", dir.string(), twin_a.string(), twin_b.string()},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        const Outcome run = convert(args);
        EXPECT_EQ(run.status, 2) << shown << "\n" << run.err;
        EXPECT_NE(run.err.find("usage:"), std::string::npos) << shown;
        EXPECT_EQ(run.out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Convert, Help) {
    const Outcome run = convert({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("usage:"), std::string::npos);
    EXPECT_NE(run.out.find("--out-dir"), std::string::npos);
    EXPECT_EQ(run.err, "");
}

}  // namespace
