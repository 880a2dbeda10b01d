// Whole-file reading and replacing on a POSIX file system.
#include "platform/posix_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

bool read_whole_file(const char* path, std::string& bytes) {
    bytes.clear();
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        close(fd);
        return false;
    }
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            close(fd);
            bytes.clear();
            return false;
        }
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    close(fd);
    return true;
}

namespace {

bool write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Puts the new file in place of an existing one by swapping the two names, then removes the old
// file. A rename over an existing file would do the same in one step, but on ext4 it also starts
// writing the new file to the disk and waits for that, which is what a caller that does not flush
// wants to spare. False when the file system cannot swap names; nothing has changed then.
bool swap_into_place(const char* temp, const char* path) {
#ifdef RENAME_EXCHANGE
    if (renameat2(AT_FDCWD, temp, AT_FDCWD, path, RENAME_EXCHANGE) != 0) return false;
    unlink(temp);
    return true;
#else
    (void)temp;
    (void)path;
    return false;
#endif
}

}  // namespace

bool replace_file(const char* path, const std::string& bytes, bool flush) {
    // The new file is written beside the old one under its name and a random ending; a name so
    // long that the ending would not fit is shortened, since the file system refuses longer names.
    std::string temp = path;
    const std::size_t slash = temp.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    constexpr std::size_t ending = sizeof ".XXXXXX" - 1;
    if (temp.size() - name_start + ending > NAME_MAX) temp.resize(name_start + NAME_MAX - ending);
    temp += ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // A new file gets the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat old {};
    const bool exists = stat(path, &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode) || (old.st_mode & 0222) == 0 || access(path, W_OK) != 0) {
            // A read-only file is not replaced behind its owner's back.
            close(fd);
            unlink(temp.c_str());
            return false;
        }
        mode = old.st_mode & 07777;
    }
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, bytes.data(), bytes.size()) &&
              (!flush || fsync(fd) == 0);
    ok = close(fd) == 0 && ok;
    if (ok && exists && !flush && swap_into_place(temp.c_str(), path)) return true;
    if (ok) ok = rename(temp.c_str(), path) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}
