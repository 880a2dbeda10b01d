// The index page of an archive converted with --index: one row for every input, in the order a
// person sorts file names, with a link to its page and what the match was, or why the input was
// refused; then the statistics over the matches read, each count leading to the list of its
// matches. A match is kept only as a few numbers into a table of the names it holds, so a large
// archive costs little more memory than its names.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/match_state.h"

// Why an input has no page.
enum class Refusal : std::uint8_t {
    none,
    folder,
    named_pipe,
    device,
    socket,
    too_large,
    missing,        // no such file
    no_permission,
    cannot_read,    // another reason of the system's, kept as the detail
    encoding,       // its encoding could not be brought to code page 932
    not_a_log,
    utf8_output,
    cannot_write,
};

// Every distinct text the index holds, once: code page 932 names from the logs, and the file
// system's bytes of the inputs' paths and folders.
struct NameTable {
    std::deque<std::string> texts;  // a deque, so that a new name moves none of the others
    std::unordered_map<std::string_view, std::uint32_t> ids;  // views into texts
};

inline constexpr std::uint32_t kNoName = 0xFFFFFFFF;

// What the index keeps of one input: names as ids into the archive's table.
struct IndexEntry {
    std::uint32_t path_at = 0, path_size = 0;  // the input as given, in the archive's paths
    std::uint32_t page_at = 0, page_size = 0;  // the file name of its page, likewise
    Refusal refusal = Refusal::none;
    std::uint32_t detail = kNoName;  // the system's reason, for a refusal that has one
    // The row: both players, the picks in order, the opponent's lead, the turns the page holds.
    std::uint32_t self_player = kNoName, opponent_player = kNoName, picks[kPicks] = {kNoName, kNoName, kNoName},
                  opponent_lead = kNoName;
    std::uint8_t turns = 0;
    // The statistics: distinct names of the opponent's six, of those in play on any turn, and of
    // the user's six not picked; kNoName ends each list early.
    std::uint32_t opponent_six[kTeamSize], opponent_in_play[kTeamSize], self_unpicked[kTeamSize];
};

struct ArchiveIndex {
    NameTable names;
    std::string paths;  // every input's path and page name, one after another
    std::vector<IndexEntry> entries;
    std::vector<std::uint32_t> folders;  // the distinct folders of the inputs, in first-seen order
};

// Compares file names as a person does: runs of ASCII digits by their numbers (試合2 before
// 試合10), everything else by bytes; names that differ only in leading zeros by bytes.
bool natural_less(std::string_view a, std::string_view b);

// Adds the input at path, read into the loaded match state and written as the page page (a file
// name beside the index).
void add_converted(ArchiveIndex& index, const char* path, std::string_view page, const MatchState& state);
// Adds the input at path, refused; detail is the system's reason where it gave one, or empty.
void add_refused(ArchiveIndex& index, const char* path, Refusal refusal, std::string_view detail);

// The page's bytes go to the sink in pieces, each whole characters, so that a large archive's
// page is never held in memory at once.
struct PageSink {
    void* context;
    bool (*write)(void* context, std::string& bytes);  // takes the bytes and leaves them empty
};

// Sorts the entries and writes the page in code page 932, declared as Shift_JIS; every text taken
// from a log, a file name or a reason is escaped, so none of it reads as markup. False when the
// sink failed.
bool write_index_page(ArchiveIndex& index, const PageSink& sink);
