// The index page of converted logs and the statistics over them.
#include "convert/convert_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "convert/index_texts.h"
#include "logs/log_output.h"
#include "logs/text_encoding.h"

namespace {

// Sorting a table by a column, for a reader with scripts; the pages are complete without it. A
// statistics table sorts by each cell's data-v; the rows of matches by the data-* of each row that
// the heading's data-k names. Ties keep the order of the names (or of the file names).
const char sort_script[] = R"(<script>
for (const table of document.querySelectorAll('table.stats, table.rows')) {
  const heads = [...table.tHead.rows[0].cells];
  const rows = table.classList.contains('rows');
  heads.forEach((head, c) => {
    if (rows && !head.dataset.k) return;
    head.tabIndex = 0;
    const key = rows ? (row) => Number(row.dataset[head.dataset.k]) : (row) => Number(row.cells[c].dataset.v);
    const tie = rows ? (row) => Number(row.dataset.n) : (row) => Number(row.cells[0].dataset.v);
    const first = rows ? head.dataset.k === 'n' || head.dataset.k === 'p' : c === 0;
    const sort = () => {
      const now = head.getAttribute('aria-sort');
      const order = now ? (now === 'ascending' ? 'descending' : 'ascending') : (first ? 'ascending' : 'descending');
      for (const other of heads) other.removeAttribute('aria-sort');
      head.setAttribute('aria-sort', order);
      const sign = order === 'ascending' ? 1 : -1;
      const body = table.tBodies[0];
      const sorted = Array.from(body.rows);
      sorted.sort((a, b) => sign * (key(a) - key(b)) || tie(a) - tie(b));
      for (const row of sorted) body.appendChild(row);
    };
    head.addEventListener('click', sort);
    head.addEventListener('keydown', (e) => { if (e.key === 'Enter' || e.key === ' ') { e.preventDefault(); sort(); } });
  });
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

// A bidirectional formatting character (the Unicode property Bidi_Control): in a name it would
// turn the text around it, so the page shows it as a visible mark naming it instead.
bool bidi_control(unsigned long code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

// A file name or reason in the file system's bytes, which are UTF-8 and need not be code page
// 932: every character beyond ASCII goes in as a numeric character reference, which any page
// encoding shows alike; a byte that starts no UTF-8 character shows as U+FFFD, and a
// bidirectional control as "⟨U+202E⟩".
void put_native_text(std::string& out, std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            put_escaped_byte(out, text[at++]);
            continue;
        }
        const std::size_t length = utf8_sequence_length(text.substr(at));
        const unsigned long code = length > 0 ? utf8_code_point(text.substr(at), length) : 0xFFFD;
        char reference[32];
        if (bidi_control(code)) {
            std::snprintf(reference, sizeof reference, "&#x27E8;U+%04lX&#x27E9;", code);
        } else {
            std::snprintf(reference, sizeof reference, "&#x%lX;", code);
        }
        out += reference;
        at += length > 0 ? length : 1;
    }
}

// The same, isolated, so that a right-to-left name cannot reorder the text around it.
void put_native_name(std::string& out, std::string_view text) {
    out += "<bdi>";
    put_native_text(out, text);
    out += "</bdi>";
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

// A name from a log, isolated; an empty one, possible only for a player, is named so.
void put_name(std::string& out, std::string_view name) {
    out += "<bdi>";
    if (name.empty()) {
        put_literal<stats_no_name>(out);
    } else {
        put_log_text(out, name);
    }
    out += "</bdi>";
}

void put_anchor_name(std::string& out, Kind kind, std::uint32_t key) {
    out += 'k';
    put_number(out, kind);
    out += '-';
    put_number(out, key);
}

void put_date(std::string& out, const IndexEntry& entry) {
    char text[32];
    std::int32_t day = 0;
    if (entry.day != 0 && local_day_and_time(entry.modified, day, text)) {
        out += text;
    } else {
        put_literal<index_no_date>(out);
    }
}

// Where the pages of an index are: "" for one beside the index, "../" for one in index/.
enum class Place { top, inside };

const char* to_top(Place place) { return place == Place::top ? "" : "../"; }
const char* to_inside(Place place) { return place == Place::top ? "index/" : ""; }

}  // namespace

// The pages: the index (the statistics and the first rows), the other rows a page of them at a
// time, each statistics table too long to show whole, and the lists of each kind of count, as
// many lists to a page as fill it.
struct IndexLayout {
    enum class Page : std::uint8_t { index, rows, table, lists };
    struct PageRef {
        Page page;
        std::uint8_t kind;    // the table (0-3) or the kind of count of lists
        std::uint32_t number;  // rows and lists: 1 and up
    };
    std::vector<std::uint32_t> order;  // the entries in the order of the rows
    std::vector<std::uint32_t> name_rank;  // each name's place in the order of the names' bytes
    std::uint32_t read = 0;      // matches read
    std::uint32_t counted = 0;   // matches the statistics cover
    std::uint32_t empty = kNoName;
    std::vector<std::uint32_t> counts[kinds];
    std::vector<std::uint32_t> table_rows[4];  // each table's keys in the order it shows them
    std::vector<std::uint32_t> list_page[kinds];  // for each key, the page of its list (0: none)
    std::uint32_t list_pages[kinds] = {};
    std::uint32_t row_pages = 1;
    std::vector<PageRef> pages;

    bool counts_entry(const IndexEntry& entry) const {
        if (entry.refusal != Refusal::none) return false;
        if (since == 0 && until == 0) return true;
        if (entry.day == 0) return false;
        return (since == 0 || entry.day >= since) && (until == 0 || entry.day <= until);
    }
    std::int32_t since = 0, until = 0;
};

void IndexLayoutDeleter::operator()(IndexLayout* layout) const { delete layout; }

namespace {

constexpr std::uint32_t kRowsPerPage = 50;    // rows of matches on each page of them
constexpr std::size_t kTableRowsShown = 30;   // statistics rows on the index before "all rows"
constexpr std::size_t kListEntriesPerPage = 2000;  // entries of lists that fill a page

constexpr Kind table_kinds[4][3] = {
    {opponent_six, opponent_lead, opponent_in_play},
    {self_picked, self_first, self_unpicked},
    {opponent, kinds, kinds},
    {turns, kinds, kinds},
};
const char* const table_heads[4] = {stats_opponent_creatures, stats_self_creatures, stats_opponents, stats_turns};

void put_page_number_name(std::string& out, const char* what, std::uint32_t a, std::uint32_t b = 0) {
    out += what;
    put_number(out, a);
    if (b != 0) {
        out += '-';
        put_number(out, b);
    }
    out += ".html";
}

// The link from a page at place to a list of matches of one kind and key.
void put_list_href(std::string& out, const IndexLayout& layout, Place place, Kind kind, std::uint32_t key) {
    out += to_inside(place);
    put_page_number_name(out, "lists-", kind, layout.list_page[kind][key]);
    out += '#';
    put_anchor_name(out, kind, key);
}

// A count and its share of the matches counted, with a bar as long as the share; a count that is
// not zero leads to its list of matches.
void put_count_cells(std::string& out, const IndexLayout& layout, Place place, Kind kind, std::uint32_t key) {
    const std::uint32_t count = layout.counts[kind][key];
    const std::uint32_t read = layout.counted;
    out += "<td class=n data-v=";
    put_number(out, count);
    out += '>';
    if (count > 0) {
        out += "<a href=\"";
        put_list_href(out, layout, place, kind, key);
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

// One table of the statistics: its first rows, or all of them.
void put_stats_table(Writer& w, const ArchiveIndex& index, const IndexLayout& layout, Place place, int table,
                     std::size_t shown) {
    const std::vector<std::uint32_t>& keys = layout.table_rows[table];
    const bool names = table != 3;
    put(w.out, table_heads[table], std::strlen(table_heads[table]));
    for (std::size_t row = 0; row < keys.size() && row < shown; ++row) {
        const std::uint32_t key = keys[row];
        w.out += "<tr><td data-v=";
        put_number(w.out, names ? layout.name_rank[key] : key);
        w.out += '>';
        if (names) {
            put_name(w.out, index.names.texts[key]);
        } else {
            put_number(w.out, key);
        }
        w.out += "</td>";
        for (Kind kind : table_kinds[table]) {
            if (kind != kinds) put_count_cells(w.out, layout, place, kind, key);
        }
        w.out += "</tr>\r\n";
        w.flush_if_full();
    }
    put_literal<stats_table_end>(w.out);
    if (keys.size() > shown) {
        w.out += "<p><a href=\"";
        w.out += to_inside(place);
        put_page_number_name(w.out, "table-", static_cast<std::uint32_t>(table) + 1);
        w.out += "\">";
        put_literal<index_all_rows>(w.out);
        put_literal<index_detail_open>(w.out);
        put_number(w.out, static_cast<std::int64_t>(keys.size()));
        put_literal<index_detail_close>(w.out);
        w.out += "</a></p>\r\n";
    }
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


void put_page_link(std::string& out, const ArchiveIndex& index, const IndexEntry& entry, Place place) {
    put_literal<index_link_open>(out);
    out += to_top(place);
    put_link(out, page_of(index, entry));
    put_literal<index_link_middle>(out);
    put_native_name(out, page_of(index, entry));
    put_literal<index_link_close>(out);
}

// An entry of a list: the match's date and opponent, leading to its page, with the page's file
// name as the link's title.
void put_list_entry(std::string& out, const ArchiveIndex& index, const IndexEntry& entry, Place place) {
    out += "<li><a href=\"";
    out += to_top(place);
    put_link(out, page_of(index, entry));
    out += "\" title=\"";
    put_native_text(out, page_of(index, entry));
    out += "\">";
    put_date(out, entry);
    put_literal<index_list_separator>(out);
    put_name(out, index.names.texts[entry.opponent_player]);
    out += "</a></li>\r\n";
}

// The height of the drawing's scale: one step is 5% of HP, about a pixel at the row's height.
constexpr int kPictureSteps = 20;

int picture_y(std::uint8_t turn_hp) {
    const int hp = turn_hp & ~kCameIn;
    return (kPictureSteps * (100 - hp) + 50) / 100;
}

// One side's line: a point at the start of each turn; a creature that came in starts a new
// stretch of the line. Each point where a creature came in is also in marks.
void put_curve(std::string& out, std::string& marks, const std::uint8_t* curve, int turns, int side) {
    const int width = turns > 1 ? turns - 1 : 1;
    for (int t = 0; t < turns; ++t) {
        const std::uint8_t point = curve[2 * t + side];
        const int y = picture_y(point);
        const bool came_in = t > 0 && (point & kCameIn) != 0;
        out += t == 0 || came_in ? 'M' : ' ';
        put_number(out, t);
        out += ',';
        put_number(out, y);
        // A stretch of one turn is a dot.
        const bool next_came_in = t + 1 < turns && (curve[2 * (t + 1) + side] & kCameIn) != 0;
        if ((t == 0 || came_in) && turns > 1 && (t + 1 == turns || next_came_in)) out += "h0";
        if (came_in) {
            marks += 'M';
            put_number(marks, t);
            marks += ',';
            put_number(marks, y);
            marks += "h0";
        }
    }
    if (turns == 1) {
        out += ' ';
        put_number(out, width);
        out += ',';
        put_number(out, picture_y(curve[side]));
    }
}

// The most a drawing may take on the page.
constexpr std::size_t kPictureBytes = 1023;

// The drawing of a match: both sides' HP at the start of each turn, the user's and the opponent's
// in their colours, a dot where a creature came in; its text alternative says the same in words.
// A match whose creatures change so often that the dots would take the drawing past its bound
// shows the changes by the breaks in its lines alone.
void put_picture(std::string& out, const ArchiveIndex& index, const IndexEntry& entry) {
    const int turns = entry.turns;
    if (turns == 0) return;
    const auto* curve = reinterpret_cast<const std::uint8_t*>(index.curves.data()) + entry.curve_at;
    const std::size_t start = out.size();
    out += "<svg width=100 height=24 viewBox=\"0 -2 ";
    put_number(out, turns > 1 ? turns - 1 : 1);
    out += " 24\" preserveAspectRatio=none role=img aria-label=\"";
    put_literal<picture_self>(out);
    out += ' ';
    put_number(out, curve[0] & ~kCameIn);
    put_literal<picture_to>(out);
    put_number(out, curve[2 * (turns - 1)] & ~kCameIn);
    put_literal<picture_opponent>(out);
    out += ' ';
    put_number(out, curve[1] & ~kCameIn);
    put_literal<picture_to>(out);
    put_number(out, curve[2 * (turns - 1) + 1] & ~kCameIn);
    put_literal<picture_turns>(out);
    put_number(out, turns);
    put_literal<picture_turns_end>(out);
    out += "\">";
    std::string marks[2];
    for (int side = 0; side < 2; ++side) {
        out += side == 0 ? "<path class=s d=\"" : "<path class=o d=\"";
        put_curve(out, marks[side], curve, turns, side);
        out += "\"/>";
    }
    constexpr std::string_view mark_open[2] = {"<path class=\"s m\" d=\"", "<path class=\"o m\" d=\""};
    constexpr std::string_view close = "</svg>";
    std::size_t size = out.size() - start + close.size();
    for (int side = 0; side < 2; ++side) {
        if (!marks[side].empty()) size += mark_open[side].size() + marks[side].size() + 3;
    }
    for (int side = 0; side < 2 && size <= kPictureBytes; ++side) {
        if (marks[side].empty()) continue;
        out += mark_open[side];
        out += marks[side];
        out += "\"/>";
    }
    out += close;
}

// A row of the table of matches; its data-* are the keys it sorts by: d its time, n its place in
// the order of the file names, p its opponent's place in the order of the names, t its turns.
void put_row(std::string& out, const ArchiveIndex& index, const IndexLayout& layout, Place place, std::uint32_t n) {
    const IndexEntry& entry = index.entries[layout.order[n]];
    const bool read = entry.refusal == Refusal::none;
    out += "<tr data-d=";
    put_number(out, read && entry.day != 0 ? entry.modified : -1);
    out += " data-n=";
    put_number(out, n);
    out += " data-p=";
    put_number(out, read ? static_cast<std::int64_t>(layout.name_rank[entry.opponent_player]) : -1);
    out += " data-t=";
    put_number(out, read ? entry.turns : -1);
    out += "><td>";
    if (read) put_date(out, entry);
    put_literal<index_cell>(out);
    if (!read) {
        put_native_name(out, file_name_of(path_of(index, entry)));
        put_literal<index_reason_cell>(out);
        const char* reason = refusal_text(entry.refusal);
        put(out, reason, std::strlen(reason));
        if (entry.detail != kNoName) {
            put_literal<index_detail_open>(out);
            put_native_name(out, index.names.texts[entry.detail]);
            put_literal<index_detail_close>(out);
        }
        put_literal<index_row_close>(out);
        return;
    }
    put_page_link(out, index, entry, place);
    for (std::uint32_t text : {entry.self_player, entry.opponent_player, entry.picks[0], entry.picks[1],
                               entry.picks[2], entry.opponent_lead}) {
        put_literal<index_cell>(out);
        put_name(out, index.names.texts[text]);
    }
    put_literal<index_cell>(out);
    put_number(out, entry.turns);
    put_literal<index_cell>(out);
    put_picture(out, index, entry);
    put_literal<index_row_close>(out);
}

// The links to the pages of rows: the first and the last, those near the page shown and every
// tenth, so that any page is a few clicks away and the links stay few; the page shown is named,
// not linked.
void put_row_pages(std::string& out, const IndexLayout& layout, Place place, std::uint32_t current) {
    if (layout.row_pages < 2) return;
    put_literal<index_pages>(out);
    std::uint32_t last_shown = 0;
    for (std::uint32_t page = 1; page <= layout.row_pages; ++page) {
        const bool near = page + 3 >= current && page <= current + 3;
        if (!(page == 1 || page == layout.row_pages || near || page % 10 == 0)) continue;
        if (page > 1 && page == last_shown + 1) {
            out += ' ';
        } else if (page > 1) {
            put_literal<index_pages_gap>(out);
            out += ' ';
        }
        last_shown = page;
        if (page == current) {
            out += "<strong aria-current=page>";
            put_number(out, page);
            out += "</strong>";
            continue;
        }
        out += "<a href=\"";
        if (page == 1) {
            out += to_top(place);
            out += "index.html";
        } else {
            out += to_inside(place);
            put_page_number_name(out, "rows-", page);
        }
        out += "\">";
        put_number(out, page);
        out += "</a>";
    }
    put_literal<index_pages_end>(out);
}

void put_rows(Writer& w, const ArchiveIndex& index, const IndexLayout& layout, Place place, std::uint32_t page) {
    put_row_pages(w.out, layout, place, page);
    put_literal<index_rows_head>(w.out);
    const auto first = static_cast<std::uint32_t>(std::min<std::size_t>((page - 1) * std::size_t{kRowsPerPage}, layout.order.size()));
    const auto end = static_cast<std::uint32_t>(std::min<std::size_t>(first + std::size_t{kRowsPerPage}, layout.order.size()));
    for (std::uint32_t n = first; n < end; ++n) {
        put_row(w.out, index, layout, place, n);
        w.flush_if_full();
    }
    put_literal<index_rows_end>(w.out);
    put_row_pages(w.out, layout, place, page);
}

// The lists of matches of one kind on one of their pages, each under the anchor its counts lead
// to, in the order of the rows. Only that page's lists are held.
void put_lists(Writer& w, const ArchiveIndex& index, const IndexLayout& layout, Kind kind, std::uint32_t page) {
    const std::vector<std::uint32_t>& pages = layout.list_page[kind];
    std::vector<std::vector<std::uint32_t>> lists(pages.size());
    std::uint32_t keys[kTeamSize];
    for (std::uint32_t e : layout.order) {
        const IndexEntry& entry = index.entries[e];
        if (!layout.counts_entry(entry)) continue;
        const int n = keys_of(entry, kind, keys, layout.empty);
        for (int i = 0; i < n; ++i) {
            if (pages[keys[i]] == page) lists[keys[i]].push_back(e);
        }
    }
    const char* label = list_label(kind);
    const int table = kind <= opponent_in_play ? 0 : kind <= self_unpicked ? 1 : kind == opponent ? 2 : 3;
    std::vector<std::uint32_t> listed;
    for (std::uint32_t key : layout.table_rows[table]) {
        if (!lists[key].empty()) listed.push_back(key);
    }
    if (kind != turns) {
        std::sort(listed.begin(), listed.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return layout.name_rank[a] < layout.name_rank[b]; });
    } else {
        std::sort(listed.begin(), listed.end());
    }
    for (std::uint32_t key : listed) {
        w.out += "<h3 id=";
        put_anchor_name(w.out, kind, key);
        w.out += '>';
        if (kind == turns) {
            put_number(w.out, key);
        } else {
            put_name(w.out, index.names.texts[key]);
        }
        put(w.out, label, std::strlen(label));
        put_literal<index_detail_open>(w.out);
        put_number(w.out, static_cast<std::int64_t>(lists[key].size()));
        put_literal<index_detail_close>(w.out);
        w.out += "</h3>\r\n<ul>\r\n";
        for (std::uint32_t e : lists[key]) {
            put_list_entry(w.out, index, index.entries[e], Place::inside);
            w.flush_if_full();
        }
        w.out += "</ul>\r\n";
        std::vector<std::uint32_t>().swap(lists[key]);
    }
}

// The summary under the heading: the folders, the counts, and the period of the statistics.
void put_summary(std::string& out, const ArchiveIndex& index, const IndexLayout& layout) {
    put_literal<index_folder>(out);
    for (std::size_t i = 0; i < index.folders.size(); ++i) {
        if (i > 0) put_literal<index_folder_separator>(out);
        put_native_name(out, index.names.texts[index.folders[i]]);
    }
    put_literal<index_read_count>(out);
    put_number(out, layout.read);
    if (layout.read < index.entries.size()) {
        put_literal<index_refused_count>(out);
        put_number(out, static_cast<std::int64_t>(index.entries.size() - layout.read));
    }
    put_literal<index_summary_end>(out);
    if (layout.since == 0 && layout.until == 0) return;
    put_literal<index_period>(out);
    for (int bound = 0; bound < 2; ++bound) {
        const std::int32_t day = bound == 0 ? layout.since : layout.until;
        if (day != 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
            out += text;
        }
        if (bound == 0) put_literal<index_period_to>(out);
    }
    put_literal<index_period_count>(out);
    put_number(out, layout.counted);
    put_literal<index_summary_end>(out);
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


void summarize(const MatchState& state, MatchSummary& summary) {
    summary.names.clear();
    int n = 0;
    const auto add = [&](std::string_view name) {
        summary.names.append(name);
        summary.name_end[n++] = static_cast<std::uint16_t>(summary.names.size());
    };
    add(field_text(state.self_player_name));
    add(field_text(state.opponent_player_name));
    for (int p = 0; p < kPicks; ++p) add(field_text(team_entry(state.self_team, state.chosen[p]).name));
    add(field_text(team_entry(state.opponent_team, state.opponent_lead).name));
    for (const CreatureRecord& creature : state.opponent_team) add(field_text(creature.name));
    for (const CreatureRecord& creature : state.self_team) add(field_text(creature.name));
    const int turn_count = turns_to_write(state);
    summary.turns = static_cast<std::uint8_t>(turn_count);
    for (int t = 0; t < turn_count; ++t) {
        const TurnRecord& turn = state.turns[t];
        summary.opponent_active[t] = static_cast<std::uint8_t>(team_index(turn.opponent_active));
        // HP outside 0-100 (a hand-edited log) is drawn at the nearer end.
        const int active[2] = {team_index(turn.self_active), team_index(turn.opponent_active)};
        const CreatureRecord* teams[2] = {state.self_team, state.opponent_team};
        for (int side = 0; side < 2; ++side) {
            const int hp = std::clamp(teams[side][active[side]].hp_percent[t], 0, 100);
            const bool came_in = t > 0 && active[side] != team_index(side == 0 ? state.turns[t - 1].self_active
                                                                                : state.turns[t - 1].opponent_active);
            summary.curve[2 * t + side] = static_cast<std::uint8_t>(hp | (came_in ? kCameIn : 0));
        }
    }
}

void add_converted(ArchiveIndex& index, const char* path, std::string_view page, const MatchSummary& summary,
                   std::int64_t modified) {
    IndexEntry entry;
    set_path(index, entry, path);
    entry.page_at = pooled(index.paths, page, entry.page_size);
    char text[32];
    if (modified >= 0 && local_day_and_time(modified, entry.day, text)) entry.modified = modified;
    NameTable& names = index.names;
    const auto name = [&](int n) {
        const std::size_t begin = n == 0 ? 0 : summary.name_end[n - 1];
        return intern(names, std::string_view(summary.names).substr(begin, summary.name_end[n] - begin));
    };
    constexpr int kPlayers = 0, kPicksAt = 2, kLeadAt = kPicksAt + kPicks, kOpponentSix = kLeadAt + 1,
                  kOwnSix = kOpponentSix + kTeamSize;
    const std::uint32_t empty = intern(names, "");
    entry.self_player = name(kPlayers);
    entry.opponent_player = name(kPlayers + 1);
    for (int p = 0; p < kPicks; ++p) entry.picks[p] = name(kPicksAt + p);
    entry.opponent_lead = name(kLeadAt);
    entry.turns = summary.turns;
    for (auto* list : {&entry.opponent_six, &entry.opponent_in_play, &entry.self_unpicked}) {
        std::fill(std::begin(*list), std::end(*list), kNoName);
    }
    for (int i = 0; i < kTeamSize; ++i) {
        add_distinct(entry.opponent_six, name(kOpponentSix + i), empty);
        const std::uint32_t own = name(kOwnSix + i);
        if (std::find(std::begin(entry.picks), std::end(entry.picks), own) == std::end(entry.picks)) {
            add_distinct(entry.self_unpicked, own, empty);
        }
    }
    entry.curve_at = static_cast<std::uint32_t>(index.curves.size());
    for (int t = 0; t < summary.turns; ++t) {
        add_distinct(entry.opponent_in_play, name(kOpponentSix + summary.opponent_active[t]), empty);
    }
    index.curves.append(reinterpret_cast<const char*>(summary.curve), 2 * static_cast<std::size_t>(summary.turns));
    index.entries.push_back(entry);
}

void add_refused(ArchiveIndex& index, const char* path, Refusal refusal, std::string_view detail) {
    IndexEntry entry;
    set_path(index, entry, path);
    entry.refusal = refusal;
    if (!detail.empty()) entry.detail = intern(index.names, detail);
    index.entries.push_back(entry);
}


bool local_day_and_time(std::int64_t seconds, std::int32_t& day, char* text) {
    const auto time = static_cast<std::time_t>(seconds);
    std::tm local {};
    if (localtime_r(&time, &local) == nullptr) return false;
    const int year = local.tm_year + 1900;
    if (year < 1 || year > 9999) return false;
    day = year * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
    const int fields[5] = {year, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min};
    const char after[5] = {'-', '-', ' ', ':', '\0'};
    char* at = text;
    for (int f = 0; f < 5; ++f) {
        for (int digit = f == 0 ? 1000 : 10; digit > 0; digit /= 10) *at++ = static_cast<char>('0' + fields[f] / digit % 10);
        *at++ = after[f];
    }
    return true;
}

std::unique_ptr<IndexLayout, IndexLayoutDeleter> lay_out_index(ArchiveIndex& index) {
    std::unique_ptr<IndexLayout, IndexLayoutDeleter> made(new IndexLayout);
    IndexLayout& layout = *made;
    layout.since = index.since;
    layout.until = index.until;
    layout.empty = intern(index.names, "");
    std::vector<std::uint32_t>& order = layout.order;
    order.resize(index.entries.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        const std::string_view a_path = path_of(index, index.entries[a]);
        const std::string_view b_path = path_of(index, index.entries[b]);
        const std::string_view a_name = file_name_of(a_path);
        const std::string_view b_name = file_name_of(b_path);
        if (a_name != b_name) return natural_less(a_name, b_name);
        return a_path < b_path;
    });
    const std::size_t name_count = index.names.texts.size();
    {
        std::vector<std::uint32_t> by_name(name_count);
        for (std::uint32_t i = 0; i < name_count; ++i) by_name[i] = i;
        std::sort(by_name.begin(), by_name.end(),
                  [&](std::uint32_t a, std::uint32_t b) { return index.names.texts[a] < index.names.texts[b]; });
        layout.name_rank.resize(name_count);
        for (std::uint32_t r = 0; r < name_count; ++r) layout.name_rank[by_name[r]] = r;
    }
    for (int kind = 0; kind < kinds; ++kind) layout.counts[kind].assign(kind == turns ? kTurns + 1 : name_count, 0);
    std::uint32_t keys[kTeamSize];
    for (const IndexEntry& entry : index.entries) {
        if (entry.refusal == Refusal::none) ++layout.read;
        if (!layout.counts_entry(entry)) continue;
        ++layout.counted;
        for (int kind = 0; kind < kinds; ++kind) {
            const int n = keys_of(entry, static_cast<Kind>(kind), keys, layout.empty);
            for (int i = 0; i < n; ++i) ++layout.counts[kind][keys[i]];
        }
    }
    layout.row_pages = static_cast<std::uint32_t>(std::max<std::size_t>(1, (order.size() + kRowsPerPage - 1) / kRowsPerPage));
    for (std::uint32_t page = 2; page <= layout.row_pages; ++page) layout.pages.push_back({IndexLayout::Page::rows, 0, page});
    if (layout.counted > 0) {
        for (int table = 0; table < 4; ++table) {
            const bool names = table != 3;
            // The rows start with the largest counts of the first column, then by name (or by
            // the number of turns).
            std::vector<std::uint32_t>& rows = layout.table_rows[table];
            for (std::uint32_t key = 0; key < layout.counts[table_kinds[table][0]].size(); ++key) {
                for (Kind kind : table_kinds[table]) {
                    if (kind != kinds && layout.counts[kind][key] > 0) {
                        rows.push_back(key);
                        break;
                    }
                }
            }
            std::sort(rows.begin(), rows.end(), [&](std::uint32_t a, std::uint32_t b) {
                if (names) {
                    for (Kind kind : table_kinds[table]) {
                        if (kind == kinds) break;
                        if (layout.counts[kind][a] != layout.counts[kind][b]) return layout.counts[kind][a] > layout.counts[kind][b];
                    }
                    return layout.name_rank[a] < layout.name_rank[b];
                }
                return a < b;
            });
            if (rows.size() > kTableRowsShown) layout.pages.push_back({IndexLayout::Page::table, static_cast<std::uint8_t>(table), 0});
        }
        // The lists of each kind in the order of their table's names, as many to a page as
        // fill it; a list longer than that has a page of its own.
        for (int table = 0; table < 4; ++table) {
            for (Kind kind : table_kinds[table]) {
                if (kind == kinds) break;
                std::vector<std::uint32_t>& pages = layout.list_page[kind];
                pages.assign(layout.counts[kind].size(), 0);
                std::uint32_t page = 0;
                std::size_t filled = kListEntriesPerPage;
                std::vector<std::uint32_t> listed = layout.table_rows[table];
                if (table != 3) {
                    std::sort(listed.begin(), listed.end(), [&](std::uint32_t a, std::uint32_t b) {
                        return layout.name_rank[a] < layout.name_rank[b];
                    });
                }
                for (std::uint32_t key : listed) {
                    const std::uint32_t count = layout.counts[kind][key];
                    if (count == 0) continue;
                    if (filled + count > kListEntriesPerPage && filled > 0) {
                        ++page;
                        filled = 0;
                    }
                    pages[key] = page;
                    filled += count;
                }
                layout.list_pages[kind] = page;
                for (std::uint32_t p = 1; p <= page; ++p) {
                    layout.pages.push_back({IndexLayout::Page::lists, static_cast<std::uint8_t>(kind), p});
                }
            }
        }
    }
    layout.pages.push_back({IndexLayout::Page::index, 0, 1});
    return made;
}

std::size_t index_page_count(const IndexLayout& layout) { return layout.pages.size(); }

std::string index_page_name(const IndexLayout& layout, std::size_t page) {
    const IndexLayout::PageRef& ref = layout.pages[page];
    std::string name;
    switch (ref.page) {
    case IndexLayout::Page::index:
        return "index.html";
    case IndexLayout::Page::rows:
        put_page_number_name(name, "index/rows-", ref.number);
        break;
    case IndexLayout::Page::table:
        put_page_number_name(name, "index/table-", ref.kind + 1u);
        break;
    case IndexLayout::Page::lists:
        put_page_number_name(name, "index/lists-", ref.kind, ref.number);
        break;
    }
    return name;
}

bool write_index_page(const ArchiveIndex& index, const IndexLayout& layout, std::size_t page, const PageSink& sink) {
    const IndexLayout::PageRef& ref = layout.pages[page];
    const Place place = ref.page == IndexLayout::Page::index ? Place::top : Place::inside;
    Writer w{std::string(), sink};
    put_literal<index_head>(w.out);
    put_literal<index_style>(w.out);
    bool sortable = false;
    switch (ref.page) {
    case IndexLayout::Page::index:
        put_summary(w.out, index, layout);
        put_rows(w, index, layout, place, 1);
        sortable = true;
        if (layout.counted > 0) {
            put_literal<stats_head>(w.out);
            for (int table = 0; table < 4; ++table) put_stats_table(w, index, layout, place, table, kTableRowsShown);
        }
        break;
    case IndexLayout::Page::rows:
        put_literal<index_back>(w.out);
        put_literal<index_rows_page>(w.out);
        put_number(w.out, ref.number);
        put_literal<index_rows_page_end>(w.out);
        put_rows(w, index, layout, place, ref.number);
        sortable = true;
        break;
    case IndexLayout::Page::table:
        put_literal<index_back>(w.out);
        put_literal<stats_head>(w.out);
        put_stats_table(w, index, layout, place, ref.kind, SIZE_MAX);
        sortable = true;
        break;
    case IndexLayout::Page::lists:
        put_literal<index_back>(w.out);
        put_literal<stats_lists_head>(w.out);
        put_lists(w, index, layout, static_cast<Kind>(ref.kind), ref.number);
        break;
    }
    if (sortable) put(w.out, sort_script, sizeof sort_script - 1);
    put_literal<index_end>(w.out);
    w.flush();
    return !w.failed;
}
