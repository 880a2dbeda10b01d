// Writing a converted output: straight into a new name, or over an existing file once the room
// for the new bytes is known to be there.
#include "convert/output_file.h"

#include "platform/posix_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

bool close_keeping_error(int fd, bool ok) {
    const int error = errno;
    if (close(fd) != 0 && ok) return false;
    errno = error;
    return ok;
}

// Writes over an existing output. The file is first made to hold the new length in blocks of its
// own: the file-size limit, a quota or a full disk refuses that step, before any old byte changes.
bool write_over(int fd, const char* path, const std::string& bytes) {
    struct stat info {};
    if (fstat(fd, &info) != 0) return close_keeping_error(fd, false);
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return close_keeping_error(fd, false);
    }
    // A read-only file is not written behind its owner's back, not even by root.
    if ((info.st_mode & 0222) == 0) {
        errno = EACCES;
        return close_keeping_error(fd, false);
    }
    if (!bytes.empty() && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0) {
        if (errno == EOPNOTSUPP || errno == ENOSYS) {
            // A file system that cannot promise the room gets the whole file replaced instead.
            close(fd);
            return replace_file(path, bytes, false);
        }
        const int error = errno;
        // A full disk may have let part of the room be taken: the old length comes back.
        const bool restored = ftruncate(fd, info.st_size) == 0;
        (void)restored;
        errno = error;
        return close_keeping_error(fd, false);
    }
    bool ok = write_all(fd, bytes.data(), bytes.size());
    if (ok && static_cast<std::size_t>(info.st_size) > bytes.size()) {
        ok = ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    }
    return close_keeping_error(fd, ok);
}

}  // namespace

bool write_output_file(const char* path, const std::string& bytes) {
    // O_NONBLOCK keeps a named pipe from holding the open; it is refused as no plain file.
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) return write_over(fd, path, bytes);
    if (errno != ENOENT) return false;
    // No O_EXCL: a link that leads nowhere yet makes the file it names.
    fd = open(path, O_WRONLY | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool ok = close_keeping_error(fd, write_all(fd, bytes.data(), bytes.size()));
    if (!ok) {
        // Nothing was there before: a cut output would only pass for a whole one.
        const int error = errno;
        unlink(path);
        errno = error;
    }
    return ok;
}
