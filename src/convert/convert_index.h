// The index page of an archive converted with --index: one row for every input, in the order a
// person sorts file names, with its date, a link to its page, what the match was and a drawing of
// both sides' HP, or why the input was refused; then the statistics over the matches read, each
// count leading to the list of its matches. What the index page shows is bounded whatever the
// size of the archive: the first rows and the statistics' first rows; the other rows, the whole
// tables and the lists are pages of their own in the folder index/ beside it. A match is kept only
// as a few numbers into a table of the names it holds, so a large archive costs little more
// memory than its names.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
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
    // When its file was last changed (seconds since the epoch) and that day in local time as
    // YYYYMMDD; day 0 when it is not known.
    std::int64_t modified = 0;
    std::int32_t day = 0;
    std::uint32_t curve_at = 0;  // its turns' HP in the archive's curves
    // The statistics: distinct names of the opponent's six, of those in play on any turn, and of
    // the user's six not picked; kNoName ends each list early.
    std::uint32_t opponent_six[kTeamSize], opponent_in_play[kTeamSize], self_unpicked[kTeamSize];
};

// Both sides' HP at the start of a turn, 0 to 100, each with kCameIn set when that side's
// creature came in at that turn.
inline constexpr std::uint8_t kCameIn = 0x80;

struct ArchiveIndex {
    NameTable names;
    std::string paths;  // every input's path and page name, one after another
    std::string curves;  // two bytes a turn of every match: the user's side, the opponent's
    // The local days (YYYYMMDD) the statistics cover, 0 for no bound.
    std::int32_t since = 0, until = 0;
    std::vector<IndexEntry> entries;
    std::vector<std::uint32_t> folders;  // the distinct folders of the inputs, in first-seen order
};

// Compares file names as a person does: runs of ASCII digits by their numbers (試合2 before
// 試合10), everything else by bytes; names that differ only in leading zeros by bytes.
bool natural_less(std::string_view a, std::string_view b);

// What the index takes of a loaded match: its names and each turn's creatures in play and HP, a
// few hundred bytes, so that the match state can take the next log before the entry is added.
struct MatchSummary {
    // The names, one after another: both players, the picks in order, the opponent's lead, the
    // opponent's six and the user's six; name_end[n] is where name n ends.
    static constexpr int kNames = 2 + kPicks + 1 + 2 * kTeamSize;
    std::string names;
    std::uint16_t name_end[kNames] = {};
    std::uint8_t turns = 0;
    std::uint8_t opponent_active[kTurns] = {};  // each turn's, an index into the opponent's six
    std::uint8_t curve[2 * kTurns] = {};        // each turn's two bytes, as ArchiveIndex::curves
};

// Takes the summary of a loaded match state.
void summarize(const MatchState& state, MatchSummary& summary);

// Adds the input at path, read into a match summarized in summary and written as the page page
// (a file name beside the index); modified is when the file was last changed, or -1 when not
// known.
void add_converted(ArchiveIndex& index, const char* path, std::string_view page, const MatchSummary& summary,
                   std::int64_t modified);
// Adds the input at path, refused; detail is the system's reason where it gave one, or empty.
void add_refused(ArchiveIndex& index, const char* path, Refusal refusal, std::string_view detail);

// The page's bytes go to the sink in pieces, each whole characters, so that a large archive's
// page is never held in memory at once.
struct PageSink {
    void* context;
    bool (*write)(void* context, std::string& bytes);  // takes the bytes and leaves them empty
};

// What the pages of an index are and how they lead to each other, worked out once from the
// entries; the entries must not change afterwards.
struct IndexLayout;
struct IndexLayoutDeleter {
    void operator()(IndexLayout* layout) const;
};
std::unique_ptr<IndexLayout, IndexLayoutDeleter> lay_out_index(ArchiveIndex& index);

// How many pages the index has, and the file name of each relative to the index's folder: the
// index page itself ("index.html") is the last, the others are in "index/".
std::size_t index_page_count(const IndexLayout& layout);
std::string index_page_name(const IndexLayout& layout, std::size_t page);

// Writes one page in code page 932, declared as Shift_JIS; every text taken from a log, a file
// name or a reason is escaped, so none of it reads as markup, and isolated, so none of it turns
// the text around it. False when the sink failed.
bool write_index_page(const ArchiveIndex& index, const IndexLayout& layout, std::size_t page, const PageSink& sink);

// The day (YYYYMMDD) of a time in local time, and the time as "YYYY-MM-DD HH:MM" in text (at
// least 17 bytes); false when the system cannot tell.
bool local_day_and_time(std::int64_t seconds, std::int32_t& day, char* text);
