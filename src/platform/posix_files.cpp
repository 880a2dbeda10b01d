// Whole-file reading and replacing on a POSIX file system.
#include "platform/posix_files.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileRead kind_of(mode_t mode) {
    if (S_ISREG(mode)) return FileRead::read;
    if (S_ISDIR(mode)) return FileRead::folder;
    if (S_ISFIFO(mode)) return FileRead::named_pipe;
    if (S_ISSOCK(mode)) return FileRead::socket;
    return FileRead::device;
}

}  // namespace

FileRead read_regular_file(const char* path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // What the name stands for is known before it is opened, since opening some devices already
    // does something.
    struct stat info {};
    if (stat(path, &info) != 0) return FileRead::cannot_open;
    if (const FileRead kind = kind_of(info.st_mode); kind != FileRead::read) return kind;
    // Opened without waiting, and checked again, in case another file took the name meanwhile:
    // a named pipe with no writer would otherwise hold the open, and a device the reads.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return FileRead::cannot_open;
    FileRead result = fstat(fd, &info) == 0 ? kind_of(info.st_mode) : FileRead::cannot_read;
    if (result == FileRead::read && static_cast<std::uintmax_t>(info.st_size) > limit) {
        result = FileRead::too_large;
    }
    if (result == FileRead::read) {
        bytes.reserve(static_cast<std::size_t>(info.st_size));
        // A file that grows while it is read is still refused past the limit.
        char chunk[65536];
        for (;;) {
            const ssize_t n = read(fd, chunk, sizeof chunk);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                result = FileRead::cannot_read;
                break;
            }
            if (static_cast<std::size_t>(n) > limit - bytes.size()) {
                result = FileRead::too_large;
                break;
            }
            bytes.append(chunk, static_cast<std::size_t>(n));
        }
    }
    const int error = errno;
    close(fd);
    errno = error;
    if (result != FileRead::read) bytes.clear();
    return result;
}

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

namespace {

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

// The most links followed from one name, as the system itself follows at most.
constexpr int kMostLinks = 40;

// The path the file path names finally: each symbolic link is followed to the path it holds,
// read against the link's own folder when relative, until a name that is no link, which need not
// exist yet. False, with errno set, for links that go round in a circle.
bool final_path(const char* path, std::string& target) {
    target = path;
    char link[PATH_MAX];
    for (int links = 0;; ++links) {
        struct stat info {};
        if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (links == kMostLinks) {
            errno = ELOOP;
            return false;
        }
        const ssize_t n = readlink(target.c_str(), link, sizeof link);
        if (n < 0) return false;
        if (n == 0 || static_cast<std::size_t>(n) == sizeof link) {
            errno = n == 0 ? ENOENT : ENAMETOOLONG;
            return false;
        }
        const std::size_t slash = target.rfind('/');
        if (link[0] == '/' || slash == std::string::npos) {
            target.assign(link, static_cast<std::size_t>(n));
        } else {
            target.resize(slash + 1);
            target.append(link, static_cast<std::size_t>(n));
        }
    }
}

// Refuses what is not to be replaced: something other than a file, and a read-only file, which is
// not replaced behind its owner's back (not even by root, who may write any file).
bool may_replace(const std::string& target, bool& exists, struct stat& old) {
    exists = stat(target.c_str(), &old) == 0;
    if (!exists) return true;
    if (!S_ISREG(old.st_mode)) {
        errno = S_ISDIR(old.st_mode) ? EISDIR : EPERM;
        return false;
    }
    if ((old.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return access(target.c_str(), W_OK) == 0;
}

}  // namespace

bool replace_file(const char* path, const std::string& bytes, bool flush) {
    // A link stays a link: the file it names is replaced, and the new file is written in that
    // file's folder, since a rename cannot cross file systems.
    std::string target;
    if (!final_path(path, target)) return false;
    // A new file gets the usual permissions, not mkstemp's owner-only ones; a replaced one keeps
    // its own.
    const mode_t mask = umask(0);
    umask(mask);
    mode_t mode = 0666 & ~mask;
    bool exists = false;
    struct stat old {};
    if (!may_replace(target, exists, old)) return false;
    if (exists) mode = old.st_mode & 07777;
    // The new file is written beside the old one under its name and a random ending; a name so
    // long that the ending would not fit is shortened, since the file system refuses longer names.
    std::string temp = target;
    const std::size_t slash = temp.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    constexpr std::size_t ending = sizeof ".XXXXXX" - 1;
    if (temp.size() - name_start + ending > NAME_MAX) temp.resize(name_start + NAME_MAX - ending);
    temp += ".XXXXXX";
    const int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // The replacement keeps the old file's owner and group where the system lets this process
    // give them (root may; others may keep a group they belong to), so that a file root saves
    // stays its owner's; otherwise it is the saver's own, as any new file is. Before the mode,
    // since a change of owner clears the set-id bits.
    if (exists && (old.st_uid != geteuid() || old.st_gid != getegid())) {
        const bool kept = fchown(fd, old.st_uid, old.st_gid) == 0 ||
                          fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0;
        (void)kept;
    }
    bool ok = fchmod(fd, mode) == 0 && write_all(fd, bytes.data(), bytes.size()) &&
              (!flush || fsync(fd) == 0);
    int error = errno;
    if (close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && exists && !flush && swap_into_place(temp.c_str(), target.c_str())) return true;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        unlink(temp.c_str());
        errno = error;
    }
    return ok;
}

void keep_running_past_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }
