// Whole-file reading and replacing on Windows, by UTF-16 paths.
#include "win32/win32_files.h"

#include <windows.h>


// Codes newer than mingw's headers.
#ifndef ERROR_DIRECTORY_NOT_SUPPORTED
#define ERROR_DIRECTORY_NOT_SUPPORTED 336L
#endif
#ifndef ERROR_DISK_QUOTA_EXCEEDED
#define ERROR_DISK_QUOTA_EXCEEDED 1295L
#endif

bool read_whole_file_w(const wchar_t* path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    // A folder does not open without FILE_FLAG_BACKUP_SEMANTICS, and the type of what opened
    // is known before a byte is read.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER size{};
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &size) &&
              size.QuadPart >= 0 && static_cast<unsigned long long>(size.QuadPart) <= limit;
    if (ok) {
        bytes.reserve(static_cast<std::size_t>(size.QuadPart));
        ok = read_open_file(file, limit, bytes);
    }
    CloseHandle(file);
    return ok;
}

bool read_open_file(HANDLE file, std::size_t limit, std::string& bytes) {
    bytes.clear();
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        // A file that grows while it is read is still refused past the limit.
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr) || got > limit - bytes.size()) {
            bytes.clear();
            return false;
        }
        if (got == 0) return true;
        bytes.append(chunk, got);
    }
}

namespace {

bool write_all(HANDLE file, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const std::size_t left = bytes.size() - done;
        const DWORD piece = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + done, piece, &written, nullptr) || written == 0) return false;
        done += written;
    }
    return true;
}

// The new file of a save: "." + the file's name + ".new-N" beside it (N from 0 to 7), the name
// shortened where the whole would be longer than a name may be.
constexpr int kNewFileSlots = 8;

std::wstring new_file_path(const std::wstring& target, int slot) {
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::size_t start = slash == std::wstring::npos ? 0 : slash + 1;
    std::wstring name = target.substr(start);
    constexpr std::size_t kLongestName = 255;
    constexpr std::size_t extra = sizeof ".new-0";  // and the leading dot
    if (name.size() + extra > kLongestName) name.resize(kLongestName - extra);
    return target.substr(0, start) + L"." + name + L".new-" + static_cast<wchar_t>(L'0' + slot);
}

// A new file next to the target, open to this process alone while it is written: a save's new
// file that can be deleted is one whose save ended before it finished (killed, or the system
// stopped), and the save of the same file takes such files away first. CREATE_NEW never takes
// over an existing file.
HANDLE create_temp_beside(const std::wstring& target, std::wstring& temp) {
    for (int slot = 0; slot < kNewFileSlots; ++slot) DeleteFileW(new_file_path(target, slot).c_str());
    for (int slot = 0; slot < kNewFileSlots; ++slot) {
        temp = new_file_path(target, slot);
        HANDLE file = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) return file;
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
    }
    return INVALID_HANDLE_VALUE;
}

// The name the system gives an open file, with every symbolic link and junction on its way
// resolved (a "\\?\" path); empty when it gives none.
std::wstring final_name(HANDLE file) {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetFinalPathNameByHandleW(file, name.data(), static_cast<DWORD>(name.size()),
                                                  FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n == 0) return std::wstring();
        if (n < name.size()) {
            name.resize(n);
            return name;
        }
        name.resize(n);
    }
}

// The file a save writes: an existing file under its final name. A symbolic link whose target
// does not exist yet makes its target, through the link, to learn that name; made reports it, so
// that a failed save can take it away again. Any other name is a new file of its own.
bool final_path(const std::wstring& path, std::wstring& target, bool& made) {
    made = false;
    target = path;
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD attributes = GetFileAttributesW(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return true;
        }
        file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return false;
        made = true;
    }
    const std::wstring name = final_name(file);
    if (name.empty() && made) {
        // Nothing is left of a save that cannot go on.
        FILE_DISPOSITION_INFO remove{TRUE};
        SetFileInformationByHandle(file, FileDispositionInfo, &remove, sizeof remove);
    }
    CloseHandle(file);
    if (!name.empty()) target = name;
    return !name.empty() || !made;
}

// Whether the file's volume has room for the file, now old bytes long, to grow to length: for a
// file system that cannot take the room in advance.
bool room_is_there(const std::wstring& target, LONGLONG old, LONGLONG length) {
    if (length <= old) return true;
    const std::size_t slash = target.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"." : target.substr(0, slash + 1);
    ULARGE_INTEGER free{};
    if (!GetDiskFreeSpaceExW(folder.c_str(), &free, nullptr, nullptr)) return true;  // the write says
    if (free.QuadPart >= static_cast<ULONGLONG>(length - old)) return true;
    SetLastError(ERROR_DISK_FULL);
    return false;
}

// Writes bytes over the existing file target in place, once the room for its new length is
// taken, so that a full disk or a quota refuses before an old byte changes. For a folder that
// takes no new file over a file that may be written.
bool write_in_place(const std::wstring& target, const std::string& bytes) {
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    LARGE_INTEGER old{};
    LARGE_INTEGER length{};
    length.QuadPart = static_cast<LONGLONG>(bytes.size());
    bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileSizeEx(file, &old);
    if (ok && length.QuadPart > old.QuadPart) {
        // The allocation changes no byte and not the length; where the system takes none in
        // advance, the free space is looked at instead.
        FILE_ALLOCATION_INFO room{};
        room.AllocationSize = length;
        if (!SetFileInformationByHandle(file, FileAllocationInfo, &room, sizeof room)) {
            const DWORD error = GetLastError();
            ok = error != ERROR_DISK_FULL && error != ERROR_HANDLE_DISK_FULL && error != ERROR_DISK_QUOTA_EXCEEDED &&
                 error != ERROR_FILE_TOO_LARGE && room_is_there(target, old.QuadPart, length.QuadPart);
            if (!ok && GetLastError() != ERROR_DISK_FULL) SetLastError(error);
        }
    }
    ok = ok && write_all(file, bytes);
    if (ok && old.QuadPart > length.QuadPart) ok = SetFilePointerEx(file, length, nullptr, FILE_BEGIN) && SetEndOfFile(file);
    ok = ok && FlushFileBuffers(file);
    const DWORD error = GetLastError();
    if (!CloseHandle(file) && ok) return false;
    SetLastError(error);
    return ok;
}

}  // namespace

bool replace_file_w(const wchar_t* path, const std::string& bytes) {
    if (*path == L'\0') return false;
    // The link stays: the file it leads to is replaced, and the temporary file is made in that
    // file's own folder, since a move over it cannot cross volumes.
    std::wstring target;
    bool made = false;
    if (!final_path(path, target, made)) return false;
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A read-only file is not replaced behind its owner's back.
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        SetLastError((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ERROR_DIRECTORY_NOT_SUPPORTED
                                                                  : ERROR_ACCESS_DENIED);
        return false;
    }
    std::wstring temp;
    HANDLE file = create_temp_beside(target, temp);
    bool ok = file != INVALID_HANDLE_VALUE;
    DWORD error = ok ? ERROR_SUCCESS : GetLastError();
    // A folder that takes no new file, over a file that may be written: written in place.
    if (!ok && error == ERROR_ACCESS_DENIED && !made && attributes != INVALID_FILE_ATTRIBUTES) {
        if (write_in_place(target, bytes)) return true;
        error = GetLastError();
    }
    if (ok) {
        ok = write_all(file, bytes) && FlushFileBuffers(file);
        if (!ok) error = GetLastError();
        if (!CloseHandle(file) && ok) {
            ok = false;
            error = GetLastError();
        }
        // Another save of the same file at this very moment may take the closed new file for
        // one left behind: this save then fails, and the file keeps its old bytes.
        if (ok && MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) == 0) {
            ok = false;
            error = GetLastError();
        }
        if (!ok) DeleteFileW(temp.c_str());
    }
    if (!ok && made) DeleteFileW(target.c_str());
    // What went wrong, not what the tidying after it said.
    if (!ok) SetLastError(error != ERROR_SUCCESS ? error : ERROR_GEN_FAILURE);
    return ok;
}


WriteFailure write_failure_of_windows_error(unsigned long error) {
    switch (error) {
    case ERROR_SUCCESS:
        return WriteFailure::none;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
    case ERROR_NETWORK_ACCESS_DENIED:
        return WriteFailure::not_permitted;
    case ERROR_WRITE_PROTECT:
    case ERROR_NOT_READY:
        return WriteFailure::read_only_disk;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_QUOTA_EXCEEDED:
        return WriteFailure::disk_full;
    case ERROR_FILE_TOO_LARGE:
        return WriteFailure::too_large;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
        return WriteFailure::no_folder;
    case ERROR_DIRECTORY_NOT_SUPPORTED:
        return WriteFailure::folder;
    case ERROR_FILENAME_EXCED_RANGE:
        return WriteFailure::name_too_long;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return WriteFailure::bad_name;
    case ERROR_CANT_RESOLVE_FILENAME:
        return WriteFailure::link_loop;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return WriteFailure::in_use;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_GEN_FAILURE:
        return WriteFailure::device_error;
    default:
        return WriteFailure::other;
    }
}
