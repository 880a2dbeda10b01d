// The index page of converted logs and the statistics over them.
#include "convert/convert_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "convert/index_texts.h"
#include "logs/log_output.h"
#include "logs/text_encoding.h"

namespace {

// Sorting the table rows of the statistics by a column, for a reader with scripts; the page
// is complete without it. Each cell's data-v is its sort key; ties keep the order of the names.
const char sort_script[] = R"(<script>
for (const table of document.querySelectorAll('table.stats')) {
  const heads = table.tHead.rows[0].cells;
  for (let c = 0; c < heads.length; ++c) {
    const head = heads[c];
    head.tabIndex = 0;
    const sort = () => {
      const now = head.getAttribute('aria-sort');
      const order = now ? (now === 'ascending' ? 'descending' : 'ascending') : (c === 0 ? 'ascending' : 'descending');
      for (const other of heads) other.removeAttribute('aria-sort');
      head.setAttribute('aria-sort', order);
      const sign = order === 'ascending' ? 1 : -1;
      const key = (row, i) => Number(row.cells[i].dataset.v);
      const body = table.tBodies[0];
      const rows = Array.from(body.rows);
      rows.sort((a, b) => sign * (key(a, c) - key(b, c)) || key(a, 0) - key(b, 0));
      for (const row of rows) body.appendChild(row);
    };
    head.addEventListener('click', sort);
    head.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); sort(); } });
  }
}
</script>
)";

// The counts behind the statistics, each a kind of fact about a name in a match.
enum Kind { opponent_six, opponent_lead, opponent_in_play, self_picked, self_first, self_unpicked, opponent, turns, kinds };

constexpr std::size_t kFlushAt = 1 << 16;

std::string_view file_name_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
    return path;
}

std::string_view folder_of(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string_view::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::uint32_t intern(NameTable& names, std::string_view text) {
    if (const auto found = names.ids.find(text); found != names.ids.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(names.texts.size());
    names.texts.emplace_back(text);
    names.ids.emplace(names.texts.back(), id);
    return id;
}

template <std::size_t N>
std::string_view field_text(const char (&field)[N]) {
    return std::string_view(field, strnlen(field, N));
}

// Adds id to the list unless it is there already or is the empty name.
void add_distinct(std::uint32_t (&list)[kTeamSize], std::uint32_t id, std::uint32_t empty) {
    if (id == empty) return;
    for (std::uint32_t& slot : list) {
        if (slot == id) return;
        if (slot == kNoName) {
            slot = id;
            return;
        }
    }
}

std::uint32_t pooled(std::string& pool, std::string_view text, std::uint32_t& size) {
    const auto at = static_cast<std::uint32_t>(pool.size());
    pool.append(text);
    size = static_cast<std::uint32_t>(text.size());
    return at;
}

void set_path(ArchiveIndex& index, IndexEntry& entry, const char* path) {
    entry.path_at = pooled(index.paths, path, entry.path_size);
    const std::uint32_t folder = intern(index.names, folder_of(path));
    if (std::find(index.folders.begin(), index.folders.end(), folder) == index.folders.end()) {
        index.folders.push_back(folder);
    }
}

std::string_view path_of(const ArchiveIndex& index, const IndexEntry& entry) {
    return std::string_view(index.paths).substr(entry.path_at, entry.path_size);
}

std::string_view page_of(const ArchiveIndex& index, const IndexEntry& entry) {
    return std::string_view(index.paths).substr(entry.page_at, entry.page_size);
}

// The names a match gives for one kind of count, distinct; returns how many.
int keys_of(const IndexEntry& entry, Kind kind, std::uint32_t (&keys)[kTeamSize], std::uint32_t empty) {
    for (std::uint32_t& key : keys) key = kNoName;
    switch (kind) {
    case opponent_six:
        std::copy(std::begin(entry.opponent_six), std::end(entry.opponent_six), keys);
        break;
    case opponent_in_play:
        std::copy(std::begin(entry.opponent_in_play), std::end(entry.opponent_in_play), keys);
        break;
    case self_unpicked:
        std::copy(std::begin(entry.self_unpicked), std::end(entry.self_unpicked), keys);
        break;
    case opponent_lead:
        add_distinct(keys, entry.opponent_lead, empty);
        break;
    case self_picked:
        for (std::uint32_t pick : entry.picks) add_distinct(keys, pick, empty);
        break;
    case self_first:
        add_distinct(keys, entry.picks[0], empty);
        break;
    case opponent:
        keys[0] = entry.opponent_player;
        break;
    case turns:
        keys[0] = entry.turns;
        break;
    case kinds:
        break;
    }
    int count = 0;
    while (count < kTeamSize && keys[count] != kNoName) ++count;
    return count;
}

// An ASCII byte as the page holds it: the four bytes that would read as markup become character
// references. A byte that is no ASCII is never one of them, nor part of one in code page 932.
void put_escaped_byte(std::string& out, char b) {
    switch (b) {
    case '&':
        out += "&amp;";
        break;
    case '<':
        out += "&lt;";
        break;
    case '>':
        out += "&gt;";
        break;
    case '"':
        out += "&quot;";
        break;
    default:
        put_char(out, b);
    }
}

// A code page 932 text of a log.
void put_log_text(std::string& out, std::string_view text) {
    for (char b : text) put_escaped_byte(out, b);
}

// A file name or reason in the file system's bytes, which are UTF-8 and need not be code page
// 932: every character beyond ASCII goes in as a numeric character reference, which any page
// encoding shows alike; a byte that starts no UTF-8 character shows as U+FFFD.
void put_native_text(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            put_escaped_byte(out, text[at++]);
            continue;
        }
        const std::size_t length = utf8_sequence_length(text.substr(at));
        const unsigned long code = length > 0 ? utf8_code_point(text.substr(at), length) : 0xFFFD;
        char reference[16];
        std::snprintf(reference, sizeof reference, "&#x%lX;", code);
        out += reference;
        at += length > 0 ? length : 1;
    }
}

// A file name as a relative link: every byte but the unreserved ones percent-encoded.
void put_link(std::string& out, std::string_view name) {
    static const char hex[] = "0123456789ABCDEF";
    for (char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') || b == '-' ||
            b == '.' || b == '_' || b == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[b >> 4];
            out += hex[b & 0xF];
        }
    }
}

void put_page_link(std::string& out, const ArchiveIndex& index, const IndexEntry& entry) {
    put_literal(out, index_link_open);
    put_link(out, page_of(index, entry));
    put_literal(out, index_link_middle);
    put_native_text(out, page_of(index, entry));
    put_literal(out, index_link_close);
}

const char* refusal_text(Refusal refusal) {
    switch (refusal) {
    case Refusal::folder:
        return reason_folder;
    case Refusal::named_pipe:
        return reason_named_pipe;
    case Refusal::device:
        return reason_device;
    case Refusal::socket:
        return reason_socket;
    case Refusal::too_large:
        return reason_too_large;
    case Refusal::missing:
        return reason_missing;
    case Refusal::no_permission:
        return reason_no_permission;
    case Refusal::encoding:
        return reason_encoding;
    case Refusal::not_a_log:
        return reason_not_a_log;
    case Refusal::utf8_output:
        return reason_utf8;
    case Refusal::cannot_write:
        return reason_cannot_write;
    case Refusal::cannot_read:
    case Refusal::none:
        break;
    }
    return reason_cannot_read;
}

// A name from a log as a table shows it; an empty one, possible only for a player, is named so.
void put_name(std::string& out, std::string_view name) {
    if (name.empty()) {
        put_literal(out, stats_no_name);
    } else {
        put_log_text(out, name);
    }
}

void put_anchor_name(std::string& out, Kind kind, std::uint32_t key) {
    out += 'k';
    put_number(out, kind);
    out += '-';
    put_number(out, key);
}

// A count and its share of the matches read, with a bar as long as the share; a count that is
// not zero leads to its list of matches.
void put_count_cells(std::string& out, Kind kind, std::uint32_t key, std::uint32_t count, std::uint32_t read) {
    out += "<td class=n data-v=";
    put_number(out, count);
    out += '>';
    if (count > 0) {
        out += "<a href=\"#";
        put_anchor_name(out, kind, key);
        out += "\">";
        put_number(out, count);
        out += "</a>";
    } else {
        put_number(out, count);
    }
    const std::uint64_t tenths = (static_cast<std::uint64_t>(count) * 1000 + read / 2) / read;
    const std::uint64_t width = tenths * 8 / 10;  // hundredths of an em: 8 em for all matches
    out += "</td><td class=n data-v=";
    put_number(out, count);
    out += "><span class=bar style=\"width:";
    put_number(out, static_cast<std::int64_t>(width / 100));
    out += '.';
    out += static_cast<char>('0' + width / 10 % 10);
    out += static_cast<char>('0' + width % 10);
    out += "em\"></span>";
    put_number(out, static_cast<std::int64_t>(tenths / 10));
    out += '.';
    out += static_cast<char>('0' + tenths % 10);
    out += "%</td>";
}

struct Writer {
    std::string out;
    const PageSink& sink;
    bool failed = false;

    void flush_if_full() {
        if (out.size() >= kFlushAt) flush();
    }
    void flush() {
        if (!failed && !out.empty() && !sink.write(sink.context, out)) failed = true;
        out.clear();
    }
};

using Counts = std::vector<std::uint32_t>;

// One table of the statistics: a row for every key of keys, with the counts of the kinds.
void put_stats_table(Writer& w, const ArchiveIndex& index, const char* head, std::vector<std::uint32_t> keys,
                     std::initializer_list<Kind> columns, const Counts (&counts)[kinds], std::uint32_t read) {
    const bool names = *columns.begin() != turns;
    // The key column sorts in the order of the names' bytes (or of the turn counts); the rows
    // start with the largest counts of the first column.
    std::sort(keys.begin(), keys.end(), [&](std::uint32_t a, std::uint32_t b) {
        return names ? index.names.texts[a] < index.names.texts[b] : a < b;
    });
    std::vector<std::uint32_t> rank(keys.size());
    std::vector<std::uint32_t> rows(keys.size());
    for (std::uint32_t i = 0; i < keys.size(); ++i) rows[i] = i;
    if (names) {
        std::stable_sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
            for (Kind kind : columns) {
                if (counts[kind][keys[a]] != counts[kind][keys[b]]) return counts[kind][keys[a]] > counts[kind][keys[b]];
            }
            return false;
        });
    }
    put(w.out, head, std::strlen(head));
    for (std::uint32_t row : rows) {
        const std::uint32_t key = keys[row];
        w.out += "<tr><td data-v=";
        put_number(w.out, names ? row : key);
        w.out += '>';
        if (names) {
            put_name(w.out, index.names.texts[key]);
        } else {
            put_number(w.out, key);
        }
        w.out += "</td>";
        for (Kind kind : columns) put_count_cells(w.out, kind, key, counts[kind][key], read);
        w.out += "</tr>\r\n";
        w.flush_if_full();
    }
    put_literal(w.out, stats_table_end);
}

const char* list_label(Kind kind) {
    switch (kind) {
    case opponent_six:
        return list_opponent_six;
    case opponent_lead:
        return list_opponent_lead;
    case opponent_in_play:
        return list_opponent_play;
    case self_picked:
        return list_self_picked;
    case self_first:
        return list_self_first;
    case self_unpicked:
        return list_self_unpicked;
    case opponent:
        return list_opponent;
    case turns:
    case kinds:
        break;
    }
    return list_turns;
}

// The lists of matches behind the counts of one kind, each under the anchor its counts lead to,
// in the order of the index. Only one kind's lists are held at a time.
void put_lists(Writer& w, const ArchiveIndex& index, const std::vector<std::uint32_t>& order, Kind kind,
               std::size_t key_count, std::uint32_t empty) {
    std::vector<std::vector<std::uint32_t>> lists(key_count);
    std::uint32_t keys[kTeamSize];
    for (std::uint32_t e : order) {
        const IndexEntry& entry = index.entries[e];
        if (entry.refusal != Refusal::none) continue;
        const int n = keys_of(entry, kind, keys, empty);
        for (int i = 0; i < n; ++i) lists[keys[i]].push_back(e);
    }
    std::vector<std::uint32_t> listed;
    for (std::uint32_t key = 0; key < lists.size(); ++key) {
        if (!lists[key].empty()) listed.push_back(key);
    }
    if (kind != turns) {
        std::sort(listed.begin(), listed.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return index.names.texts[a] < index.names.texts[b]; });
    }
    const char* label = list_label(kind);
    for (std::uint32_t key : listed) {
        w.out += "<h4 id=";
        put_anchor_name(w.out, kind, key);
        w.out += '>';
        if (kind == turns) {
            put_number(w.out, key);
        } else {
            put_name(w.out, index.names.texts[key]);
        }
        put(w.out, label, std::strlen(label));
        put_literal(w.out, index_detail_open);
        put_number(w.out, static_cast<std::int64_t>(lists[key].size()));
        put_literal(w.out, index_detail_close);
        w.out += "</h4>\r\n<ul>\r\n";
        for (std::uint32_t e : lists[key]) {
            w.out += "<li>";
            put_page_link(w.out, index, index.entries[e]);
            w.out += "</li>\r\n";
            w.flush_if_full();
        }
        w.out += "</ul>\r\n";
    }
}

}  // namespace

bool natural_less(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    while (i < a.size() && j < b.size()) {
        if (digit(a[i]) && digit(b[j])) {
            // Two runs of digits: the longer number without its leading zeros is the larger, and
            // numbers of one length compare digit by digit.
            std::size_t a_start = i, b_start = j;
            while (a_start < a.size() && a[a_start] == '0') ++a_start;
            while (b_start < b.size() && b[b_start] == '0') ++b_start;
            std::size_t a_end = a_start, b_end = b_start;
            while (a_end < a.size() && digit(a[a_end])) ++a_end;
            while (b_end < b.size() && digit(b[b_end])) ++b_end;
            const std::string_view a_number = a.substr(a_start, a_end - a_start);
            const std::string_view b_number = b.substr(b_start, b_end - b_start);
            if (a_number.size() != b_number.size()) return a_number.size() < b_number.size();
            if (a_number != b_number) return a_number < b_number;
            i = a_end;
            j = b_end;
            continue;
        }
        if (a[i] != b[j]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
        ++i;
        ++j;
    }
    if (a.size() - i != b.size() - j) return a.size() - i < b.size() - j;
    // Equal as numbers and text ("a01" and "a1"): the bytes decide.
    return a < b;
}

void add_converted(ArchiveIndex& index, const char* path, std::string_view page, const MatchState& state) {
    IndexEntry entry;
    set_path(index, entry, path);
    entry.page_at = pooled(index.paths, page, entry.page_size);
    NameTable& names = index.names;
    const std::uint32_t empty = intern(names, "");
    entry.self_player = intern(names, field_text(state.self_player_name));
    entry.opponent_player = intern(names, field_text(state.opponent_player_name));
    for (int p = 0; p < kPicks; ++p) {
        entry.picks[p] = intern(names, field_text(team_entry(state.self_team, state.chosen[p]).name));
    }
    entry.opponent_lead = intern(names, field_text(team_entry(state.opponent_team, state.opponent_lead).name));
    const int turn_count = turns_to_write(state);
    entry.turns = static_cast<std::uint8_t>(turn_count);
    for (auto* list : {&entry.opponent_six, &entry.opponent_in_play, &entry.self_unpicked}) {
        std::fill(std::begin(*list), std::end(*list), kNoName);
    }
    for (int i = 0; i < kTeamSize; ++i) {
        add_distinct(entry.opponent_six, intern(names, field_text(state.opponent_team[i].name)), empty);
        const std::uint32_t own = intern(names, field_text(state.self_team[i].name));
        if (std::find(std::begin(entry.picks), std::end(entry.picks), own) == std::end(entry.picks)) {
            add_distinct(entry.self_unpicked, own, empty);
        }
    }
    for (int t = 0; t < turn_count; ++t) {
        add_distinct(entry.opponent_in_play,
                     intern(names, field_text(team_entry(state.opponent_team, state.turns[t].opponent_active).name)),
                     empty);
    }
    index.entries.push_back(entry);
}

void add_refused(ArchiveIndex& index, const char* path, Refusal refusal, std::string_view detail) {
    IndexEntry entry;
    set_path(index, entry, path);
    entry.refusal = refusal;
    if (!detail.empty()) entry.detail = intern(index.names, detail);
    index.entries.push_back(entry);
}

bool write_index_page(ArchiveIndex& index, const PageSink& sink) {
    std::vector<std::uint32_t> order(index.entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::string_view a_path = path_of(index, index.entries[a]);
        const std::string_view b_path = path_of(index, index.entries[b]);
        const std::string_view a_name = file_name_of(a_path);
        const std::string_view b_name = file_name_of(b_path);
        if (a_name != b_name) return natural_less(a_name, b_name);
        return a_path < b_path;
    });
    const std::uint32_t empty = intern(index.names, "");
    std::uint32_t read = 0;
    for (const IndexEntry& entry : index.entries) read += entry.refusal == Refusal::none ? 1 : 0;

    Writer w{std::string(), sink};
    put_literal(w.out, index_head);
    put_literal(w.out, index_folder);
    for (std::size_t i = 0; i < index.folders.size(); ++i) {
        if (i > 0) put_literal(w.out, index_folder_separator);
        put_native_text(w.out, index.names.texts[index.folders[i]]);
    }
    put_literal(w.out, index_read_count);
    put_number(w.out, read);
    if (read < index.entries.size()) {
        put_literal(w.out, index_refused_count);
        put_number(w.out, static_cast<std::int64_t>(index.entries.size() - read));
    }
    put_literal(w.out, index_summary_end);

    put_literal(w.out, index_table_head);
    for (std::uint32_t e : order) {
        const IndexEntry& entry = index.entries[e];
        put_literal(w.out, index_row_open);
        if (entry.refusal != Refusal::none) {
            put_native_text(w.out, file_name_of(path_of(index, entry)));
            put_literal(w.out, index_reason_cell);
            const char* reason = refusal_text(entry.refusal);
            put(w.out, reason, std::strlen(reason));
            if (entry.detail != kNoName) {
                put_literal(w.out, index_detail_open);
                put_native_text(w.out, index.names.texts[entry.detail]);
                put_literal(w.out, index_detail_close);
            }
            put_literal(w.out, index_row_close);
            w.flush_if_full();
            continue;
        }
        put_page_link(w.out, index, entry);
        for (std::uint32_t text : {entry.self_player, entry.opponent_player, entry.picks[0], entry.picks[1],
                                   entry.picks[2], entry.opponent_lead}) {
            put_literal(w.out, index_cell);
            put_log_text(w.out, index.names.texts[text]);
        }
        put_literal(w.out, index_cell);
        put_number(w.out, entry.turns);
        put_literal(w.out, index_row_close);
        w.flush_if_full();
    }
    put_literal(w.out, index_table_end);

    if (read > 0) {
        Counts counts[kinds];
        for (int kind = 0; kind < kinds; ++kind) counts[kind].assign(kind == turns ? kTurns + 1 : index.names.texts.size(), 0);
        std::uint32_t keys[kTeamSize];
        for (const IndexEntry& entry : index.entries) {
            if (entry.refusal != Refusal::none) continue;
            for (int kind = 0; kind < kinds; ++kind) {
                const int n = keys_of(entry, static_cast<Kind>(kind), keys, empty);
                for (int i = 0; i < n; ++i) ++counts[kind][keys[i]];
            }
        }
        const auto keys_with = [&](std::initializer_list<Kind> with) {
            std::vector<std::uint32_t> found;
            for (std::uint32_t key = 0; key < counts[*with.begin()].size(); ++key) {
                for (Kind kind : with) {
                    if (counts[kind][key] > 0) {
                        found.push_back(key);
                        break;
                    }
                }
            }
            return found;
        };
        put_literal(w.out, stats_head);
        put_stats_table(w, index, stats_opponent_creatures, keys_with({opponent_six, opponent_lead, opponent_in_play}),
                        {opponent_six, opponent_lead, opponent_in_play}, counts, read);
        put_stats_table(w, index, stats_self_creatures, keys_with({self_picked, self_first, self_unpicked}),
                        {self_picked, self_first, self_unpicked}, counts, read);
        put_stats_table(w, index, stats_opponents, keys_with({opponent}), {opponent}, counts, read);
        put_stats_table(w, index, stats_turns, keys_with({turns}), {turns}, counts, read);
        put_literal(w.out, stats_lists_head);
        for (int kind = 0; kind < kinds; ++kind) {
            put_lists(w, index, order, static_cast<Kind>(kind), counts[kind].size(), empty);
        }
        put(w.out, sort_script, sizeof sort_script - 1);
    }
    put_literal(w.out, index_end);
    w.flush();
    return !w.failed;
}
