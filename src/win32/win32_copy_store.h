// The program's recovery copies on Windows: one folder of the user's, %LOCALAPPDATA%\battlenote,
// never the working folder.
//
// Each running program holds a slot named by its process and start: "SLOT.lock", a file it keeps
// open to itself alone and that the system deletes when the process ends however it ends, and
// "SLOT.copy", its copy. A copy whose lock file is gone or can be opened belongs to a program
// that has ended. The one copy set aside is "discarded.copy".
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "program/copy_store.h"

class Win32CopyStore final : public CopyStore {
public:
    Win32CopyStore() = default;
    Win32CopyStore(const Win32CopyStore&) = delete;
    Win32CopyStore& operator=(const Win32CopyStore&) = delete;
    ~Win32CopyStore();

    // The store's operations.
#include "program/copy_store_overrides.inc"
    // The program ends: its slot is given up; a copy it leaves stays for the next start.
    void close();

    std::wstring folder;  // "" until first used
    std::wstring slot;    // this program's, "" until it writes a copy
    HANDLE lock = INVALID_HANDLE_VALUE;
};

// %LOCALAPPDATA%\battlenote; "" when the variable is not set.
std::wstring win32_state_folder();
