// The names in a folder, for the Windows tests that check what a save or a start leaves behind.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Every name in folder but "." and "..", in the order the file system lists them.
inline std::vector<std::wstring> folder_listing(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        const std::wstring name = found.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
}
