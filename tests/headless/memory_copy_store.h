// The recovery copies in memory: a place shared by the programs a test starts on it, each with a
// store of its own, so that the program's recovery logic runs without any file system.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "program/copy_store.h"

struct MemoryCopyPlace {
    std::map<std::string, std::string> copies;  // by slot
    std::set<std::string> running;              // the slots of programs still running
    std::optional<std::string> discarded;
    std::map<std::string, std::string> records;  // the program's other records, by name
    bool usable = true;  // false: no copy can be kept at all
    int writes = 0;
    int slots_made = 0;
};

class MemoryCopyStore final : public CopyStore {
public:
    explicit MemoryCopyStore(MemoryCopyPlace& place) : place_(&place) {}
    // Another place, before the program first uses its store.
    void use(MemoryCopyPlace& place) { place_ = &place; }
    MemoryCopyPlace& place() { return *place_; }

    // The store's operations.
#include "program/copy_store_overrides.inc"

    // This program's copy, or null when it has none.
    const std::string* own_copy() const;
    // The program has ended, however it ended: its copy stays and is no longer its own.
    void end();

private:
    bool claim_slot();

    MemoryCopyPlace* place_;
    std::string slot_;  // "" until the program first keeps a copy
};
