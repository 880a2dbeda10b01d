// Writing a converted output in place.
#include "convert/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

bool write_output_file(const char* path, const std::string& bytes) {
    // Opened without creating first, so that an existing file is checked before a byte of it
    // changes; O_NONBLOCK keeps a named pipe from holding the open.
    int fd = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    bool existed = fd >= 0;
    if (fd < 0) {
        if (errno != ENOENT) return false;
        // No O_EXCL: a link that leads nowhere yet makes the file it names.
        fd = open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd < 0) return false;
    }
    struct stat info {};
    bool ok = true;
    if (existed) {
        ok = fstat(fd, &info) == 0;
        if (ok && !S_ISREG(info.st_mode)) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
            ok = false;
        } else if (ok && (info.st_mode & 0222) == 0) {
            errno = EACCES;
            ok = false;
        }
    }
    // The old bytes are written over and the rest cut off, rather than cut first: an output that
    // stays the same length keeps its blocks, and the file system has nothing to allocate.
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    if (ok && existed && static_cast<std::size_t>(info.st_size) > bytes.size()) {
        ok = ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    }
    const int error = errno;
    if (close(fd) != 0 && ok) return false;
    errno = error;
    return ok;
}
