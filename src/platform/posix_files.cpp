// Whole-file reading and replacing on a POSIX file system.
#include "platform/posix_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

}  // namespace

bool replace_file(const char* path, const std::string& bytes, bool flush) {
    std::string temp = path;
    temp += ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // A new file gets the usual permissions, not mkstemp's owner-only ones.
    const mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    struct stat old {};
    if (stat(path, &old) == 0) {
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
    if (ok) ok = rename(temp.c_str(), path) == 0;
    if (!ok) unlink(temp.c_str());
    return ok;
}
