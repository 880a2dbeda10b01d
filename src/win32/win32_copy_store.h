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

struct Win32CopyStore {
    std::wstring folder;  // "" until first used
    std::wstring slot;    // this program's, "" until it writes a copy
    HANDLE lock = INVALID_HANDLE_VALUE;
};

// %LOCALAPPDATA%\battlenote; "" when the variable is not set.
std::wstring win32_state_folder();

void win32_copies_list_ended(Win32CopyStore& store, std::vector<std::string>& slots);
bool win32_copies_read(Win32CopyStore& store, const std::string& slot, std::size_t limit, std::string& bytes);
void win32_copies_adopt(Win32CopyStore& store, const std::string& slot);
void win32_copies_discard(Win32CopyStore& store, const std::string& slot);
bool win32_copies_write(Win32CopyStore& store, const std::string& bytes);
void win32_copies_remove(Win32CopyStore& store);
// The program ends: its slot is given up; a copy it leaves stays for the next start.
void win32_copies_close(Win32CopyStore& store);
