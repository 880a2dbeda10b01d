// The recovery copies in memory.
#include "headless/memory_copy_store.h"

// Lists the copies whose slot no running program holds, that is, the copies left by programs that
// have ended. The names are filled even when the place is unusable; the return value only reports
// whether the place is usable.
bool MemoryCopyStore::list_ended(std::vector<std::string>& names) {
    names.clear();
    for (const auto& [slot, bytes] : place_->copies)
        if (place_->running.count(slot) == 0) names.push_back(slot);
    return place_->usable;
}

bool MemoryCopyStore::read(const std::string& name, std::size_t limit, std::string& bytes) {
    const auto copy = place_->copies.find(name);
    // A missing copy, or one larger than limit, is refused and leaves bytes as it was.
    if (copy == place_->copies.end() || copy->second.size() > limit) return false;
    bytes = copy->second;
    return true;
}

// The slot number comes from a counter the place shares, so stores on one place never get the same
// name: the first claim makes "slot-1" and the next "slot-2". Once a store has a slot, later calls
// only check that the place is usable.
bool MemoryCopyStore::claim_slot() {
    if (!place_->usable) return false;
    if (slot_.empty()) {
        slot_ = "slot-" + std::to_string(++place_->slots_made);
        place_->running.insert(slot_);
    }
    return true;
}

bool MemoryCopyStore::adopt(const std::string& name) {
    const auto copy = place_->copies.find(name);
    // A copy still held by a running program cannot be taken. claim_slot comes last in the
    // condition, so no slot is made when the copy is refused.
    if (copy == place_->copies.end() || place_->running.count(name) != 0 || !claim_slot()) return false;
    std::string bytes = std::move(copy->second);
    place_->copies.erase(copy);
    // The bytes move under this store's slot. The old name disappears, and any copy this store
    // already had is replaced.
    place_->copies[slot_] = std::move(bytes);
    return true;
}

bool MemoryCopyStore::discard(const std::string& name) {
    const auto copy = place_->copies.find(name);
    if (copy == place_->copies.end() || place_->running.count(name) != 0) return false;
    // Only the last discarded copy is kept, so each discard replaces the one before it.
    place_->discarded = std::move(copy->second);
    place_->copies.erase(copy);
    return true;
}

void MemoryCopyStore::discard_own() {
    const auto copy = place_->copies.find(slot_);
    if (slot_.empty() || copy == place_->copies.end()) return;
    place_->discarded = std::move(copy->second);
    place_->copies.erase(copy);
}

bool MemoryCopyStore::read_record(const char* name, std::size_t limit, std::string& bytes) {
    const auto record = place_->records.find(name);
    if (record == place_->records.end() || record->second.size() > limit) return false;
    bytes = record->second;
    return true;
}

bool MemoryCopyStore::write_record(const char* name, const std::string& bytes) {
    // Writes are refused on an unusable place, but read_record still reads.
    if (!place_->usable) return false;
    place_->records[name] = bytes;
    return true;
}

bool MemoryCopyStore::write(const std::string& bytes) {
    if (!claim_slot()) return false;
    place_->copies[slot_] = bytes;
    // Counts only the writes that succeeded.
    ++place_->writes;
    return true;
}

void MemoryCopyStore::remove() {
    // The slot stays claimed and running, so the next write reuses the same name.
    if (!slot_.empty()) place_->copies.erase(slot_);
}

const std::string* MemoryCopyStore::own_copy() const {
    if (slot_.empty()) return nullptr;
    const auto copy = place_->copies.find(slot_);
    return copy == place_->copies.end() ? nullptr : &copy->second;
}

void MemoryCopyStore::end() {
    // Leaving running lets other stores list and adopt the copy. Clearing slot_ means a later
    // write claims a fresh slot.
    if (!slot_.empty()) place_->running.erase(slot_);
    slot_.clear();
}
