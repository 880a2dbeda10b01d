// The recovery copies' store, apart from the window: the program's own place beside the user's
// files (Linux $XDG_STATE_HOME/battlenote, Windows %LOCALAPPDATA%\battlenote, the browser's
// storage). Each running program keeps at most one copy of its own; the place tells the copies
// of programs that have ended, however they ended, from those of programs still running.
// Other small records of the program may sit beside the copies under names of their own; the
// copies' names never take theirs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CopyStore {
public:
    // Names (the place's own) of the copies whose program has ended; false when no copy can be
    // kept at all (the browser's storage is off, say).
    virtual bool list_ended(std::vector<std::string>& names) = 0;
    // Reads a listed copy, up to limit bytes; false when it cannot be read or is larger.
    virtual bool read(const std::string& name, std::size_t limit, std::string& bytes) = 0;
    // A listed copy becomes this program's own, as it stands; false when it is gone (another
    // program took it first), and then it is no one's to offer.
    virtual bool adopt(const std::string& name) = 0;
    // Moves a listed copy aside as the one discarded copy, replacing the one before; it is not
    // listed again. False when it was gone already.
    virtual bool discard(const std::string& name) = 0;
    // Moves this program's own copy aside as the discarded copy.
    virtual void discard_own() = 0;
    // Replaces this program's own copy as a whole (a new file renamed over the old one); false
    // when it could not be written.
    virtual bool write(const std::string& bytes) = 0;
    virtual void remove() = 0;
    // A small record of the program's own beside the copies, by a name of letters and dashes:
    // read whole, up to limit bytes (false when there is none, it cannot be read or is larger),
    // and replaced as a whole (false when it could not be written).
    virtual bool read_record(const char* name, std::size_t limit, std::string& bytes) = 0;
    virtual bool write_record(const char* name, const std::string& bytes) = 0;

protected:
    ~CopyStore() = default;
};
