// battlenote-convert, run as a user runs it: outputs compared with stored logs, refused inputs,
// usage errors and the guard against writing over an input; inputs in UTF-8 and UTF-16, outputs
// in UTF-8, and the index page, read back by a browser.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "browser_document.h"
#include "convert/convert_index.h"
#include "convert/convert_options.h"
#include "convert/convert_run.h"
#include "headless/encoded_logs.h"
#include "logs/log_writers.h"
#include "logs_support.h"
#include "match_generator.h"
#include "model/read_limit.h"
#include "program/ui_texts.h"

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
    // A program the converter is started through, with its arguments (empty: none).
    std::vector<std::string> run_as;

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

    // Runs the converter with args and the file input as its standard input, waiting at most
    // 30 seconds.
    Outcome convert(const std::vector<std::string>& args, const fs::path& input = "/dev/null") {
        Outcome run;
#ifdef BATTLENOTE_CONVERT
        const fs::path out = dir / ".stdout";
        const fs::path err = dir / ".stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<std::string> all = run_as;
        all.push_back(BATTLENOTE_CONVERT);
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
        (void)input;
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

// What the program writes after loading the same file: a note in 【】 stays a comment line, and
// bytes no window shows (here a line and the file cut after a lead byte) become "・".
TEST_F(Convert, WritesWhatTheProgramWritesOfALoadedLog) {
    const std::string note = "\x81y\x92\x8d\x88\xd3\x81z";  // 【注意】
    const std::string read = "\x93\xc7";                      // 読
    const std::string dot = "\x81\x45";                       // ・
    std::string input = read_fixture("example.txt");
    std::string expected = input;
    for (std::string* log : {&input, &expected}) {
        const std::size_t turn_2 = log->find("\r\n\x81y2");
        ASSERT_NE(turn_2, std::string::npos);
        log->insert(turn_2, note + "\r\n");
    }
    input.replace(input.size() - 3, 3, read + "\x82\r\nY\x82");
    expected.replace(expected.size() - 3, 3, read + dot + "\r\nY" + dot + "\r\n");
    std::ofstream(dir / "in.txt", std::ios::binary) << input;

    const Outcome run = convert({"--to", "text", (dir / "in.txt").string(), "-o", (dir / "out.txt").string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(same_log(expected, slurp(dir / "out.txt")));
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

// Inputs from many folders, more than are kept open to name their files from, in an order that
// goes back and forth between them; made, then written over. Each folder also holds files named
// as the others' inputs, which are no logs: only the named file of each is read.
TEST_F(Convert, InputsFromManyFoldersInAnyOrder) {
    std::vector<std::string> args = {"--to", "html", "--out-dir", (dir / "out").string()};
    for (int f = 0; f < 40; ++f) {
        fs::create_directories(dir / ("in" + std::to_string(f)));
        for (int n = 0; n < 50; ++n) {
            copy_fixture("no_turns.txt", dir / ("in" + std::to_string(f)) / ("log" + std::to_string(n) + ".txt"));
        }
    }
    for (int n = 0; n < 50; ++n) {
        const fs::path folder = dir / ("in" + std::to_string(n * 7 % 40));
        args.push_back(copy_fixture("example.txt", folder / ("log" + std::to_string(n) + ".txt")).string());
    }
    for (const char* pass : {"made", "written over"}) {
        SCOPED_TRACE(pass);
        const Outcome run = convert(args);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        for (int n = 0; n < 50; ++n) {
            EXPECT_TRUE(same_log(read_fixture("example.html"), slurp(dir / "out" / ("log" + std::to_string(n) + ".html"))))
                << n;
        }
    }
}

// Logs into a folder are converted by several workers at once. What a user sees is what one
// worker makes: each message in the inputs' order whichever log is finished first, the same
// outputs and index, the same status.
TEST_F(Convert, SeveralWorkersMakeWhatOneMakes) {
    fs::create_directories(dir / "in");
    const fs::path site = dir / "site";
    logs_test::Generator generate{std::mt19937(5)};
    auto match = logs_test::empty_match();
    std::string log;
    std::vector<std::string> inputs;
    std::vector<fs::path> read_only;  // outputs that may not be written
    std::string expected_err;
    const auto message = [&](const std::string& input, const std::string& reason) {
        expected_err += "battlenote-convert: " + input + ": " + reason + "\n";
    };
    for (int n = 0; n < 48; ++n) {
        const std::string input = (dir / "in" / (std::to_string(n) + ".txt")).string();
        inputs.push_back(input);
        switch (n % 8) {
        case 1:
            message(input, std::strerror(ENOENT));
            continue;
        case 4:
            copy_fixture("no_turns.txt", input);
            message(input, "not a text log: it ends before the heading of turn 1");
            continue;
        case 6:
            read_only.push_back(site / (std::to_string(n) + ".html"));
            message(input, "cannot write " + read_only.back().string() + ": " + std::strerror(EACCES));
            break;
        default:
            break;
        }
        generate.match(*match);
        write_text_log(*match, log);
        if (n % 8 == 7) {
            // A character code page 932 lacks: converted, with a message.
            std::string utf8;
            ASSERT_TRUE(encoded_with_iconv(log, TextEncoding::utf8, true, utf8));
            log = utf8.insert(utf8.find("\r\n", utf8.find("\r\n") + 2), "\xC3\xA9");
            message(input,
                    "some characters could not be converted to code page 932 and were replaced with a "
                    "full-width question mark");
        }
        std::ofstream(input, std::ios::binary) << log;
    }
    // With an index, and without one, where the workers tell what became of each log apart.
    for (const bool with_index : {true, false}) {
        SCOPED_TRACE(with_index ? "with an index" : "without an index");
        std::vector<std::string> args = {"battlenote-convert", "--to", "html", "--out-dir", site.string()};
        if (with_index) args.push_back("--index");
        args.insert(args.end(), inputs.begin(), inputs.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::map<std::string, std::string> one_workers_files;
        for (const unsigned workers : {1u, 4u}) {
            SCOPED_TRACE(workers);
            fs::remove_all(site);
            fs::create_directories(site);
            for (const fs::path& output : read_only) {
                std::ofstream(output) << "kept";
                fs::permissions(output, fs::perms::owner_read);
            }
            std::FILE* out = std::tmpfile();
            std::FILE* err = std::tmpfile();
            ASSERT_TRUE(out != nullptr && err != nullptr);
            EXPECT_EQ(run_convert(static_cast<int>(args.size()), argv.data(), out, err, workers), 1);
            std::string said(4096, '\0');
            std::rewind(err);
            said.resize(std::fread(said.data(), 1, said.size(), err));
            std::fclose(out);
            std::fclose(err);
            EXPECT_EQ(said, expected_err);
            std::map<std::string, std::string> files;
            for (const auto& entry : fs::recursive_directory_iterator(site)) {
                if (!entry.is_directory()) files[fs::relative(entry.path(), site).string()] = slurp(entry.path());
            }
            for (const fs::path& output : read_only) EXPECT_EQ(slurp(output), "kept");
            // 48 inputs, 12 refused before their output, and the index with its pages.
            EXPECT_GE(files.size(), with_index ? 36u + 2u : 36u);
            if (workers == 1) {
                one_workers_files = files;
            } else {
                EXPECT_TRUE(files == one_workers_files);
            }
        }
    }
}

// Where the system starts no more threads (a process limit), the converter does all the work on
// the one it has: the same outputs, no abort.
TEST_F(Convert, NoThreadToBeHadIsNoFault) {
    if (geteuid() != 0) GTEST_SKIP() << "the process limit is set for nobody, which only root may become";
    if (access("/usr/bin/setpriv", X_OK) != 0 || access("/usr/bin/prlimit", X_OK) != 0) {
        GTEST_SKIP() << "no setpriv or prlimit";
    }
    fs::permissions(dir, fs::perms::all);
    std::vector<std::string> args = {"--to", "html", "--out-dir", (dir / "out").string()};
    // Enough names for their check to be shared out too.
    for (int n = 0; n < 80; ++n) {
        args.push_back(copy_fixture("example.txt", dir / (std::to_string(n) + ".txt")).string());
    }
    // The leak checker of a sanitizer build needs a thread of its own at the exit.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    run_as = {"/usr/bin/env", std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") + ":detect_leaks=0",
              "/usr/bin/prlimit", "--nproc=1:1", "/usr/bin/setpriv", "--reuid=65534", "--regid=65534",
              "--clear-groups"};
    const Outcome run = convert(args);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string expected = read_fixture("example.html");
    for (int n = 0; n < 80; ++n) {
        EXPECT_TRUE(same_log(expected, slurp(dir / "out" / (std::to_string(n) + ".html")))) << n;
    }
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

// Under a file-size limit (ulimit -f) an output too large is refused with the system's reason,
// and the converter goes on with the next log rather than being ended by SIGXFSZ. An output that
// was there keeps its old bytes; one that was not is not left behind cut short.
TEST_F(Convert, AnOutputPastTheFileSizeLimitIsARefusal) {
    // An old output shorter than the new one, and one longer than the new one and the limit.
    for (const std::size_t old_size : {std::size_t{0}, std::size_t{17}, std::size_t{1000}}) {
        const bool existed = old_size > 0;
        SCOPED_TRACE(existed ? "over an existing output of " + std::to_string(old_size) + " bytes" : "a new output");
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out");
        const fs::path refused = dir / "out" / "hand_edited.txt";
        std::string old_bytes = "an older output\r\n";
        old_bytes.resize(old_size, 'x');
        if (existed) std::ofstream(refused, std::ios::binary) << old_bytes;
        rlimit before {};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
        // The text log of example.txt is 294 bytes, that of hand_edited.txt 522.
        rlimit limited = before;
        limited.rlim_cur = 400;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const Outcome run = convert({"--to", "text", "--out-dir", (dir / "out").string(),
                                     fixture_path("hand_edited.txt"), fixture_path("example.txt")});
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(line_count(run.err), 1) << run.err;
        EXPECT_NE(run.err.find("hand_edited.txt: cannot write " + refused.string() + ": " +
                               std::strerror(EFBIG)),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(same_log(read_fixture("example.txt"), slurp(dir / "out" / "example.txt")));
        if (existed) {
            EXPECT_EQ(slurp(refused), old_bytes);
        } else {
            EXPECT_FALSE(fs::exists(refused));
        }
        // Nothing else is left in the folder: no temporary file beside the outputs.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir / "out"), fs::directory_iterator()),
                  existed ? 2 : 1);
    }
}

// A folder the user may not write in is named as what refused the output, not the file.
TEST_F(Convert, AFolderWithoutWritePermissionIsNamed) {
    if (geteuid() == 0) {
        // Root writes into any folder: run the converter as nobody.
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as nobody";
        run_as = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        fs::permissions(dir, fs::perms::all);
    }
    const fs::path shut = dir / "shut";
    fs::create_directories(shut);
    fs::permissions(shut, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const fs::path input = copy_fixture("example.txt", dir / "example.txt");
    fs::permissions(input, fs::perms::owner_read | fs::perms::others_read);
    const Outcome run = convert({"--to", "html", input.string(), "-o", (shut / "page.html").string()});
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_NE(run.err.find("cannot write in the folder " + shut.string() + ": " + std::strerror(EACCES)),
              std::string::npos)
        << run.err;
    EXPECT_FALSE(fs::exists(shut / "page.html"));
}

TEST_F(Convert, ReplacesAnExistingOutput) {
    // An older file longer or shorter than the new output holds the new bytes alone afterwards.
    const fs::path output = dir / "out.txt";
    for (const std::string& old : {std::string(100000, 'x'), std::string("short")}) {
        std::ofstream(output, std::ios::binary) << old;
        const Outcome run = convert({"--to", "text", fixture_path("example.txt"), "-o", output.string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(same_log(read_fixture("example.txt"), slurp(output)));
    }
    // A read-only output is not written behind its owner's back, nor is a folder: each is a
    // refusal that leaves it as it was.
    std::ofstream(dir / "kept.txt") << "kept";
    fs::permissions(dir / "kept.txt", fs::perms::owner_read);
    fs::create_directories(dir / "folder.txt");
    for (const char* name : {"kept.txt", "folder.txt"}) {
        const Outcome run = convert({"--to", "text", fixture_path("example.txt"), "-o", (dir / name).string()});
        EXPECT_EQ(run.status, 1) << name;
        EXPECT_EQ(line_count(run.err), 1) << run.err;
    }
    EXPECT_EQ(slurp(dir / "kept.txt"), "kept");
    EXPECT_TRUE(fs::is_directory(dir / "folder.txt"));
}

// On a file system that cannot take room in advance, an existing output the user may write is
// written over in place, in a folder that takes no new file, once the free space is known to be
// there.
TEST_F(Convert, WritesOverAnOutputWhereNoRoomCanBeTakenInAdvance) {
    if (access("/usr/bin/strace", X_OK) != 0) GTEST_SKIP() << "no strace to fail fallocate";
    // The leak checker of a sanitizer build cannot run under strace.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    run_as = {"/usr/bin/env", std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") + ":detect_leaks=0",
              "/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=fallocate",
              "-e", "inject=fallocate:error=EOPNOTSUPP"};
    const fs::path shut = dir / "shut";
    fs::create_directories(shut);
    const fs::path output = shut / "page.html";
    std::ofstream(output) << std::string(100000, 'x');
    if (geteuid() == 0) {
        // Root writes into any folder: run the converter as nobody.
        if (access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as nobody";
        for (const char* part : {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"})
            run_as.push_back(part);
        fs::permissions(dir, fs::perms::all);
        ASSERT_EQ(chown(output.c_str(), 65534, 65534), 0);
    }
    fs::permissions(shut, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
    const fs::path input = copy_fixture("example.txt", dir / "example.txt");
    fs::permissions(input, fs::perms::owner_read | fs::perms::others_read);
    const Outcome run = convert({"--to", "html", input.string(), "-o", output.string()});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(same_log(read_fixture("example.html"), slurp(output)));
    EXPECT_EQ(std::distance(fs::directory_iterator(shut), fs::directory_iterator()), 1);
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
        EXPECT_NE(run.err.find("see battlenote-convert --help"), std::string::npos) << run.err;
        EXPECT_EQ(slurp(input), before);
        EXPECT_EQ(slurp(other), other_before);
    }

    // Among many inputs, whose names are looked at by several threads, the first output that is
    // an input is named, and nothing is written.
    fs::create_directories(dir / "many");
    std::vector<std::string> args = {"--to", "wiki", "--out-dir", (dir / "many").string()};
    for (int n = 0; n < 100; ++n) {
        args.push_back(copy_fixture("example.txt", dir / "many" / ("m" + std::to_string(n) + ".txt")).string());
    }
    for (const char* wiki : {"m90.wiki.txt", "m80.wiki.txt"}) {
        args.push_back(copy_fixture("hand_edited.txt", dir / "many" / wiki).string());
    }
    const Outcome run = convert(args);
    EXPECT_EQ(run.status, 2);
    const std::string named = (dir / "many" / "m80.wiki.txt").string();
    EXPECT_EQ(run.err.rfind("battlenote-convert: the output " + named + " is one of the inputs;", 0), 0u) << run.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "many"), fs::directory_iterator()), 102);
    EXPECT_EQ(slurp(dir / "many" / "m80.wiki.txt"), read_fixture("hand_edited.txt"));
}

// Among many inputs of one folder into one folder, whose names are read from the folders'
// listings, every output is still what it is for one input alone: a hard or symbolic link to an
// input is refused before anything is written, a link elsewhere is written through and kept,
// and anything but a writable plain file is refused with its reason.
TEST_F(Convert, AmongManyInputsEachOutputIsWhatItIsAlone) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& in, const fs::path& out);
        int status;
        std::string err;  // "IN" and "OUT" stand for the folders
    };
    const Case cases[] = {
        {"hard link to an input", [](const fs::path& in, const fs::path& out) { fs::create_hard_link(in / "m3.txt", out / "m7.html"); },
         2, "battlenote-convert: the output OUT/m7.html is one of the inputs; see battlenote-convert --help\n"},
        {"symbolic link to an input", [](const fs::path& in, const fs::path& out) { fs::create_symlink(in / "m5.txt", out / "m5.html"); },
         2, "battlenote-convert: the output OUT/m5.html is one of the inputs; see battlenote-convert --help\n"},
        {"link elsewhere", [](const fs::path& in, const fs::path& out) {
             std::ofstream(in / ".." / "page.html") << "old";
             fs::create_symlink("../page.html", out / "m2.html");
         }, 0, ""},
        {"read-only output", [](const fs::path&, const fs::path& out) {
             std::ofstream(out / "m4.html") << "old";
             fs::permissions(out / "m4.html", fs::perms::owner_read);
         }, 1, "battlenote-convert: IN/m4.txt: cannot write OUT/m4.html: " + std::string(std::strerror(EACCES)) + "\n"},
        {"folder", [](const fs::path&, const fs::path& out) { fs::create_directories(out / "m6.html"); },
         1, "battlenote-convert: IN/m6.txt: cannot write OUT/m6.html: " + std::string(std::strerror(EISDIR)) + "\n"},
        {"input that is a link", [](const fs::path& in, const fs::path&) {
             fs::remove(in / "m9.txt");
             fs::create_symlink("m1.txt", in / "m9.txt");
         },
         0, ""},
    };
    const std::string expected = read_fixture("example.html");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir / "case");
        const fs::path in = dir / "case" / "in", out = dir / "case" / "out";
        fs::create_directories(in);
        fs::create_directories(out);
        std::vector<std::string> args = {"--to", "html", "--out-dir", out.string()};
        for (int n = 0; n < 80; ++n) copy_fixture("example.txt", in / ("m" + std::to_string(n) + ".txt"));
        c.make(in, out);
        for (int n = 0; n < 80; ++n) args.push_back((in / ("m" + std::to_string(n) + ".txt")).string());
        const std::string input_before = slurp(in / "m3.txt");
        const Outcome run = convert(args);
        std::string err = c.err;
        for (const auto& [key, folder] : {std::pair{std::string("IN"), in.string()}, std::pair{std::string("OUT"), out.string()}}) {
            for (std::size_t at = err.find(key); at != std::string::npos; at = err.find(key, at + folder.size())) {
                err.replace(at, key.size(), folder);
            }
        }
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.err, err);
        EXPECT_EQ(slurp(in / "m3.txt"), input_before);
        EXPECT_EQ(slurp(in / "m5.txt"), input_before);
        if (c.status == 2) {
            // Nothing written: the links are all that is in the output folder.
            EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1);
            continue;
        }
        // Every other output is written, and a link stays a link to what it names.
        EXPECT_TRUE(same_log(expected, slurp(out / "m0.html")));
        EXPECT_TRUE(same_log(expected, slurp(out / "m79.html")));
        if (std::string_view(c.name) == "link elsewhere") {
            EXPECT_TRUE(fs::is_symlink(out / "m2.html"));
            EXPECT_TRUE(same_log(expected, slurp(dir / "case" / "page.html")));
        }
    }
}

// A file mounted over an output's name is not what the folder's listing shows: a folder with
// anything mounted below it is looked at name by name, so an input mounted there is still seen
// to be one.
TEST_F(Convert, AnInputMountedOverAnOutputIsStillSeen) {
    const fs::path in = dir / "in", out = dir / "out";
    fs::create_directories(in);
    fs::create_directories(out);
    std::vector<std::string> args = {"--to", "html", "--out-dir", out.string()};
    for (int n = 0; n < 80; ++n) {
        args.push_back(copy_fixture("example.txt", in / ("m" + std::to_string(n) + ".txt")).string());
    }
    std::ofstream(out / "m3.html") << "old";
    if (mount((in / "m3.txt").c_str(), (out / "m3.html").c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "no bind mount here: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path at;
        ~Unmount() { umount(at.c_str()); }
    } unmount{out / "m3.html"};
    const std::string before = slurp(in / "m3.txt");
    const Outcome run = convert(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "battlenote-convert: the output " + (out / "m3.html").string() +
                           " is one of the inputs; see battlenote-convert --help\n");
    EXPECT_EQ(slurp(in / "m3.txt"), before);
}

TEST_F(Convert, UsageErrors) {
    const std::string log = fixture_path("example.txt");
    const std::string out = (dir / "out").string();
    fs::create_directories(dir / "a");
    fs::create_directories(dir / "b");
    fs::create_directories(dir / "site" / "index");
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
        {"--to", "text", "--out-dir", "", log},
        {"--to", "text", "--to", "wiki", log, "-o", out},
        {"--to", "text", "--bogus", log, "-o", out},
        {"--to", "text", log, "-o"},
        // Two inputs that would write one output.
        {"--to", "html", "--out-dir", dir.string(), twin_a.string(), twin_b.string()},
        {"--to", "text", "--encoding", "utf8", log, "-o", out},
        {"--to", "text", "--encoding", "utf-8", "--encoding=cp932", log, "-o", out},
        {"--to", "html", "--index", log, "-o", out},
        {"--to", "wiki", "--index", "--out-dir", dir.string(), log},
        // The page of index.txt would be the index itself.
        {"--to", "html", "--index", "--out-dir", dir.string(), copy_fixture("example.txt", dir / "index.txt").string()},
        // The index's pages are written into DIR/index/, which holds an input.
        {"--to", "html", "--index", "--out-dir", (dir / "site").string(),
         copy_fixture("example.txt", dir / "site" / "index" / "lists-0-1.html").string()},
        // Standard input has no name to make an output name of.
        {"--to", "html", "--out-dir", dir.string(), "-"},
        // A period is for the index's statistics, in dates that exist, in order.
        {"--to", "html", "--out-dir", dir.string(), "--since", "2026-01-01", log},
        {"--to", "html", "--index", "--out-dir", dir.string(), "--since", "2026-02-29", log},
        {"--to", "html", "--index", "--out-dir", dir.string(), "--until=26-03-01", log},
        {"--to", "html", "--index", "--out-dir", dir.string(), "--until", "2026-3-1", log},
        {"--to", "html", "--index", "--out-dir", dir.string(), "--since", "2026-03-02", "--until", "2026-03-01", log},
        {"--to", "html", "--index", "--out-dir", dir.string(), "--since", "2024-02-29", "--since", "2024-02-29", log},
    };
    for (const auto& args : cases) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        const Outcome run = convert(args);
        EXPECT_EQ(run.status, 2) << shown << "\n" << run.err;
        // One line that says what is wrong and where to read more.
        EXPECT_EQ(line_count(run.err), 1) << shown << "\n" << run.err;
        EXPECT_EQ(run.err.rfind("battlenote-convert: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find("; see battlenote-convert --help\n"), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << shown;
    }
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(Convert, OutDirIsMadeWithItsParents) {
    const std::string log = fixture_path("example.txt");
    const fs::path deep = dir / "new" / "deeper" / "site";
    const Outcome made = convert({"--to", "html", "--out-dir", deep.string(), "--index", log});
    EXPECT_EQ(made.status, 0) << made.err;
    EXPECT_TRUE(fs::is_regular_file(deep / "example.html"));
    EXPECT_TRUE(fs::is_regular_file(deep / "index.html"));
    // No temporary file of the index's pages is left beside them.
    for (const auto& entry : fs::recursive_directory_iterator(deep)) {
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
    }

    // A folder that cannot be made: the system's reason, on one line, and nothing written.
    std::ofstream(dir / "file") << "x";
    for (const fs::path& bad : {dir / "file", dir / "file" / "sub"}) {
        const Outcome run = convert({"--to", "text", "--out-dir", bad.string(), log});
        EXPECT_EQ(run.status, 1) << bad;
        EXPECT_EQ(run.err, "battlenote-convert: " + bad.string() + ": cannot make the folder: Not a directory\n");
    }
    EXPECT_EQ(slurp(dir / "file"), "x");
}

// The index page is written by the rule of every page: a read-only index is refused with the
// same reason (even for root, who could write it), and a link named index.html leads to the
// file that gets the page, where it leads nowhere yet too.
TEST_F(Convert, TheIndexIsWrittenLikeAPage) {
    const std::string log = copy_fixture("example.txt", dir / "example.txt").string();
    const fs::path site = dir / "site";
    fs::create_directories(site);
    for (const char* name : {"example.html", "index.html"}) {
        std::ofstream(site / name) << "kept";
        fs::permissions(site / name, fs::perms::owner_read | fs::perms::group_read);
    }
    Outcome run = convert({"--to", "html", "--index", "--out-dir", site.string(), log});
    EXPECT_EQ(run.status, 1);
    const std::string refused = std::string(": ") + std::strerror(EACCES) + "\n";
    EXPECT_EQ(run.err, "battlenote-convert: " + log + ": cannot write " + (site / "example.html").string() + refused +
                           "battlenote-convert: cannot write " + (site / "index.html").string() + refused);
    for (const char* name : {"example.html", "index.html"}) {
        EXPECT_EQ(slurp(site / name), "kept") << name;
        EXPECT_EQ(fs::status(site / name).permissions(), fs::perms::owner_read | fs::perms::group_read) << name;
    }

    fs::remove(site / "index.html");
    fs::remove(site / "example.html");
    fs::create_directories(dir / "pages");
    fs::create_symlink("../pages/index.html", site / "index.html");
    run = convert({"--to", "html", "--index", "--out-dir", site.string(), log});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::is_symlink(site / "index.html"));
    EXPECT_EQ(fs::read_symlink(site / "index.html"), "../pages/index.html");
    EXPECT_NE(slurp(dir / "pages" / "index.html").find("example.html"), std::string::npos);
    // Nothing else was left in either folder but the index's folder of lists.
    EXPECT_TRUE(fs::is_directory(site / "index"));
    EXPECT_EQ(std::distance(fs::directory_iterator(site), fs::directory_iterator()), 3);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "pages"), fs::directory_iterator()), 1);
}

TEST(ConvertIndex, FileNamesInNaturalOrder) {
    // Each name sorts before the next.
    const std::vector<std::string> names = {
        "",
        "0 missing.txt",
        "a.txt",
        "a01.txt",  // the same number as a1: the bytes decide, and '0' comes first
        "a1.txt",
        "a2.txt",
        "a10.txt",
        "a10b.txt",
        "a10b2.txt",
        "a10b10.txt",
        "a100.txt",
        "ab.txt",
        "\xE8\xA9\xA6\xE5\x90\x88" "2.txt",   // 試合2
        "\xE8\xA9\xA6\xE5\x90\x88" "10.txt",  // 試合10
        "\xE8\xA9\xA6\xE5\x90\x88" "99999999999999999999999.txt",
        "\xE8\xA9\xA6\xE5\x90\x88" "100000000000000000000000.txt",
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_FALSE(natural_less(names[i], names[i])) << names[i];
        for (std::size_t j = i + 1; j < names.size(); ++j) {
            EXPECT_TRUE(natural_less(names[i], names[j])) << names[i] << " < " << names[j];
            EXPECT_FALSE(natural_less(names[j], names[i])) << names[j] << " < " << names[i];
        }
    }
}

TEST_F(Convert, HelpAndVersion) {
    const Outcome help = convert({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("usage:"), std::string::npos);
    EXPECT_NE(help.out.find("--out-dir"), std::string::npos);
    EXPECT_EQ(help.err, "");

    // The manual page's options are made from the table the arguments are read by, as the usage
    // is: every option the usage lists is an entry there, spelled in roff, and every mark of the
    // table's texts became a font.
    const std::string manual = convert_manual_options();
    EXPECT_EQ(manual.find_first_of("{}`"), std::string::npos) << manual;
    std::istringstream lines(manual);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && (line[0] == '.' || line[0] == '\'')) {
            EXPECT_EQ(line, ".TP");
        }
    }
    const std::string options = help.out.substr(help.out.find("Options:\n"));
    int listed = 0;
    for (std::size_t at = options.find("\n  -"); at != std::string::npos; at = options.find("\n  -", at + 1)) {
        const std::string line = options.substr(at + 3, options.find('\n', at + 1) - at - 3);
        for (std::size_t start = 0; start < line.size();) {
            std::size_t end = line.find_first_of(", ", start);
            if (end == std::string::npos) end = line.size();
            std::string name = line.substr(start, end - start);
            if (name.rfind("-", 0) == 0) {
                std::string roff = "\\fB";
                for (char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
                roff += "\\fR";
                EXPECT_NE(manual.find(roff), std::string::npos) << name << " is not in the manual page";
                ++listed;
            }
            start = line.find('-', end) == std::string::npos || line.compare(end, 2, ", ") != 0 ? line.size() : end + 2;
        }
    }
    EXPECT_EQ(listed, 10);  // --to -o --out-dir --encoding --index --since --until --help -h --version

    // The version is the one the window's title shows.
    const std::string title = text_window_title;
    const std::string version = title.substr(title.rfind(" ver") + 4);
    const Outcome run = convert({"--version"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "battlenote-convert " + version + "\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Convert, ReadsLogsInUtf8AndUtf16) {
    const std::string example = read_fixture("example.txt");
    std::string file;
    for (const auto& [encoding, mark] : {std::pair{TextEncoding::utf8, false}, std::pair{TextEncoding::utf16be, true}}) {
        ASSERT_TRUE(encoded_with_iconv(example, encoding, mark, file));
        std::ofstream(dir / "in.txt", std::ios::binary) << file;
        const Outcome run = convert({"--to", "html", (dir / "in.txt").string(), "-o", (dir / "out").string()});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_TRUE(same_log(read_fixture("example.html"), slurp(dir / "out")));
    }
    // A character code page 932 lacks (é after the selection comment X) becomes ？, and the
    // converter says so, naming the input, and still succeeds.
    ASSERT_TRUE(encoded_with_iconv(example, TextEncoding::utf8, true, file));
    file.insert(file.find("\r\nX\r\n") + 3, "\xC3\xA9");
    std::ofstream(dir / "lossy.txt", std::ios::binary) << file;
    const Outcome run = convert({"--to", "text", (dir / "lossy.txt").string(), "-o", (dir / "out").string()});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(line_count(run.err), 1) << run.err;
    EXPECT_NE(run.err.find((dir / "lossy.txt").string() + ": "), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("replaced"), std::string::npos) << run.err;
    std::string expected = example;
    expected.replace(expected.find("\r\nX\r\n") + 2, 1, "X\x81H");
    EXPECT_TRUE(same_log(expected, slurp(dir / "out")));
}

// In UTF-8 every output is the code page 932 output as iconv converts it, but for the HTML head's
// declaration of its encoding.
TEST_F(Convert, Utf8OutputIsTheCodePage932OutputConverted) {
    constexpr int kLogs = 150;
    fs::create_directories(dir / "in");
    logs_test::Generator generate{std::mt19937(31)};
    auto match = logs_test::empty_match();
    std::vector<std::string> inputs;
    std::string log;
    for (int n = 0; n < kLogs; ++n) {
        generate.match(*match);
        write_text_log(*match, log);
        inputs.push_back((dir / "in" / (std::to_string(n) + ".txt")).string());
        std::ofstream(inputs.back(), std::ios::binary) << log;
    }
    const std::string shift_jis = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\r\n";
    const std::string utf8 = "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n";
    for (const char* format : {"text", "wiki", "html"}) {
        SCOPED_TRACE(format);
        for (const char* encoding : {"cp932", "utf-8"}) {
            fs::create_directories(dir / encoding);
            std::vector<std::string> args = {"--to", format, "--encoding", encoding, "--out-dir", (dir / encoding).string()};
            // The index and its pages too, the largest written in several pieces, each converted.
            if (std::string(format) == "html") args.push_back("--index");
            args.insert(args.end(), inputs.begin(), inputs.end());
            const Outcome run = convert(args);
            ASSERT_EQ(run.status, 0) << run.err;
        }
        std::uintmax_t largest_index_page = 0;
        for (const auto& entry : fs::recursive_directory_iterator(dir / "cp932")) {
            if (entry.is_directory()) continue;
            const fs::path name = fs::relative(entry.path(), dir / "cp932");
            SCOPED_TRACE(name.string());
            if (name.string().rfind("index", 0) == 0) largest_index_page = std::max(largest_index_page, entry.file_size());
            std::string expected;
            ASSERT_TRUE(encoded_with_iconv(slurp(entry.path()), TextEncoding::utf8, false, expected));
            if (std::string(format) == "html") {
                const std::size_t declaration = expected.find(shift_jis);
                ASSERT_NE(declaration, std::string::npos);
                ASSERT_LT(declaration, expected.find("</head>"));
                expected.replace(declaration, shift_jis.size(), utf8);
            }
            EXPECT_TRUE(slurp(dir / "utf-8" / name) == expected);
        }
        if (std::string(format) == "html") {
            EXPECT_GT(largest_index_page, 1u << 16);
        }
        fs::remove_all(dir / "cp932");
        fs::remove_all(dir / "utf-8");
    }
}

// Decodes %XX in a link.
std::string percent_decoded(const std::string& link) {
    std::string out;
    for (std::size_t i = 0; i < link.size(); ++i) {
        if (link[i] == '%' && i + 2 < link.size()) {
            out += static_cast<char>(std::stoi(link.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += link[i];
        }
    }
    return out;
}

// Every value of the attribute name="..." in the order the document holds them.
std::vector<std::string> attribute_values(const std::string& dom, const std::string& name) {
    std::vector<std::string> values;
    const std::string open = " " + name + "=\"";
    for (std::size_t at = dom.find(open); at != std::string::npos; at = dom.find(open, at + 1)) {
        const std::size_t start = at + open.size();
        values.push_back(dom.substr(start, dom.find('"', start) - start));
    }
    return values;
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// text without the isolating <bdi> elements the page puts around names.
std::string without_bdi(std::string text) {
    for (const std::string tag : {"<bdi>", "</bdi>"}) {
        for (std::size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at)) text.erase(at, tag.size());
    }
    return text;
}

// The cells of a statistics table of the index page: each row's name and the counts of its
// columns (the data-v of every other cell after the name), in the page's order.
std::vector<std::pair<std::string, std::vector<int>>> stats_rows(const std::string& page, const std::string& heading) {
    std::vector<std::pair<std::string, std::vector<int>>> rows;
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) return rows;
    const std::size_t end = page.find("</table>", start);
    for (std::size_t at = page.find("<tr><td data-v=", start); at < end; at = page.find("<tr><td data-v=", at + 1)) {
        const std::size_t name_start = page.find('>', at + 8) + 1;
        const std::string name = without_bdi(page.substr(name_start, page.find("</td>", name_start) - name_start));
        std::vector<int> counts;
        const std::size_t row_end = page.find("</tr>", at);
        int cell = 0;
        for (std::size_t c = page.find("<td class=n data-v=", at); c < row_end; c = page.find("<td class=n data-v=", c + 1)) {
            if (cell++ % 2 == 0) counts.push_back(std::atoi(page.c_str() + c + 19));
        }
        rows.emplace_back(name, counts);
    }
    return rows;
}

// The row of the index page whose link leads to page (a percent-encoded file name).
std::string index_row(const std::string& index, const std::string& page) {
    const std::size_t link = index.find("<a href=\"" + page + "\">");
    if (link == std::string::npos) return "";
    const std::size_t start = index.rfind("<tr ", link);
    return index.substr(start, index.find("</tr>", link) - start);
}

// One side's line of a match's drawing: each point (x, y) and whether a new stretch starts there.
struct PicturePoint {
    int x, y;
    bool starts;
    bool operator==(const PicturePoint& o) const { return x == o.x && y == o.y && starts == o.starts; }
};
std::vector<PicturePoint> picture_line(const std::string& row, const std::string& path_class) {
    std::vector<PicturePoint> points;
    const std::string open = "<path class=" + path_class + " d=\"";
    const std::size_t at = row.find(open);
    if (at == std::string::npos) return points;
    const std::size_t start = at + open.size();
    const std::string d = row.substr(start, row.find('"', start) - start);
    bool starts = false;
    for (std::size_t i = 0; i < d.size();) {
        if (d[i] == 'M') {
            starts = true;
            ++i;
        } else if (d[i] == ' ') {
            ++i;
        } else if (d.compare(i, 2, "h0") == 0) {
            i += 2;
        } else {
            int x = 0, y = 0, used = 0;
            if (std::sscanf(d.c_str() + i, "%d,%d%n", &x, &y, &used) != 2) return {};
            points.push_back({x, y, starts});
            starts = false;
            i += static_cast<std::size_t>(used);
        }
    }
    return points;
}

void set_modified(const fs::path& file, std::time_t when) {
    const struct timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
}

// The list page and anchor a count's link leads to, and the entries of that list.
std::vector<std::string> list_behind(const fs::path& site, const std::string& href) {
    const std::size_t hash = href.find('#');
    const std::string page = slurp(site / href.substr(0, hash));
    const std::size_t list = page.find("<h3 id=" + href.substr(hash + 1) + ">");
    if (list == std::string::npos) return {};
    const std::size_t list_end = page.find("</ul>", list);
    std::vector<std::string> entries;
    for (std::size_t at = page.find("<li>", list); at < list_end; at = page.find("<li>", at + 1)) {
        entries.push_back(page.substr(at, page.find("</li>", at) - at));
    }
    return entries;
}

TEST_F(Convert, IndexStatisticsCountedByHand) {
    // Three matches and a refused file. The user's team is A0..A4 and ユキウサギ, the opponent's
    // B0..B5 (in the second match B5's place holds a second B4, counted once).
    const std::string yuki = "\x83\x86\x83L\x83\x45\x83T\x83M";  // ユキウサギ
    fs::create_directories(dir / "in");
    const auto write_match = [&](const char* name, std::time_t modified, auto change) {
        auto match = logs_test::example_match();
        logs_test::set_text(match->self_team[5].name, yuki.c_str());
        change(*match);
        std::string log;
        write_text_log(*match, log);
        std::ofstream(dir / "in" / name, std::ios::binary) << log;
        set_modified(dir / "in" / name, modified);
    };
    // The dates are read in Japan's time (UTC+9): 2026-03-01 09:05, 2026-03-31 23:59 and a
    // minute later, 2026-04-01 00:00.
    setenv("TZ", "JST-9", 1);
    // 試合1: picks A4 A0 A2, the opponent Q leads B3, which stays in for both turns; HP 100 then
    // 60 for A4, 100 then 75 for B3.
    write_match("\xE8\xA9\xA6\xE5\x90\x88" "1.txt", 1772323500, [](MatchState&) {});
    // 試合2: picks A1 A2 A3, the opponent R leads B0 and brings in the second B4 in turn 2.
    write_match("\xE8\xA9\xA6\xE5\x90\x88" "2.txt", 1774969140, [](MatchState& m) {
        logs_test::set_text(m.opponent_team[5].name, "B4");
        logs_test::set_text(m.opponent_player_name, "R");
        m.chosen[0] = 1;
        m.chosen[1] = 2;
        m.chosen[2] = 3;
        m.opponent_lead = 0;
        m.turns[0].self_active = 1;
        m.turns[1].self_active = 1;
        m.turns[0].opponent_active = 0;
        m.turns[1].opponent_active = 5;
        m.self_team[1].hp_percent[1] = 45;
        m.opponent_team[5].hp_percent[1] = 100;
    });
    // 試合10: picks A4 A1 A0, three turns; B3 leads, B1 comes in in turn 3 at 90 while A4 is
    // down to 37.
    write_match("\xE8\xA9\xA6\xE5\x90\x88" "10.txt", 1774969200, [](MatchState& m) {
        m.chosen[1] = 1;
        m.chosen[2] = 0;
        m.turns[2] = m.turns[1];
        m.turns[2].opponent_active = 1;
        m.turn_committed[2] = 1;
        m.current_turn = 4;
        m.self_team[4].hp_percent[2] = 37;
        m.opponent_team[1].hp_percent[2] = 90;
    });
    copy_fixture("no_turns.txt", dir / "in" / "\xE8\xA9\xA6\xE5\x90\x88" "3.txt");

    const fs::path out = dir / "out";
    std::vector<std::string> args = {"--to", "html", "--index", "--out-dir", out.string()};
    for (const auto& entry : fs::directory_iterator(dir / "in")) args.push_back(entry.path().string());
    const Outcome run = convert(args);
    EXPECT_EQ(run.status, 1) << run.err;
    const std::string page = slurp(out / "index.html");

    using Rows = std::vector<std::pair<std::string, std::vector<int>>>;
    const struct {
        const char* heading;  // the table's heading, in code page 932
        Rows rows;            // name, then its counts, in the order the page shows them
    } tables[] = {
        // 相手の手持ち: in the six, led, in play; most often in the six first, then by name.
        {"\x91\x8a\x8e\xe8\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf",
         {{"B3", {3, 2, 2}}, {"B0", {3, 1, 1}}, {"B1", {3, 0, 1}}, {"B4", {3, 0, 1}}, {"B2", {3, 0, 0}},
          {"B5", {2, 0, 0}}}},
        // 自分の手持ち: picked, picked first, in the six but not picked.
        {"\x8e\xa9\x95\xaa\x82\xcc\x8e\xe8\x8e\x9d\x82\xbf",
         {{"A4", {2, 2, 1}}, {"A1", {2, 1, 1}}, {"A0", {2, 0, 1}}, {"A2", {2, 0, 1}}, {"A3", {1, 0, 2}},
          {yuki, {0, 0, 3}}}},
        // 対戦相手
        {"\x91\xce\x90\xed\x91\x8a\x8e\xe8", {{"Q", {2}}, {"R", {1}}}},
        // 試合の長さ: by the number of turns.
        {"\x8e\x8e\x8d\x87\x82\xcc\x92\xb7\x82\xb3", {{"2", {2}}, {"3", {1}}}},
    };
    for (const auto& table : tables) {
        SCOPED_TRACE(table.heading);
        EXPECT_EQ(stats_rows(page, std::string("<h3>") + table.heading + "</h3>"), table.rows);
    }
    // 読み込んだ試合：3
    EXPECT_NE(page.find("\x93\xc7\x82\xdd\x8d\x9e\x82\xf1\x82\xbe\x8e\x8e\x8d\x87\x81" "F3"), std::string::npos);
    // Shares of the three matches read.
    EXPECT_NE(page.find(">66.7%</td>"), std::string::npos);
    EXPECT_NE(page.find(">100.0%</td>"), std::string::npos);

    // Every count that is not zero leads to a list of as many matches on a page of its own, in
    // the order of the index.
    int links = 0;
    for (std::size_t at = page.find("<a href=\"index/lists-"); at != std::string::npos;
         at = page.find("<a href=\"index/lists-", at + 1)) {
        const std::string href = page.substr(at + 9, page.find('"', at + 9) - at - 9);
        const int count = std::atoi(page.c_str() + page.find('>', at) + 1);
        EXPECT_EQ(static_cast<int>(list_behind(out, href).size()), count) << href;
        ++links;
    }
    EXPECT_EQ(links, 12 + 13 + 2 + 2);  // the counts above that are not zero
    // B3 led in 試合1 and 試合10, listed in that order by date and opponent, each leading to its
    // page, titled with the page's file name.
    const std::size_t b3 = page.find("<a href=\"index/lists-1-");
    ASSERT_NE(b3, std::string::npos);
    const std::string b3_href = page.substr(b3 + 9, page.find('"', b3 + 9) - b3 - 9);
    EXPECT_EQ(list_behind(out, b3_href),
              (std::vector<std::string>{
                  "<li><a href=\"../%E8%A9%A6%E5%90%881.html\" title=\"&#x8A66;&#x5408;1.html\">2026-03-01 09:05"
                  "\x81@<bdi>Q</bdi></a>",
                  "<li><a href=\"../%E8%A9%A6%E5%90%8810.html\" title=\"&#x8A66;&#x5408;10.html\">2026-04-01 00:00"
                  "\x81@<bdi>Q</bdi></a>"}));

    // Each row: its date, and the drawing of both sides' HP at the start of each turn on a scale
    // of 20 (y = (100 - HP) / 5, rounded), a new stretch of line and a dot where a creature came
    // in; its text alternative gives the first and last HP and the turns.
    const struct {
        const char* page;
        const char* date;
        std::vector<PicturePoint> self, opponent;
        const char* marks;  // the opponent's dots, if any
        const char* alternative;
    } rows[] = {
        {"%E8%A9%A6%E5%90%881.html", "2026-03-01 09:05", {{0, 0, true}, {1, 8, false}}, {{0, 0, true}, {1, 5, false}},
         nullptr, "\x8e\xa9\x95\xaa 100\x81\xa8" "60\x81\x93\x81" "A\x91\x8a\x8e\xe8 100\x81\xa8" "75\x81\x93\x81" "A2\x83^\x81[\x83\x93"},
        {"%E8%A9%A6%E5%90%882.html", "2026-03-31 23:59", {{0, 0, true}, {1, 11, false}}, {{0, 0, true}, {1, 0, true}},
         "M1,0h0", "\x8e\xa9\x95\xaa 100\x81\xa8" "45\x81\x93\x81" "A\x91\x8a\x8e\xe8 100\x81\xa8" "100\x81\x93\x81" "A2\x83^\x81[\x83\x93"},
        {"%E8%A9%A6%E5%90%8810.html", "2026-04-01 00:00", {{0, 0, true}, {1, 8, false}, {2, 13, false}},
         {{0, 0, true}, {1, 5, false}, {2, 2, true}}, "M2,2h0",
         "\x8e\xa9\x95\xaa 100\x81\xa8" "37\x81\x93\x81" "A\x91\x8a\x8e\xe8 100\x81\xa8" "90\x81\x93\x81" "A3\x83^\x81[\x83\x93"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.page);
        const std::string shown = index_row(page, row.page);
        ASSERT_NE(shown, "");
        EXPECT_NE(shown.find(std::string("<td>") + row.date + "</td>"), std::string::npos) << shown;
        EXPECT_EQ(picture_line(shown, "s"), row.self);
        EXPECT_EQ(picture_line(shown, "o"), row.opponent);
        EXPECT_EQ(picture_line(shown, "\"o m\"").empty(), row.marks == nullptr);
        if (row.marks != nullptr) {
            EXPECT_NE(shown.find(std::string("d=\"") + row.marks + "\""), std::string::npos) << shown;
        }
        EXPECT_NE(shown.find(std::string("aria-label=\"") + row.alternative + "\""), std::string::npos) << shown;
        EXPECT_LT(shown.size() - shown.find("<svg"), 1024u);
    }

    // The statistics of a period: one local day's end falls between 試合2 and 試合10. The rows
    // still list every input; the page names the period and the matches in it.
    fs::remove_all(out);
    args.insert(args.begin(), {"--since", "2026-03-02", "--until", "2026-03-31"});
    EXPECT_EQ(convert(args).status, 1);
    const std::string period = slurp(out / "index.html");
    // 統計の期間：2026-03-02～2026-03-31　この期間の試合：1
    EXPECT_NE(period.find("\x93\x9d\x8cv\x82\xcc\x8a\xfa\x8a\xd4\x81" "F2026-03-02\x81`2026-03-31\x81@\x82\xb1\x82\xcc"
                          "\x8a\xfa\x8a\xd4\x82\xcc\x8e\x8e\x8d\x87\x81" "F1"),
              std::string::npos);
    EXPECT_EQ(stats_rows(period, "<h3>\x91\xce\x90\xed\x91\x8a\x8e\xe8</h3>"), (Rows{{"R", {1}}}));
    EXPECT_EQ(occurrences(period, "<tr data-d="), 4u);
    // In another time zone the same files have other dates, and another match falls in.
    fs::remove_all(out);
    setenv("TZ", "UTC0", 1);
    EXPECT_EQ(convert(args).status, 1);
    const std::string utc = slurp(out / "index.html");
    EXPECT_NE(index_row(utc, "%E8%A9%A6%E5%90%8810.html").find("<td>2026-03-31 15:00</td>"), std::string::npos);
    EXPECT_EQ(stats_rows(utc, "<h3>\x91\xce\x90\xed\x91\x8a\x8e\xe8</h3>"), (Rows{{"Q", {1}}, {"R", {1}}}));
    unsetenv("TZ");
}

TEST_F(Convert, AMatchsDrawingStaysUnderOneKilobyte) {
    // The longest match, with both sides' creatures changing at every turn and HP that takes
    // the most digits: every turn a new stretch of each line and a dot.
    auto match = logs_test::example_match();
    for (int t = 0; t < kTurns; ++t) {
        match->turns[t] = match->turns[0];
        match->turns[t].self_active = match->chosen[t % 2];
        match->turns[t].opponent_active = t % 2 == 0 ? 3 : 4;
        match->self_team[match->chosen[t % 2]].hp_percent[t] = t % 3 == 0 ? 25 : 45;
        match->opponent_team[t % 2 == 0 ? 3 : 4].hp_percent[t] = t % 3 == 0 ? 15 : 35;
        match->turn_committed[t] = 1;
    }
    std::string log;
    write_text_log(*match, log);
    fs::create_directories(dir / "in");
    std::ofstream(dir / "in" / "long.txt", std::ios::binary) << log;
    const Outcome run = convert({"--to", "html", "--index", "--out-dir", (dir / "out").string(), (dir / "in" / "long.txt").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string row = index_row(slurp(dir / "out" / "index.html"), "long.html");
    const std::size_t svg = row.find("<svg");
    ASSERT_NE(svg, std::string::npos) << row;
    const std::string picture = row.substr(svg, row.find("</svg>") + 6 - svg);
    EXPECT_LT(picture.size(), 1024u) << picture;
    // Every point is there, each turn a stretch of its own.
    const std::vector<PicturePoint> self = picture_line(row, "s");
    ASSERT_EQ(self.size(), static_cast<std::size_t>(kTurns));
    for (int t = 0; t < kTurns; ++t) {
        EXPECT_EQ(self[t], (PicturePoint{t, t % 3 == 0 ? 15 : 11, true})) << t;
    }
    EXPECT_EQ(picture_line(row, "o").size(), static_cast<std::size_t>(kTurns));
}

TEST_F(Convert, IndexPageReadInABrowser) {
    constexpr char chromium[] = BATTLENOTE_CHROMIUM;
    if (chromium[0] == '\0') {
        GTEST_SKIP() << "no chromium in this build (scripts/packages/browser lists it; the "
                        "sanitizer build leaves it out)";
    }
    fs::create_directories(dir / "in");
    // The worked example with texts that would be markup, under a name that would be too.
    auto match = logs_test::example_match();
    logs_test::set_text(match->self_player_name, "<b>P</b>&amp;");
    logs_test::set_text(match->self_team[4].name, "A4<i>");
    logs_test::set_text(match->opponent_team[3].name, "B3\"<x>");
    std::string log;
    write_text_log(*match, log);
    const fs::path markup = dir / "in" / "b<i>&.txt";
    std::ofstream(markup, std::ios::binary) << log;
    const fs::path japanese = copy_fixture("hand_edited.txt", dir / "in" / "\xE5\xAF\xBE\xE6\x88\xA6 1.txt");  // 対戦 1.txt
    const fs::path example = copy_fixture("example.txt", dir / "in" / "a.txt");
    const fs::path refused = copy_fixture("no_turns.txt", dir / "in" / "c.txt");
    const fs::path missing = dir / "in" / "0 missing.txt";

    for (const char* encoding : {"cp932", "utf-8"}) {
        SCOPED_TRACE(encoding);
        const fs::path out = dir / encoding;
        fs::create_directories(out);
        const Outcome run = convert({"--to", "html", "--encoding", encoding, "--out-dir", out.string(), "--index",
                                     japanese.string(), markup.string(), refused.string(), missing.string(),
                                     example.string()});
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_EQ(line_count(run.err), 2) << run.err;
        const std::string page = slurp(out / "index.html");
        EXPECT_NE(page.find(std::string("charset=") + (std::string(encoding) == "cp932" ? "Shift_JIS" : "UTF-8")),
                  std::string::npos);

        const std::string dom = browser_test::browser_document(chromium, out.string(), "index.html");

        // One row for each input and the heading row, in the order of the file names; the two
        // refused inputs with their reasons in Japanese and no link; a page under its own name.
        const std::string rows = dom.substr(0, dom.find("</table>"));
        EXPECT_EQ(occurrences(rows, "<tr"), 6u) << dom;
        const std::vector<std::string> names = {"0 missing.txt", "a.html", "b&lt;i&gt;&amp;.html", "c.txt",
                                                "\xE5\xAF\xBE\xE6\x88\xA6 1.html"};
        std::size_t at = 0;
        for (const std::string& name : names) {
            const std::size_t found = rows.find(name, at);
            EXPECT_NE(found, std::string::npos) << name << " missing or out of order in\n" << dom;
            at = found == std::string::npos ? at : found;
        }
        // テキストログではありません, ファイルがありません
        EXPECT_NE(rows.find("\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88\xE3\x83\xAD\xE3\x82\xB0\xE3\x81\xA7"
                            "\xE3\x81\xAF\xE3\x81\x82\xE3\x82\x8A\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"),
                  std::string::npos) << rows;
        EXPECT_NE(rows.find("\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE3\x81\x8C\xE3\x81\x82\xE3\x82\x8A"
                            "\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93"),
                  std::string::npos) << rows;
        // The folder of the inputs and the number of matches read: 読み込んだ試合：3
        EXPECT_NE(rows.find((dir / "in").string()), std::string::npos) << rows;
        EXPECT_NE(rows.find("\xE8\xAA\xAD\xE3\x81\xBF\xE8\xBE\xBC\xE3\x82\x93\xE3\x81\xA0\xE8\xA9\xA6\xE5\x90\x88"
                            "\xEF\xBC\x9A" "3"),
                  std::string::npos) << rows;

        // Each link leads to the page of its log beside the index.
        const std::vector<std::string> links = attribute_values(rows, "href");
        ASSERT_EQ(links.size(), 3u) << dom;
        const std::vector<std::string> pages = {"a.html", "b<i>&.html", "\xE5\xAF\xBE\xE6\x88\xA6 1.html"};
        for (std::size_t i = 0; i < links.size(); ++i) {
            EXPECT_EQ(percent_decoded(links[i]), pages[i]);
            EXPECT_TRUE(fs::is_regular_file(out / pages[i])) << pages[i];
        }

        // Texts decoded, in their cells: players, picks in order, lead, turns; each isolated.
        EXPECT_NE(dom.find("<td><bdi>P</bdi></td><td><bdi>Q</bdi></td>"), std::string::npos) << dom;
        const std::string texts = without_bdi(dom);
        EXPECT_NE(texts.find("<td>P</td><td>Q</td><td>A4</td><td>A0</td><td>A2</td><td>B3</td><td>2</td>"),
                  std::string::npos) << texts;
        EXPECT_NE(texts.find("<td>\xE3\x81\x9F\xE3\x82\x8D\xE3\x81\x86</td><td>\xE3\x81\x98\xE3\x82\x8D\xE3\x81\x86</td>"),
                  std::string::npos) << texts;  // たろう, じろう
        // Texts that look like markup stay texts: no element made of them.
        EXPECT_NE(texts.find("<td>&lt;b&gt;P&lt;/b&gt;&amp;amp;</td><td>Q</td><td>A4&lt;i&gt;</td>"), std::string::npos) << texts;
        EXPECT_NE(texts.find("<td>B3\"&lt;x&gt;</td>"), std::string::npos) << texts;
        for (const char* element : {"<b>", "<i>", "<x>", "<i "}) EXPECT_EQ(dom.find(element), std::string::npos) << element;
    }
}

TEST_F(Convert, DashIsStandardInputOrOutput) {
    const fs::path file_out = dir / "out.txt";
    const struct {
        std::vector<std::string> args;
        const char* stdin_fixture;
        int status;
        const char* expected;  // what -o's file (or standard output, for -o -) holds; none if refused
    } cases[] = {
        {{"--to", "html", "-", "-o", "-"}, "example.txt", 0, "example.html"},
        {{"--to", "wiki", fixture_path("hand_edited.txt"), "-o", "-"}, nullptr, 0,
         "hand_edited.expected.wiki.txt"},
        {{"--to", "text", "-", "-o", file_out.string()}, "example.txt", 0, "example.txt"},
        {{"--to", "html", "-", "-o", "-"}, "no_turns.txt", 1, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[2] + " -o " + c.args[4]);
        fs::remove(file_out);
        const Outcome run =
            convert(c.args, c.stdin_fixture ? fs::path(fixture_path(c.stdin_fixture)) : "/dev/null");
        EXPECT_EQ(run.status, c.status) << run.err;
        if (c.expected == nullptr) {
            // A refused standard input is named "-" and writes nothing.
            EXPECT_EQ(run.err.rfind("battlenote-convert: -: ", 0), 0u) << run.err;
            EXPECT_EQ(run.out, "");
            continue;
        }
        EXPECT_EQ(run.err, "");
        const std::string got = c.args[4] == "-" ? run.out : slurp(file_out);
        EXPECT_TRUE(same_log(read_fixture(c.expected), got));
    }
}

}  // namespace
