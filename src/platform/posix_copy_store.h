// The program's recovery copies on a POSIX system: one folder of the user's
// ($XDG_STATE_HOME/battlenote, by default ~/.local/state/battlenote), never the working folder.
//
// Each running program holds a slot named by its process and start: "SLOT.lock", a file it keeps
// locked (flock) while it runs, which the system unlocks when the process ends however it ends,
// and "SLOT.copy", its copy. A copy whose lock file is missing or not locked belongs to a program
// that has ended. The one copy set aside is "discarded.copy". A record of the program's is
// "NAME.record".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "program/copy_store.h"

class PosixCopyStore final : public CopyStore {
public:
    PosixCopyStore() = default;
    PosixCopyStore(const PosixCopyStore&) = delete;
    PosixCopyStore& operator=(const PosixCopyStore&) = delete;
    // The program ends: its slot is given up; a copy it leaves stays for the next start.
    ~PosixCopyStore();

    // The store's operations. list_ended gives at most 64 slots and removes the lock files of
    // ended programs without a copy on the way; the first write claims this program's slot.
#include "program/copy_store_overrides.inc"
    // Gives up the slot now, as the program's end does.
    void close();

    std::string folder;  // "" until first used
    std::string slot;    // this program's, "" until it writes a copy
    int lock = -1;
};

// The folder for the program's state: $XDG_STATE_HOME/battlenote, else
// $HOME/.local/state/battlenote; "" when neither variable is set.
std::string posix_state_folder();
