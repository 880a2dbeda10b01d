// The recovery copies' folder on a POSIX system, with a lock file per running program.
#include "platform/posix_copy_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "platform/posix_files.h"

namespace {

constexpr std::size_t kListedSlots = 64;

bool ends_with(const std::string& s, const char* tail, std::size_t n) {
    return s.size() > n && s.compare(s.size() - n, n, tail) == 0;
}

// A slot name as this store makes them: digits and dashes.
bool is_slot_name(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const char c : name)
        if (!((c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

std::string path_of(const PosixCopyStore& store, const std::string& slot, const char* extension) {
    return store.folder + "/" + slot + extension;
}

bool find_folder(PosixCopyStore& store) {
    if (store.folder.empty()) store.folder = posix_state_folder();
    return !store.folder.empty();
}

// A name this store gives its new files before they take their place: "copy-XXXXXX" or
// "lock-XXXXXX"; and "SLOT.copy.XXXXXX", as earlier versions of the program named a new copy.
bool is_temporary_name(const std::string& name) {
    const auto random_tail = [&](std::size_t from) {
        if (name.size() != from + 6) return false;
        for (std::size_t i = from; i < name.size(); ++i)
            if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
        return true;
    };
    if (name.compare(0, 5, "copy-") == 0 || name.compare(0, 5, "lock-") == 0) return random_tail(5);
    const std::size_t copy = name.find(".copy.");
    return copy != std::string::npos && is_slot_name(name.substr(0, copy)) && random_tail(copy + 6);
}

// A program killed while it made a new file leaves it behind; one a minute old is no longer
// being made.
void remove_stale_temporary(const std::string& folder, const std::string& name) {
    struct stat info {};
    const std::string path = folder + "/" + name;
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < std::time(nullptr) - 60)
        unlink(path.c_str());
}

// Reads a copy without following a link: only a plain file of at most limit bytes is read.
bool read_copy_file(const std::string& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && static_cast<std::uintmax_t>(info.st_size) <= limit;
    char chunk[65536];
    while (ok) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            ok = errno == EINTR;
            continue;
        }
        ok = static_cast<std::size_t>(n) <= limit - bytes.size();
        if (ok) bytes.append(chunk, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return ok;
}

// Writes a new file in the folder and renames it over target: a reader finds the old bytes or
// the new ones whole, and a link put in the target's place is replaced, never followed.
bool replace_in_folder(const std::string& folder, const std::string& target, const std::string& bytes) {
    std::string temporary = folder + "/copy-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = write_all(fd, bytes.data(), bytes.size());
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) unlink(temporary.c_str());
    return ok;
}

// Whether the program that holds the slot has ended: its lock file is gone or can be locked.
bool slot_ended(const PosixCopyStore& store, const std::string& slot) {
    const int fd = open(path_of(store, slot, ".lock").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return errno == ENOENT;
    const bool ended = flock(fd, LOCK_SH | LOCK_NB) == 0;
    close(fd);
    return ended;
}

// Claims a new slot: a lock file locked before it takes its name, so that no other program can
// ever see it unlocked while this one runs.
bool claim_slot(PosixCopyStore& store) {
    if (store.lock >= 0) return true;
    if (!find_folder(store) || !make_folders(store.folder.c_str(), 0700)) return false;
    std::string temporary = store.folder + "/lock-XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    const long long pid = getpid();
    const long long now = static_cast<long long>(std::time(nullptr));
    for (int n = 0; n < 100; ++n) {
        const std::string slot = std::to_string(pid) + "-" + std::to_string(now) + "-" + std::to_string(n);
        if (link(temporary.c_str(), path_of(store, slot, ".lock").c_str()) == 0) {
            unlink(temporary.c_str());
            store.slot = slot;
            store.lock = fd;
            return true;
        }
        if (errno != EEXIST) break;
    }
    close(fd);
    unlink(temporary.c_str());
    return false;
}

}  // namespace

std::string posix_state_folder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME counts as unset, as the XDG base folder rules have it.
    if (state != nullptr && state[0] == '/') return std::string(state) + "/battlenote";
    // A relative HOME too: the copies would go wherever the program was started.
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/state/battlenote";
    return std::string();
}

PosixCopyStore::~PosixCopyStore() { close(); }

bool PosixCopyStore::list_ended(std::vector<std::string>& slots) {
    slots.clear();
    if (!find_folder(*this)) return true;
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return true;
    std::vector<std::string> stale_locks;
    std::vector<std::string> temporaries;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (ends_with(name, ".copy", 5)) {
            const std::string listed = name.substr(0, name.size() - 5);
            // A plain file or a link (refused when read, and so set aside once); a folder or
            // anything else named like a copy is no copy of this program's, and is left alone.
            struct stat info {};
            if (is_slot_name(listed) && listed != slot && slots.size() < kListedSlots &&
                lstat((folder + "/" + name).c_str(), &info) == 0 &&
                (S_ISREG(info.st_mode) || S_ISLNK(info.st_mode)) && slot_ended(*this, listed))
                slots.push_back(listed);
        } else if (is_temporary_name(name)) {
            temporaries.push_back(name);
        } else if (ends_with(name, ".lock", 5)) {
            const std::string listed = name.substr(0, name.size() - 5);
            if (is_slot_name(listed) && listed != slot) stale_locks.push_back(listed);
        }
    }
    closedir(dir);
    for (const std::string& name : temporaries) remove_stale_temporary(folder, name);
    for (const std::string& stale : stale_locks) {
        struct stat info {};
        if (lstat(path_of(*this, stale, ".copy").c_str(), &info) != 0 && errno == ENOENT && slot_ended(*this, stale))
            unlink(path_of(*this, stale, ".lock").c_str());
    }
    return true;
}

bool PosixCopyStore::read(const std::string& listed, std::size_t limit, std::string& bytes) {
    if (!find_folder(*this) || !is_slot_name(listed)) return false;
    return read_copy_file(path_of(*this, listed, ".copy"), limit, bytes);
}

bool PosixCopyStore::adopt(const std::string& listed) {
    if (!is_slot_name(listed) || !claim_slot(*this)) return false;
    if (::rename(path_of(*this, listed, ".copy").c_str(), path_of(*this, slot, ".copy").c_str()) != 0) return false;
    unlink(path_of(*this, listed, ".lock").c_str());
    return true;
}

bool PosixCopyStore::discard(const std::string& listed) {
    if (!find_folder(*this) || !is_slot_name(listed)) return false;
    if (::rename(path_of(*this, listed, ".copy").c_str(), (folder + "/discarded.copy").c_str()) != 0) return false;
    unlink(path_of(*this, listed, ".lock").c_str());
    return true;
}

void PosixCopyStore::discard_own() {
    if (lock >= 0) ::rename(path_of(*this, slot, ".copy").c_str(), (folder + "/discarded.copy").c_str());
}

bool PosixCopyStore::write(const std::string& bytes) {
    // Not flushed to the disk: the copy is for a program that ends, and a fresh one follows
    // within a second of the next change.
    if (!claim_slot(*this)) return false;
    return replace_in_folder(folder, path_of(*this, slot, ".copy"), bytes);
}

void PosixCopyStore::remove() {
    if (lock >= 0) unlink(path_of(*this, slot, ".copy").c_str());
}

bool PosixCopyStore::read_record(const char* name, std::size_t limit, std::string& bytes) {
    if (!find_folder(*this)) return false;
    return read_copy_file(folder + "/" + name + ".record", limit, bytes);
}

bool PosixCopyStore::write_record(const char* name, const std::string& bytes) {
    if (!find_folder(*this) || !make_folders(folder.c_str(), 0700)) return false;
    return replace_in_folder(folder, folder + "/" + name + ".record", bytes);
}

void PosixCopyStore::close() {
    if (lock < 0) return;
    unlink(path_of(*this, slot, ".lock").c_str());
    ::close(lock);
    lock = -1;
    slot.clear();
}
