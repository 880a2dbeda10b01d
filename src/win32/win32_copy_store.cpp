// The recovery copies' folder on Windows, with a lock file per running program.
#include "win32/win32_copy_store.h"

#include "win32/win32_files.h"

#include <algorithm>

namespace {

constexpr std::size_t kListedSlots = 64;

// A slot name as this store makes them: digits and dashes.
bool is_slot_name(const std::wstring& name) {
    if (name.empty() || name.size() > 64) return false;
    for (const wchar_t c : name)
        if (!((c >= L'0' && c <= L'9') || c == L'-')) return false;
    return true;
}

std::wstring wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

std::string narrow(const std::wstring& ascii) {
    std::string out;
    for (const wchar_t c : ascii) out += static_cast<char>(c);
    return out;
}

std::wstring path_of(const Win32CopyStore& store, const std::wstring& slot, const wchar_t* extension) {
    return store.folder + L"\\" + slot + extension;
}

bool find_folder(Win32CopyStore& store) {
    if (store.folder.empty()) store.folder = win32_state_folder();
    return !store.folder.empty();
}

bool ends_with(const std::wstring& s, const wchar_t* tail) {
    const std::wstring t = tail;
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// A name this store gives its new copies before they take their place, "copy-PROCESS-N.tmp",
// or that earlier versions of the program gave them, "SLOT.copy.PROCESS-N.tmp".
bool is_temporary_name(const std::wstring& name) {
    if (!ends_with(name, L".tmp")) return false;
    if (name.compare(0, 5, L"copy-") == 0) return true;
    const std::size_t copy = name.find(L".copy.");
    return copy != std::wstring::npos && is_slot_name(name.substr(0, copy));
}

// A program killed while it made a new copy leaves it behind; one a minute old is no longer
// being made.
void remove_stale_temporaries(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    FILETIME now_time;
    GetSystemTimeAsFileTime(&now_time);
    const auto ticks = [](const FILETIME& t) { return (static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    const unsigned long long minute = 60ull * 10000000ull;
    do {
        const std::wstring name = found.cFileName;
        if ((found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0 &&
            is_temporary_name(name) && ticks(found.ftLastWriteTime) + minute < ticks(now_time))
            DeleteFileW((folder + L"\\" + name).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Reads a copy without following a link or junction: only a plain file of at most limit bytes.
bool read_copy_file(const std::wstring& path, std::size_t limit, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
              (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) == 0 &&
              info.nFileSizeHigh == 0 && info.nFileSizeLow <= limit && read_open_file(file, limit, bytes);
    CloseHandle(file);
    return ok;
}

// Writes a new file in the folder and moves it over target in one step: a reader finds the old
// bytes or the new ones whole, and a link put in the target's place is replaced, never followed.
bool replace_in_folder(const std::wstring& folder, const std::wstring& target, const std::string& bytes) {
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (unsigned n = 0; n < 100 && file == INVALID_HANDLE_VALUE; ++n) {
        temporary = folder + L"\\copy-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(n) + L".tmp";
        file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    for (std::size_t at = 0; ok && at < bytes.size();) {
        DWORD wrote = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1u << 20));
        ok = WriteFile(file, bytes.data() + at, chunk, &wrote, nullptr) != 0 && wrote > 0;
        at += wrote;
    }
    ok = CloseHandle(file) != 0 && ok;
    ok = ok && MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    if (!ok) DeleteFileW(temporary.c_str());
    return ok;
}

// The program holding the slot runs while its lock file stands open to it alone.
bool slot_ended(const Win32CopyStore& store, const std::wstring& slot) {
    HANDLE file = CreateFileW(path_of(store, slot, L".lock").c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    return GetLastError() != ERROR_SHARING_VIOLATION && GetLastError() != ERROR_ACCESS_DENIED;
}

bool claim_slot(Win32CopyStore& store) {
    if (store.lock != INVALID_HANDLE_VALUE) return true;
    if (!find_folder(store)) return false;
    CreateDirectoryW(store.folder.c_str(), nullptr);
    const std::wstring base = std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(GetTickCount64());
    for (int n = 0; n < 100; ++n) {
        const std::wstring slot = base + L"-" + std::to_wstring(n);
        // Shared with no one and deleted by the system once the process lets go of it.
        HANDLE file = CreateFileW(path_of(store, slot, L".lock").c_str(), GENERIC_WRITE, 0, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            store.lock = file;
            store.slot = slot;
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

}  // namespace

std::wstring win32_state_folder() {
    wchar_t local[MAX_PATH];
    const DWORD n = GetEnvironmentVariableW(L"LOCALAPPDATA", local, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return std::wstring();
    return std::wstring(local, n) + L"\\battlenote";
}

Win32CopyStore::~Win32CopyStore() { close(); }

bool Win32CopyStore::list_ended(std::vector<std::string>& slots) {
    slots.clear();
    if (!find_folder(*this)) return true;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*.copy").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        remove_stale_temporaries(folder);
        return true;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, L".copy") != 0) continue;
        const std::wstring listed = name.substr(0, name.size() - 5);
        // A folder named like a copy is no copy of this program's and is left alone; a link is
        // refused when read, and so set aside once.
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) continue;
        if (is_slot_name(listed) && listed != slot && slots.size() < kListedSlots && slot_ended(*this, listed))
            slots.push_back(narrow(listed));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    remove_stale_temporaries(folder);
    return true;
}

bool Win32CopyStore::read(const std::string& listed, std::size_t limit, std::string& bytes) {
    if (!find_folder(*this) || !is_slot_name(wide(listed))) return false;
    return read_copy_file(path_of(*this, wide(listed), L".copy"), limit, bytes);
}

bool Win32CopyStore::adopt(const std::string& listed) {
    if (!is_slot_name(wide(listed)) || !claim_slot(*this)) return false;
    return MoveFileExW(path_of(*this, wide(listed), L".copy").c_str(), path_of(*this, slot, L".copy").c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

bool Win32CopyStore::discard(const std::string& listed) {
    if (!find_folder(*this) || !is_slot_name(wide(listed))) return false;
    return MoveFileExW(path_of(*this, wide(listed), L".copy").c_str(), (folder + L"\\discarded.copy").c_str(),
                       MOVEFILE_REPLACE_EXISTING) != 0;
}

void Win32CopyStore::discard_own() {
    if (lock == INVALID_HANDLE_VALUE) return;
    MoveFileExW(path_of(*this, slot, L".copy").c_str(), (folder + L"\\discarded.copy").c_str(),
                MOVEFILE_REPLACE_EXISTING);
}

bool Win32CopyStore::write(const std::string& bytes) {
    if (!claim_slot(*this)) return false;
    return replace_in_folder(folder, path_of(*this, slot, L".copy"), bytes);
}

void Win32CopyStore::remove() {
    if (lock != INVALID_HANDLE_VALUE) DeleteFileW(path_of(*this, slot, L".copy").c_str());
}

bool Win32CopyStore::read_record(const char* name, std::size_t limit, std::string& bytes) {
    if (!find_folder(*this)) return false;
    return read_copy_file(folder + L"\\" + wide(name) + L".record", limit, bytes);
}

bool Win32CopyStore::write_record(const char* name, const std::string& bytes) {
    if (!find_folder(*this)) return false;
    CreateDirectoryW(folder.c_str(), nullptr);
    return replace_in_folder(folder, folder + L"\\" + wide(name) + L".record", bytes);
}

void Win32CopyStore::close() {
    if (lock == INVALID_HANDLE_VALUE) return;
    CloseHandle(lock);
    lock = INVALID_HANDLE_VALUE;
    slot.clear();
}
