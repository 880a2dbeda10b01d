// The record of saved logs' end states. It is one small file of fixed-size entries, newest last,
// closed by a fingerprint of all that comes before it: a record cut short or changed on the disk
// is refused whole, and the next save writes it afresh.
#include "program/end_states.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "logs/log_output.h"
#include "model/names.h"
#include "model/showable.h"
#include "model/sjis.h"

namespace {

constexpr char kMagic[16] = "battlenote-end1";  // with its zero byte, 16 bytes

using Key = LogKey;

Key key_of(std::string_view bytes) {
    std::uint64_t a = 0xcbf29ce484222325u;
    std::uint64_t b = 0x9e3779b97f4a7c15u;
    for (const char c : bytes) {
        const std::uint64_t byte = static_cast<unsigned char>(c);
        a = (a ^ byte) * 0x100000001b3u;
        b = (b + byte + 1) * 0xff51afd7ed558ccdu;
        b ^= b >> 29;
    }
    return {a, b, bytes.size()};
}

bool same_key(const Key& x, const Key& y) { return x.a == y.a && x.b == y.b && x.length == y.length; }

// Where team entry k stands in a log's lists, which is its index in the match loaded from the
// log: the user's picks first, then the rest in team order; the opponent's lead first.
int own_log_index(const MatchState& s, int k) {
    for (int p = 0; p < kPicks; ++p) {
        if (s.chosen[p] == k) return p;
    }
    int index = kPicks;
    for (int j = 0; j < k; ++j) {
        if (s.chosen[0] != j && s.chosen[1] != j && s.chosen[2] != j) ++index;
    }
    return index < kTeamSize ? index : 0;
}

int opponent_log_index(const MatchState& s, int k) {
    if (k == s.opponent_lead) return 0;
    return k < s.opponent_lead ? k + 1 : k;
}

// One side's creature in play as the turn after the last one starts.
struct Side {
    std::int32_t active;
    std::int32_t hp_percent;
    std::int32_t status;
    char other_status[kShortText];
};

struct Entry {
    Key key;
    std::int32_t turns;  // the turns the log holds; the state is that of the turn after them
    Side self;
    Side opponent;
};

constexpr std::size_t kEntryBytes = sizeof(Entry);
constexpr std::size_t kSealBytes = 16;
constexpr std::size_t kLargestRecord = sizeof kMagic + 4 + kRememberedLogs * kEntryBytes + kSealBytes;

void put_seal(std::string& record) {
    const Key seal = key_of(record);
    record.append(reinterpret_cast<const char*>(&seal.a), 8);
    record.append(reinterpret_cast<const char*>(&seal.b), 8);
}

bool side_is_sound(const Side& side) {
    return side.active >= 0 && side.active < kTeamSize && side.status >= 0 && side.status < kStatusCount &&
           std::memchr(side.other_status, '\0', kShortText) != nullptr;
}

// The entries of a sound record; false (and none) for a missing or damaged one.
bool read_entries(Program& program, std::vector<Entry>& entries) {
    entries.clear();
    std::string record;
    if (!program.copies->read_record(kEndStatesRecord, kLargestRecord, record)) return false;
    if (record.size() < sizeof kMagic + 4 + kSealBytes ||
        std::memcmp(record.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    std::uint32_t count;
    std::memcpy(&count, record.data() + sizeof kMagic, 4);
    if (count > kRememberedLogs || record.size() != sizeof kMagic + 4 + count * kEntryBytes + kSealBytes) return false;
    const std::string_view sealed(record.data(), record.size() - kSealBytes);
    const Key seal = key_of(sealed);
    if (std::memcmp(&seal.a, record.data() + sealed.size(), 8) != 0 ||
        std::memcmp(&seal.b, record.data() + sealed.size() + 8, 8) != 0) {
        return false;
    }
    entries.resize(count);
    std::memcpy(entries.data(), record.data() + sizeof kMagic + 4, count * kEntryBytes);
    for (const Entry& e : entries) {
        if (e.turns < 1 || e.turns >= kTurns || !side_is_sound(e.self) || !side_is_sound(e.opponent)) {
            entries.clear();
            return false;
        }
    }
    return true;
}

Side side_at(const CreatureRecord (&team)[kTeamSize], int active, int log_index, int i) {
    Side side{};
    side.active = log_index;
    const CreatureRecord& c = team[team_index(active)];
    side.hp_percent = c.hp_percent[i];
    side.status = c.status[i];
    copy_text(side.other_status, c.other_status[i]);
    return side;
}

void set_side(CreatureRecord (&team)[kTeamSize], const Side& side, int i) {
    CreatureRecord& c = team[side.active];
    c.hp_percent[i] = side.hp_percent;
    c.status[i] = side.status;
    copy_text(c.other_status[i], side.other_status);
    // A record made by hand holds whatever it likes: the match holds only what a window gives.
    hold_text(c.other_status[i]);
}

}  // namespace

void remember_end_state(Program& program, std::string_view log) {
    const MatchState& s = program.state;
    const int turns = turns_to_write(s);
    if (turns < 1 || turns >= kTurns) return;
    Entry entry{};
    entry.key = key_of(log);
    entry.turns = turns;
    const TurnRecord& next = s.turns[turns];
    const int self = team_index(next.self_active);
    const int opponent = team_index(next.opponent_active);
    entry.self = side_at(s.self_team, self, own_log_index(s, self), turns);
    entry.opponent = side_at(s.opponent_team, opponent, opponent_log_index(s, opponent), turns);

    std::vector<Entry> entries;
    read_entries(program, entries);
    std::vector<Entry> kept;
    for (const Entry& e : entries) {
        if (!same_key(e.key, entry.key)) kept.push_back(e);
    }
    if (kept.size() >= static_cast<std::size_t>(kRememberedLogs)) kept.erase(kept.begin(), kept.end() - (kRememberedLogs - 1));
    kept.push_back(entry);

    std::string record(kMagic, sizeof kMagic);
    const std::uint32_t count = static_cast<std::uint32_t>(kept.size());
    record.append(reinterpret_cast<const char*>(&count), 4);
    record.append(reinterpret_cast<const char*>(kept.data()), kept.size() * kEntryBytes);
    put_seal(record);
    program.copies->write_record(kEndStatesRecord, record);
}

LogKey log_key(std::string_view bytes) { return key_of(bytes); }

bool recall_end_state(Program& program, const LogKey& key) {
    std::vector<Entry> entries;
    if (!read_entries(program, entries)) return false;
    MatchState& s = program.state;
    const int turns = turns_to_write(s);
    for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
        if (!same_key(e->key, key) || e->turns != turns) continue;
        TurnRecord& next = s.turns[turns];
        next.self_active = e->self.active;
        next.opponent_active = e->opponent.active;
        set_side(s.self_team, e->self, turns);
        set_side(s.opponent_team, e->opponent, turns);
        return true;
    }
    return false;
}
