// Reading and writing whole files on a POSIX file system.
#include "platform/posix_files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <csignal>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/vfs.h>
#endif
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

FileRead read_regular_file(const char* path, std::size_t limit, std::string& bytes, NameSeen seen,
                           struct stat* opened, NameIn in) {
    // bytes keeps its length until the read, so that a buffer reused from file to file is not
    // filled with zeros before each read fills it.
    // What the name stands for is known before it is opened, since opening some devices already
    // does something.
    struct stat info {};
    if (seen != NameSeen::plain_file) {
        if (stat(path, &info) != 0) {
            bytes.clear();
            return FileRead::cannot_open;
        }
        if (const FileRead kind = kind_of(info.st_mode); kind != FileRead::read) {
            bytes.clear();
            return kind;
        }
    }
    // Opened without waiting, and checked again, in case another file took the name meanwhile:
    // a named pipe with no writer would otherwise hold the open, and a device the reads.
    const bool named_in = seen == NameSeen::plain_file && in.name != nullptr;
    const int fd = openat(named_in ? in.folder : AT_FDCWD, named_in ? in.name : path,
                          O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        bytes.clear();
        return FileRead::cannot_open;
    }
    FileRead result = fstat(fd, &info) == 0 ? kind_of(info.st_mode) : FileRead::cannot_read;
    if (opened != nullptr) *opened = info;
    if (result == FileRead::read && static_cast<std::uintmax_t>(info.st_size) > limit) {
        result = FileRead::too_large;
    }
    std::size_t size = 0;
    if (result == FileRead::read) {
        // Read straight into bytes, with room for the length fstat gave and one byte more. A file
        // that holds that length once read has ended there (one read for a file nobody writes);
        // one that grows is read on, and still refused past the limit, and so is one whose length
        // the system does not tell (/proc).
        const std::size_t expected = static_cast<std::size_t>(info.st_size);
        bytes.resize(expected + 1);
        for (;;) {
            if (size == bytes.size()) bytes.resize(size + std::min<std::size_t>(65536, limit + 1 - size));
            const ssize_t n = read(fd, &bytes[size], bytes.size() - size);
            if (n == 0) break;
            if (n < 0) {
                if (errno == EINTR) continue;
                result = FileRead::cannot_read;
                break;
            }
            size += static_cast<std::size_t>(n);
            if (size > limit) {
                result = FileRead::too_large;
                break;
            }
            if (size == expected && expected != 0) break;
        }
    }
    const int error = errno;
    close(fd);
    errno = error;
    if (result == FileRead::read) {
        bytes.resize(size);
    } else {
        bytes.clear();
    }
    return result;
}

namespace {

#ifdef __linux__
// Whether the file system the folder open as fd is on gives each plain file in a listing its own
// identity, as a look at its name would: not so on some (vfat numbers a file afresh, an overlay
// may give the layer's number), so only those known to are trusted; and whether a name is found
// only as the listing shows it (xfs may be made to find names whatever their case, with no mark
// on the folder, so it is left out).
bool listing_gives_identities(int fd) {
    struct statfs info {};
    if (fstatfs(fd, &info) != 0) return false;
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0xEF53UL:      // ext2, ext3, ext4
    case 0x9123683EUL:  // btrfs
    case 0x01021994UL:  // tmpfs
        break;
    default:
        return false;
    }
    // A folder whose names are found whatever their case (ext4's and tmpfs's casefold) holds a
    // name the listing does not show byte for byte: its absence there says nothing.
    constexpr int kCaseFolded = 0x40000000;  // FS_CASEFOLD_FL
    int flags = 0;
    return ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & kCaseFolded) == 0;
}

// A field of /proc/self/mountinfo, whose spaces, tabs, line ends and backslashes are written
// \ooo, as the bytes it stands for.
std::string mount_field(std::string_view field) {
    std::string bytes;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3') {
            bytes += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            bytes += field[i];
        }
    }
    return bytes;
}

// Whether anything is mounted below the folder open as fd (or the working folder): a file or
// folder mounted over one of its names is not what its listing shows. True when it cannot be told.
bool mounts_below(int fd) {
    char link[64];
    std::snprintf(link, sizeof link, fd == AT_FDCWD ? "/proc/self/cwd" : "/proc/self/fd/%d", fd);
    char folder[PATH_MAX + 1];
    const ssize_t n = readlink(link, folder, PATH_MAX);
    if (n <= 0 || folder[0] != '/') return true;
    std::string below(folder, static_cast<std::size_t>(n));
    if (below.back() != '/') below += '/';
    std::string table;
    if (read_regular_file("/proc/self/mountinfo", 16 << 20, table) != FileRead::read) return true;
    // Each line: id, parent id, major:minor, root, mount point, ...
    std::size_t at = 0;
    while (at < table.size()) {
        std::size_t end = table.find('\n', at);
        if (end == std::string::npos) end = table.size();
        const std::string_view line(table.data() + at, end - at);
        at = end + 1;
        std::size_t field = 0;
        for (int skip = 0; skip < 4 && field != std::string_view::npos; ++skip) {
            field = line.find(' ', field);
            if (field != std::string_view::npos) ++field;
        }
        if (field == std::string_view::npos) return true;
        const std::size_t field_end = line.find(' ', field);
        const std::string point = mount_field(line.substr(field, field_end == std::string_view::npos ? line.npos : field_end - field));
        if (point.size() > below.size() && point.compare(0, below.size(), below) == 0) return true;
    }
    return false;
}
#endif

}  // namespace

bool FolderListing::read(int folder, std::size_t most) {
    names_.clear();
    entries_.clear();
    slots_.clear();
    read_ = false;
#ifdef __linux__
    const int fd = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !listing_gives_identities(fd) || mounts_below(fd)) {
        close(fd);
        return false;
    }
    DIR* listing = fdopendir(fd);
    if (listing == nullptr) {
        close(fd);
        return false;
    }
    dev_ = info.st_dev;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        if (entries_.size() == most) {
            closedir(listing);
            entries_.clear();
            names_.clear();
            return false;
        }
        const std::size_t size = std::strlen(entry->d_name);
        entries_.push_back({static_cast<std::uint32_t>(names_.size()), static_cast<std::uint32_t>(size),
                            entry->d_type, entry->d_ino});
        names_.append(entry->d_name, size);
    }
    const bool whole = errno == 0;
    closedir(listing);
    if (!whole) {
        entries_.clear();
        names_.clear();
        return false;
    }
    std::size_t size = 16;
    while (size < 2 * entries_.size()) size *= 2;
    slots_.assign(size, 0);
    for (std::size_t e = 0; e < entries_.size(); ++e) {
        const std::string_view name(names_.data() + entries_[e].name_at, entries_[e].name_size);
        std::size_t slot = std::hash<std::string_view>{}(name) & (size - 1);
        while (slots_[slot] != 0) slot = (slot + 1) & (size - 1);
        slots_[slot] = static_cast<std::uint32_t>(e + 1);
    }
    read_ = true;
    return true;
#else
    (void)folder;
    (void)most;
    return false;
#endif
}

const FolderListing::Entry* FolderListing::find(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name) & mask; slots_[slot] != 0; slot = (slot + 1) & mask) {
        const Entry& entry = entries_[slots_[slot] - 1];
        if (std::string_view(names_.data() + entry.name_at, entry.name_size) == name) return &entry;
    }
    return nullptr;
}

FolderListing::Look FolderListing::look(std::string_view name) const {
    Look seen;
    if (!read_ || name.empty() || name.find('/') != std::string_view::npos) return seen;
    const Entry* found = find(name);
    if (found == nullptr) {
        seen.kind = Kind::absent;
    } else if (found->type == DT_REG) {
        seen.kind = Kind::plain_file;
        seen.dev = dev_;
        seen.ino = found->ino;
    }
    return seen;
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

// Refuses what is not to be written: something other than a plain file, and a read-only file,
// which is not written behind its owner's back (not even by root, who may write any file).
bool may_write(const struct stat& info) {
    if (!S_ISREG(info.st_mode)) {
        errno = S_ISDIR(info.st_mode) ? EISDIR : EPERM;
        return false;
    }
    if ((info.st_mode & 0222) == 0) {
        errno = EACCES;
        return false;
    }
    return true;
}

bool close_keeping_error(int fd, bool ok) {
    const int error = errno;
    if (close(fd) != 0 && ok) return false;
    errno = error;
    return ok;
}

// The new file's names: "." + the file's name + ".new-N", the name shortened where the whole
// would be longer than the file system allows.
constexpr int kNewFileSlots = 8;
constexpr std::string_view kNewFileEnding = ".new-";

std::string new_file_path(const std::string& target, int slot) {
    const std::size_t slash = target.rfind('/');
    const std::size_t name_start = slash == std::string::npos ? 0 : slash + 1;
    std::string name = target.substr(name_start);
    const std::size_t extra = 1 + kNewFileEnding.size() + 1;
    if (name.size() + extra > NAME_MAX) name.resize(NAME_MAX - extra);
    return target.substr(0, name_start) + "." + name + std::string(kNewFileEnding) +
           static_cast<char>('0' + slot);
}

// Takes away the new files of earlier writes of target that nobody writes any longer: their
// writer ended before it finished (killed, or the system stopped). A file being written is
// locked by its writer, and kept.
void remove_stale_new_files(const std::string& target) {
    for (int slot = 0; slot < kNewFileSlots; ++slot) {
        const std::string path = new_file_path(target, slot);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        struct stat named {};
        if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) {
            unlink(path.c_str());
        }
        close(fd);
    }
}

// Makes a new file beside target and locks it; fd and lock_fd both hold it (the lock stays
// while lock_fd is open). False with errno set.
bool make_new_file(const std::string& target, std::string& temp, int& fd, int& lock_fd) {
    remove_stale_new_files(target);
    for (int attempt = 0; attempt < 2 * kNewFileSlots; ++attempt) {
        temp = new_file_path(target, attempt % kNewFileSlots);
        fd = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return false;
        }
        // Another writer that took it for stale between its making and its lock holds it and
        // takes it away; a file system without locks leaves it unlocked, which no writer takes
        // for stale either.
        struct stat info {};
        if ((flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ||
            (fstat(fd, &info) == 0 && info.st_nlink == 0)) {
            close(fd);
            continue;
        }
        lock_fd = dup(fd);
        if (lock_fd < 0) {
            const int error = errno;
            close(fd);
            unlink(temp.c_str());
            errno = error;
            return false;
        }
        return true;
    }
    errno = EEXIST;
    return false;
}

// The file-size limit a FileSizeLimitHeld read, while one lives.
std::atomic<bool> limit_held{false};
rlim_t held_limit = RLIM_INFINITY;

// The file-size limit (ulimit -f) now: RLIM_INFINITY for none, or when the system does not say.
rlim_t file_size_limit() {
    if (limit_held.load(std::memory_order_acquire)) return held_limit;
    rlimit limit {};
    return getrlimit(RLIMIT_FSIZE, &limit) == 0 ? limit.rlim_cur : RLIM_INFINITY;
}

// Whether length is past the file-size limit; EFBIG then.
bool past_file_size_limit(std::size_t length) {
    const rlim_t limit = file_size_limit();
    if (limit == RLIM_INFINITY || static_cast<std::uintmax_t>(length) <= static_cast<std::uintmax_t>(limit)) {
        return false;
    }
    errno = EFBIG;
    return true;
}

// Whether the file open as fd, described by info, can grow to length: within the file-size
// limit, and with the blocks it lacks free on its file system. For a file system that cannot
// take the room in advance; EFBIG or ENOSPC when not.
bool room_is_there(int fd, const struct stat& info, std::size_t length) {
    if (past_file_size_limit(length)) return false;
    struct statvfs space {};
    if (fstatvfs(fd, &space) != 0) return true;  // nothing known: the write says
    const std::uintmax_t block = space.f_frsize != 0 ? space.f_frsize : space.f_bsize;
    if (block == 0) return true;
    const std::uintmax_t needed = (static_cast<std::uintmax_t>(length) + block - 1) / block;
    const std::uintmax_t held = static_cast<std::uintmax_t>(info.st_blocks) * 512 / block;
    // Root may use the blocks kept for it.
    const std::uintmax_t free = geteuid() == 0 ? space.f_bfree : space.f_bavail;
    if (needed > held && needed - held > free) {
        errno = ENOSPC;
        return false;
    }
    return true;
}

// Whether a file described by info already holds the room for length bytes: no longer than it
// is, and with blocks for the whole of it, so no hole below its end (as a file run over again
// by the converter is). Its bytes then change where they lie, and nothing new is allocated.
bool room_is_held(const struct stat& info, std::size_t length) {
    if (info.st_size <= 0 || static_cast<std::uintmax_t>(length) > static_cast<std::uintmax_t>(info.st_size)) {
        return false;
    }
    const std::uintmax_t block = info.st_blksize > 0 ? static_cast<std::uintmax_t>(info.st_blksize) : 512;
    const std::uintmax_t size = static_cast<std::uintmax_t>(info.st_size);
    return static_cast<std::uintmax_t>(info.st_blocks) * 512 >= (size + block - 1) / block * block;
}

// Writes bytes over the existing file target in place, once the room for them is taken, so that
// a limit or a full disk refuses before an old byte changes.
// With no_follow a link is not followed (ELOOP), and in names the target when given.
bool write_in_place(const std::string& target, std::string_view bytes, bool flush, bool no_follow, NameIn in) {
    const bool named_in = no_follow && in.name != nullptr;
    // O_NONBLOCK keeps a named pipe from holding the open; it is refused as no plain file.
    const int fd = openat(named_in ? in.folder : AT_FDCWD, named_in ? in.name : target.c_str(),
                          O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (no_follow ? O_NOFOLLOW : 0));
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !may_write(info)) return close_keeping_error(fd, false);
    // Taking room within the old length does not ask the file-size limit, which would refuse
    // the write half-way: it is asked first.
    if (static_cast<std::uintmax_t>(bytes.size()) <= static_cast<std::uintmax_t>(info.st_size) &&
        past_file_size_limit(bytes.size())) {
        return close_keeping_error(fd, false);
    }
    if (!bytes.empty() && !room_is_held(info, bytes.size()) && fallocate(fd, 0, 0, static_cast<off_t>(bytes.size())) != 0) {
        if (errno != EOPNOTSUPP && errno != ENOSYS) {
            const int error = errno;
            // A full disk may have let part of the room be taken: the old length comes back.
            const bool restored = ftruncate(fd, info.st_size) == 0;
            (void)restored;
            errno = error;
            return close_keeping_error(fd, false);
        }
        if (!room_is_there(fd, info, bytes.size())) return close_keeping_error(fd, false);
    }
    bool ok = write_all(fd, bytes.data(), bytes.size());
    if (ok && static_cast<std::uintmax_t>(info.st_size) > bytes.size()) {
        ok = ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    }
    if (ok && flush) ok = fsync(fd) == 0;
    return close_keeping_error(fd, ok);
}

}  // namespace

bool FileWriter::open(const char* path, WriteWay way, bool flush, NameSeen seen, NameIn in) {
    abandon();
    flush_ = flush;
    if (way == WriteWay::over && seen == NameSeen::plain_file) {
        // Checked once open, without following a link: a plain file the user may write.
        target_ = path;
        in_ = in;
        exists_ = true;
        in_place_ = true;
        seen_plain_ = true;
        return true;
    }
    if (way == WriteWay::over && seen == NameSeen::absent) {
        // O_EXCL makes nothing through a link, not even a dangling one: a name taken meanwhile
        // takes the usual way.
        fd_ = ::openat(in.name != nullptr ? in.folder : AT_FDCWD, in.name != nullptr ? in.name : path,
                       O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            target_ = path;
            exists_ = false;
            made_ = true;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    // A link stays a link: the file it names is written, and a new file is made in that file's
    // folder, since a rename cannot cross file systems.
    if (!final_path(path, target_)) return false;
    struct stat old {};
    exists_ = stat(target_.c_str(), &old) == 0;
    if (exists_ && (!may_write(old) || faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)) {
        return false;
    }
    if (way == WriteWay::over) {
        if (exists_) {
            in_place_ = true;
            return true;
        }
        // The final name, so no link is followed any more: O_EXCL.
        fd_ = ::open(target_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        made_ = fd_ >= 0;
        return made_;
    }
    if (!make_new_file(target_, temp_, fd_, lock_fd_)) {
        temp_.clear();
        // A folder that takes no new file, over a file that may be written: written in place.
        in_place_ = exists_ && (errno == EACCES || errno == EPERM);
        return in_place_;
    }
    // A new file gets the usual permissions, not the owner-only ones it was made with; a
    // replaced one keeps its own. The replacement keeps the old file's owner and group where the
    // system lets this process give them (root may; others may keep a group they belong to), so
    // that a file root saves stays its owner's. Before the mode, since a change of owner clears
    // the set-id bits.
    mode_t mode = 0;
    if (exists_) {
        mode = old.st_mode & 07777;
        if (old.st_uid != geteuid() || old.st_gid != getegid()) {
            const bool kept = fchown(fd_, old.st_uid, old.st_gid) == 0 ||
                              fchown(fd_, static_cast<uid_t>(-1), old.st_gid) == 0;
            (void)kept;
        }
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    if (fchmod(fd_, mode) != 0) {
        const int error = errno;
        abandon();
        errno = error;
        return false;
    }
    return true;
}

bool FileWriter::write(const char* data, std::size_t size) {
    if (in_place_) {
        pending_.append(data, size);
        return true;
    }
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return write_all(fd_, data, size);
}

bool FileWriter::finish() {
    if (in_place_) return put_in_place(pending_);
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    bool ok = !flush_ || fsync(fd_) == 0;
    ok = close_keeping_error(fd_, ok);
    fd_ = -1;
    if (made_) {
        if (ok) made_ = false;  // kept
    } else if (ok) {
        if (!(exists_ && !flush_ && swap_into_place(temp_.c_str(), target_.c_str()))) {
            ok = rename(temp_.c_str(), target_.c_str()) == 0;
        }
        if (ok) temp_.clear();
    }
    const int error = errno;
    abandon();
    errno = error;
    return ok;
}

bool FileWriter::write_and_finish(std::string_view bytes) {
    if (!in_place_ || !pending_.empty()) return write(bytes.data(), bytes.size()) && finish();
    return put_in_place(bytes);
}

bool FileWriter::put_in_place(std::string_view bytes) {
    bool ok = write_in_place(target_, bytes, flush_, seen_plain_, in_);
    if (!ok && seen_plain_ && (errno == ELOOP || errno == ENOENT)) {
        // The name is no longer the plain file it was seen to be: written the usual way.
        FileWriter writer;
        ok = writer.open(target_.c_str(), WriteWay::over, flush_) && writer.write_and_finish(bytes);
    }
    const int error = errno;
    abandon();
    errno = error;
    return ok;
}

void FileWriter::abandon() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    // A new file is taken away while still locked, so that no other writer takes its name first.
    if (!temp_.empty()) unlink(temp_.c_str());
    if (made_) unlink(target_.c_str());
    if (lock_fd_ >= 0) close(lock_fd_);
    lock_fd_ = -1;
    temp_.clear();
    pending_.clear();
    pending_.shrink_to_fit();
    in_place_ = false;
    seen_plain_ = false;
    in_ = {AT_FDCWD, nullptr};
    made_ = false;
}

FileWriter::~FileWriter() {
    const int error = errno;
    abandon();
    errno = error;
}

bool write_whole_file(const char* path, std::string_view bytes, WriteWay way, bool flush, NameSeen seen, NameIn in) {
    FileWriter writer;
    if (!writer.open(path, way, flush, seen, in)) return false;
    return writer.write_and_finish(bytes);
}

bool replace_file(const char* path, const std::string& bytes, bool flush) {
    return write_whole_file(path, bytes, WriteWay::replace, flush);
}

bool is_new_file_name(std::string_view name) {
    return name.size() > 1 + kNewFileEnding.size() + 1 && name[0] == '.' &&
           name.substr(name.size() - 1 - kNewFileEnding.size(), kNewFileEnding.size()) == kNewFileEnding &&
           name.back() >= '0' && name.back() < '0' + kNewFileSlots;
}

bool make_folders(const char* path, unsigned mode) {
    const std::string folder = path;
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (!part.empty() && mkdir(part.c_str(), static_cast<mode_t>(mode)) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return true;
}

FileSizeLimitHeld::FileSizeLimitHeld() {
    held_limit = file_size_limit();
    limit_held.store(true, std::memory_order_release);
}

FileSizeLimitHeld::~FileSizeLimitHeld() { limit_held.store(false, std::memory_order_release); }

void keep_running_past_file_size_limit() { std::signal(SIGXFSZ, SIG_IGN); }
