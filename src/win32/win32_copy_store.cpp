// The recovery copies' folder on Windows, with a lock file per running program.
#include "win32/win32_copy_store.h"

#include "win32/win32_files.h"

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
    if (search == INVALID_HANDLE_VALUE) return true;
    do {
        const std::wstring name = found.cFileName;
        if (name.size() <= 5 || name.compare(name.size() - 5, 5, L".copy") != 0) continue;
        const std::wstring listed = name.substr(0, name.size() - 5);
        if (is_slot_name(listed) && listed != slot && slots.size() < kListedSlots && slot_ended(*this, listed))
            slots.push_back(narrow(listed));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return true;
}

bool Win32CopyStore::read(const std::string& listed, std::size_t limit, std::string& bytes) {
    if (!find_folder(*this) || !is_slot_name(wide(listed))) return false;
    return read_whole_file_w(path_of(*this, wide(listed), L".copy").c_str(), limit, bytes);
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
    return claim_slot(*this) && replace_file_w(path_of(*this, slot, L".copy").c_str(), bytes);
}

void Win32CopyStore::remove() {
    if (lock != INVALID_HANDLE_VALUE) DeleteFileW(path_of(*this, slot, L".copy").c_str());
}

void Win32CopyStore::close() {
    if (lock == INVALID_HANDLE_VALUE) return;
    CloseHandle(lock);
    lock = INVALID_HANDLE_VALUE;
    slot.clear();
}
