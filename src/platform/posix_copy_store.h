// The program's recovery copies on a POSIX system: one folder of the user's
// ($XDG_STATE_HOME/battlenote, by default ~/.local/state/battlenote), never the working folder.
//
// Each running program holds a slot named by its process and start: "SLOT.lock", a file it keeps
// locked (flock) while it runs, which the system unlocks when the process ends however it ends,
// and "SLOT.copy", its copy. A copy whose lock file is missing or not locked belongs to a program
// that has ended. The one copy set aside is "discarded.copy".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct PosixCopyStore {
    std::string folder;  // "" until first used
    std::string slot;    // this program's, "" until it writes a copy
    int lock = -1;
};

// The folder for the program's state: $XDG_STATE_HOME/battlenote, else
// $HOME/.local/state/battlenote; "" when neither variable is set.
std::string posix_state_folder();

// The slots (at most 64) whose copy stands and whose program has ended. Lock files of ended
// programs without a copy are removed on the way.
void copy_store_list_ended(PosixCopyStore& store, std::vector<std::string>& slots);
bool copy_store_read(PosixCopyStore& store, const std::string& slot, std::size_t limit, std::string& bytes);
// The copy of an ended slot becomes this program's own.
void copy_store_adopt(PosixCopyStore& store, const std::string& slot);
// The copy of an ended slot becomes the discarded copy, replacing the one before.
void copy_store_discard(PosixCopyStore& store, const std::string& slot);
// Writes this program's copy (claiming its slot on the first write); false on failure.
bool copy_store_write(PosixCopyStore& store, const std::string& bytes);
void copy_store_remove(PosixCopyStore& store);
// The program ends: its slot is given up; a copy it leaves stays for the next start.
void copy_store_close(PosixCopyStore& store);
