// Whole-file reading and replacing on a POSIX file system, for the backends and tools that run
// there. Paths are the file system's own bytes.
#pragma once

#include <cstddef>
#include <string>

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

// Reads the regular file path into bytes, if it holds at most limit bytes.
FileRead read_regular_file(const char* path, std::size_t limit, std::string& bytes);

// Writes size bytes from data to the open file fd, going on after a write cut short or
// interrupted by a signal; false with errno set when a write fails.
bool write_all(int fd, const char* data, std::size_t size);

// Writes bytes to a new file beside the file path names and renames it over that file, so that a
// failure at any point leaves an existing file as it was and no temporary file behind. A symbolic
// link is followed to the file it names, which is the one replaced (keeping its permission
// bits, and its owner and group where the system allows) or made; the link stays a link. A file
// with other hard links is detached from them: they keep the old bytes. With flush, the new bytes reach the disk before the
// rename, so that not even a crash of the system can leave an empty file in place of the old
// one; a tool whose outputs can always be made again may skip that wait. On failure errno says
// why.
bool replace_file(const char* path, const std::string& bytes, bool flush = true);

// A write past the file-size limit (ulimit -f) then fails with EFBIG, which a save reports like
// any other failure, rather than ending the process with SIGXFSZ and losing what it holds. Call
// once at start.
void keep_running_past_file_size_limit();
