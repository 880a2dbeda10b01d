// The file functions given what a caller saw of a name a moment before: a name that changed
// meanwhile is still read and written by the rules (a link followed and kept, something other
// than a plain file refused), and a read gives the whole file whatever length the system tells.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/posix_files.h"

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

class SeenNames : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/battlenote-files-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(SeenNames, WritesByTheRulesWhateverTheNameBecame) {
    const std::string bytes = "new bytes\r\n";
    for (const NameSeen seen : {NameSeen::unknown, NameSeen::absent, NameSeen::plain_file}) {
        SCOPED_TRACE(static_cast<int>(seen));
        fs::remove_all(dir / "out");
        fs::create_directories(dir / "out/pages");
        const fs::path out = dir / "out";

        // Still a plain file, longer than the new bytes: they alone are left.
        put(out / "plain.html", std::string(10000, 'x'));
        EXPECT_TRUE(write_whole_file((out / "plain.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_EQ(slurp(out / "plain.html"), bytes);

        // Now a link: the file it names is written, and it stays a link.
        put(out / "pages/page.html", "old");
        fs::create_symlink("pages/page.html", out / "link.html");
        EXPECT_TRUE(write_whole_file((out / "link.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_TRUE(fs::is_symlink(out / "link.html"));
        EXPECT_EQ(slurp(out / "pages/page.html"), bytes);

        // A link to a file not there yet makes it; the link stays.
        fs::create_symlink("pages/new.html", out / "dangling.html");
        EXPECT_TRUE(write_whole_file((out / "dangling.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_TRUE(fs::is_symlink(out / "dangling.html"));
        EXPECT_EQ(slurp(out / "pages/new.html"), bytes);

        // Gone, or never there: made.
        EXPECT_TRUE(write_whole_file((out / "made.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_EQ(slurp(out / "made.html"), bytes);

        // Read-only: refused, and left as it was.
        put(out / "kept.html", "kept");
        fs::permissions(out / "kept.html", fs::perms::owner_read);
        errno = 0;
        EXPECT_FALSE(write_whole_file((out / "kept.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(slurp(out / "kept.html"), "kept");

        // A folder or a named pipe: refused without a byte written.
        fs::create_directories(out / "folder.html");
        EXPECT_FALSE(write_whole_file((out / "folder.html").c_str(), bytes, WriteWay::over, false, seen));
        ASSERT_EQ(mkfifo((out / "pipe.html").c_str(), 0644), 0);
        EXPECT_FALSE(write_whole_file((out / "pipe.html").c_str(), bytes, WriteWay::over, false, seen));
        EXPECT_TRUE(fs::is_fifo(out / "pipe.html"));

        // Nothing else was left in the folders.
        EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 8);
        EXPECT_EQ(std::distance(fs::directory_iterator(out / "pages"), fs::directory_iterator()), 2);
    }
}

TEST_F(SeenNames, ReadsTheWholeFileAndRefusesWhatIsNoPlainFile) {
    std::string bytes;
    struct stat opened {};
    for (const NameSeen seen : {NameSeen::unknown, NameSeen::plain_file}) {
        SCOPED_TRACE(static_cast<int>(seen));
        // Lengths about the sizes a read takes at once, and an empty file.
        for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{65535}, std::size_t{65536},
                                         std::size_t{200000}}) {
            std::string written(length, 'a');
            for (std::size_t i = 0; i < length; ++i) written[i] = static_cast<char>('a' + i % 26);
            put(dir / "log.txt", written);
            EXPECT_EQ(read_regular_file((dir / "log.txt").c_str(), 1 << 20, bytes, seen, &opened), FileRead::read);
            EXPECT_EQ(bytes, written) << length;
            EXPECT_EQ(static_cast<std::size_t>(opened.st_size), length);
        }
        // The limit holds at its byte.
        put(dir / "log.txt", std::string(1000, 'a'));
        EXPECT_EQ(read_regular_file((dir / "log.txt").c_str(), 1000, bytes, seen), FileRead::read);
        EXPECT_EQ(read_regular_file((dir / "log.txt").c_str(), 999, bytes, seen), FileRead::too_large);
        EXPECT_EQ(bytes, "");

        // A file whose length the system does not tell is read to its end.
        EXPECT_EQ(read_regular_file("/proc/self/status", 1 << 20, bytes, seen), FileRead::read);
        EXPECT_NE(bytes.find("VmRSS"), std::string::npos);

        // A name that became a named pipe or a folder is refused, without waiting for a writer.
        fs::remove_all(dir / "other.txt");
        ASSERT_EQ(mkfifo((dir / "other.txt").c_str(), 0644), 0);
        EXPECT_EQ(read_regular_file((dir / "other.txt").c_str(), 1000, bytes, seen), FileRead::named_pipe);
        fs::remove(dir / "other.txt");
        fs::create_directories(dir / "other.txt");
        EXPECT_EQ(read_regular_file((dir / "other.txt").c_str(), 1000, bytes, seen), FileRead::folder);
        fs::remove(dir / "other.txt");
        EXPECT_EQ(read_regular_file((dir / "other.txt").c_str(), 1000, bytes, seen), FileRead::cannot_open);
        EXPECT_EQ(errno, ENOENT);
    }
}

// A folder's listing says of each name what a look at it would, or leaves the name to be looked
// at: a plain file with the identity stat gives it, a name not there, and anything else.
TEST_F(SeenNames, AListingSaysWhatALookAtEachNameWould) {
    put(dir / "plain.txt", "log");
    fs::create_hard_link(dir / "plain.txt", dir / "hard.txt");
    fs::create_symlink("plain.txt", dir / "link.txt");
    fs::create_symlink("nowhere.txt", dir / "dangling.txt");
    fs::create_directories(dir / "folder.txt");
    ASSERT_EQ(mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    const int folder = open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    FolderListing listing;
    // Nothing read yet: every name is left to a look.
    EXPECT_EQ(listing.look("plain.txt").kind, FolderListing::Kind::other);
    // Only on file systems known to give listings their files' identities (this test's is one of
    // those where it runs: /tmp on ext4 or tmpfs).
    if (!listing.read(folder, 100)) {
        close(folder);
        GTEST_SKIP() << "no listing to be trusted on this file system";
    }
    struct stat plain {};
    ASSERT_EQ(stat((dir / "plain.txt").c_str(), &plain), 0);
    for (const char* name : {"plain.txt", "hard.txt"}) {
        const FolderListing::Look seen = listing.look(name);
        EXPECT_EQ(seen.kind, FolderListing::Kind::plain_file) << name;
        EXPECT_EQ(seen.dev, plain.st_dev) << name;
        EXPECT_EQ(seen.ino, plain.st_ino) << name;
    }
    for (const char* name : {"link.txt", "dangling.txt", "folder.txt", "pipe.txt", ".", "..", "", "folder.txt/x"}) {
        EXPECT_EQ(listing.look(name).kind, FolderListing::Kind::other) << name;
    }
    for (const char* name : {"nothing.txt", "plain", "plain.txt2", "PLAIN.TXT"}) {
        EXPECT_EQ(listing.look(name).kind, FolderListing::Kind::absent) << name;
    }
    // A folder of more names than asked for is not read: a look at each costs less then.
    EXPECT_FALSE(listing.read(folder, 5));
    EXPECT_EQ(listing.look("plain.txt").kind, FolderListing::Kind::other);
    close(folder);
}

}  // namespace
