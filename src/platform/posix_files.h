// Reading and writing whole files on a POSIX file system, for the backends and tools that run
// there. Paths are the file system's own bytes.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What came of reading a file. Only a regular file is read: anything else is refused before a
// byte is read, without waiting for a writer or a device.
enum class FileRead {
    read,         // bytes hold the whole file
    cannot_open,  // errno says why: no such file, no permission, ...
    folder,
    named_pipe,
    device,
    socket,
    too_large,    // larger than the limit the caller named
    cannot_read,  // errno says why
};

// What a caller saw of a name a moment before it reads or writes the file, from a look of its
// own: the file functions then need not ask the system the same again. A file is still checked
// once it is open, so a name that changed meanwhile is refused or handled as before.
enum class NameSeen : std::uint8_t {
    unknown,
    absent,      // no such name (lstat said ENOENT)
    plain_file,  // a plain file: for a read, what stat said; for a write, lstat (so no link)
};

// A file named from an open folder: the folder (AT_FDCWD, the working folder) and the file's
// name in it, which is all the system has to walk to find it. A caller that names many files of
// one folder opens it once and names them so, with their whole paths beside for the rest.
struct NameIn {
    int folder;
    const char* name;
};

// The names of one folder as one read of its listing shows them, each with what it is and, for a
// plain file, its identity: for a caller about to look at many names of one folder, which would
// otherwise ask the system once for each. A name a listing cannot vouch for (a link, a folder,
// anything but a plain file) is left for the caller to look at itself.
class FolderListing {
public:
    enum class Kind : std::uint8_t {
        absent,      // no such name in the folder
        plain_file,  // a plain file, whose identity is dev and ino
        other,       // to be looked at by name
    };
    struct Look {
        Kind kind = Kind::other;
        dev_t dev = 0;
        ino_t ino = 0;
    };

    // Reads the listing of the folder open as folder (AT_FDCWD: the working folder). False, and
    // empty, when it cannot be read, when it holds more than most names, or when it could say
    // other than a look at each name would: on a file system whose listings may give other
    // identities than its files, or with anything mounted below the folder.
    bool read(int folder, std::size_t most);
    // What the name (without its folder) was in the listing read; other when none was read.
    Look look(std::string_view name) const;

private:
    struct Entry {
        std::uint32_t name_at, name_size;
        unsigned char type;
        ino_t ino;
    };
    const Entry* find(std::string_view name) const;
    std::string names_;
    std::vector<Entry> entries_;
    // An open-addressed table of the entries by their names' hashes: entry index + 1, 0 for none.
    std::vector<std::uint32_t> slots_;
    dev_t dev_ = 0;
    bool read_ = false;
};

// Reads the regular file path into bytes, if it holds at most limit bytes. With seen
// plain_file the name is opened at once, as in names it when given; opened stays what the open
// file's fstat said.
FileRead read_regular_file(const char* path, std::size_t limit, std::string& bytes,
                           NameSeen seen = NameSeen::unknown, struct stat* opened = nullptr,
                           NameIn in = {AT_FDCWD, nullptr});

// Writes size bytes from data to the open file fd, going on after a write cut short or
// interrupted by a signal; false with errno set when a write fails.
bool write_all(int fd, const char* data, std::size_t size);

// How a file is written. Either way a symbolic link is followed to the file it finally names,
// which is the one written (or made, where its folder exists); the link stays a link. Either way
// something other than a plain file is refused (EISDIR, EPERM), and so is a read-only file
// (EACCES), which is not written behind its owner's back, not even by root who may write any
// file. A replaced or overwritten file keeps its permission bits, and its owner and group where
// the system lets the writer give them; a new file gets the usual permissions (0666 less the
// umask) and the writer as its owner.
enum class WriteWay {
    // A new file is written beside the old one and renamed over it, so that a failure at any
    // point, a crash of the system included (with flush), leaves the old file as it was. Where
    // the folder takes no new file but the file may be written, the file is written in place
    // instead, once the room for its new length is known to be there (see over). A file with
    // other hard links is detached from them: they keep the old bytes.
    replace,
    // An existing file is written over in place, once the room for the new length is taken (the
    // file-size limit, a quota or a full disk refuse that step before an old byte changes; where
    // the file system cannot take room in advance, the free space and the limit are checked
    // instead). A file no shorter than the new length whose blocks cover all of it holds the
    // room already. A new file is made under its own name and taken away again when its writing
    // fails. For files that can always be made again, where a new file for each write costs
    // more than it saves.
    over,
};

// Writes a file in pieces, for contents too large to hold in memory at once. Nothing the writer
// wrote stays when it is destroyed before finish (or finish fails): an old file keeps its bytes
// (an input/output error half-way through an in-place write aside), a new one is taken away.
// Writing in place holds the pieces in memory until finish, since the length must be known
// first. With flush, the bytes reach the disk before finish returns.
//
// The new file of a replacement is named after the file, hidden: ".NAME.new-N" with N from 0 to
// 7, beside it, and locked while it is written, so that the next write of the same file takes
// away one left by a writer that was killed, and never one still being written.
class FileWriter {
public:
    FileWriter() = default;
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;
    ~FileWriter();

    // False, with errno set, when path cannot be written that way. With WriteWay::over, seen
    // spares the look at the name: absent makes the file at once, plain_file writes over it
    // without following a link (a name that became a link or went away takes the usual way).
    // in, when given, names the same file for the opens that seen spares a look (see NameIn).
    bool open(const char* path, WriteWay way, bool flush, NameSeen seen = NameSeen::unknown,
              NameIn in = {AT_FDCWD, nullptr});
    bool write(const char* data, std::size_t size);
    // Puts the written bytes in place; false, with errno set, when they could not be.
    bool finish();
    // Writes bytes, the last piece, and finishes, without holding a copy of them in memory.
    bool write_and_finish(std::string_view bytes);

private:
    void abandon();
    bool put_in_place(std::string_view bytes);

    std::string target_;    // the file finally written
    std::string temp_;      // the new file beside it, when replacing
    std::string pending_;   // what is written in place at finish
    NameIn in_{AT_FDCWD, nullptr};  // the target from its folder, for the open in place
    int fd_ = -1;
    int lock_fd_ = -1;
    bool in_place_ = false;
    bool seen_plain_ = false;  // in place, over a name last seen a plain file
    bool made_ = false;     // a new file under the target's own name
    bool exists_ = false;
    bool flush_ = true;
};

// Writes bytes as the file path names, as a whole; false with errno set when it cannot.
bool write_whole_file(const char* path, std::string_view bytes, WriteWay way, bool flush = true,
                      NameSeen seen = NameSeen::unknown, NameIn in = {AT_FDCWD, nullptr});

// The same, the way a save writes: replaced.
bool replace_file(const char* path, const std::string& bytes, bool flush = true);

// Whether name (a file name, without its folder) is that of a replacement's new file.
bool is_new_file_name(std::string_view name);

// Makes the folder path names and every missing folder above it, each with mode (less the
// umask); false with errno set when one cannot be made or a part of the path is no folder.
bool make_folders(const char* path, unsigned mode = 0777);

// While one lives, a write that checks the file-size limit (ulimit -f) takes the limit as it was
// when it was made instead of asking the system each time: for a run that writes many files,
// which nothing in it changes the limit of. One at a time.
class FileSizeLimitHeld {
public:
    FileSizeLimitHeld();
    ~FileSizeLimitHeld();
    FileSizeLimitHeld(const FileSizeLimitHeld&) = delete;
    FileSizeLimitHeld& operator=(const FileSizeLimitHeld&) = delete;
};

// A write past the file-size limit (ulimit -f) then fails with EFBIG, which a save reports like
// any other failure, rather than ending the process with SIGXFSZ and losing what it holds. Call
// once at start.
void keep_running_past_file_size_limit();
