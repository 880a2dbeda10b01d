// The command line of battlenote-convert and the rules that keep it from writing over its inputs.
#include "convert/convert_options.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "convert/convert_parallel.h"

namespace {

// Every option once: how it is spelled, what value it takes and what it does. The walk over the
// arguments, the usage text and the options of the manual page are all made from this table.
enum class Option { to, output, out_dir, encoding, index, since, until, help, version, count };

// The texts mark what they name: {INPUT} a name that stands for a file or value (the usage
// shows it as it is, the manual page in italics and small letters), `-o` what is typed as it
// is (bold on the manual page).
struct OptionRow {
    Option option;
    const char* name;
    const char* other_name;  // a second spelling, or null
    const char* value;       // what the value is called in the usage, or null for a flag
    const char* help;        // in the usage and the manual page
    const char* more;        // in the manual page only, after help; or null
};

constexpr OptionRow option_table[] = {
    {Option::to, "--to", nullptr, "text|wiki|html",
     "the form to write: a text log, wiki table markup or an HTML page", nullptr},
    {Option::output, "-o", nullptr, "OUTPUT", "the file the one {INPUT} is written to; `-` is standard output",
     "An existing file is written over as a whole."},
    {Option::out_dir, "--out-dir", nullptr, "DIR",
     "write every {INPUT} into {DIR}: {name.txt} becomes {DIR/name.txt}, {DIR/name.wiki.txt} or "
     "{DIR/name.html}; {DIR} and the folders above it are made when missing",
     nullptr},
    {Option::encoding, "--encoding", nullptr, "cp932|utf-8",
     "the encoding of the outputs: code page 932, the program's own and the default, or UTF-8",
     "UTF-8 is what most wikis and web hosts expect; an HTML page then declares it."},
    {Option::index, "--index", nullptr, nullptr,
     "with `--to html` and `--out-dir`, also write {DIR/index.html}: a row for each {INPUT} in the "
     "order of their file names (runs of digits as numbers) with its date, a link to its page, the "
     "players, the user's three picks, the opponent's lead, the number of turns and a drawing of both "
     "sides' HP, or why it was refused; then statistics over the matches read: the opponents' "
     "creatures (in their six, leading, in play), the user's (picked, picked first, not picked), the "
     "opponents and the numbers of turns, each count leading to the list of its matches. The first "
     "rows are on the index, the others and the lists on pages of their own in {DIR/index/}",
     "A match's date is the date and time its file was last changed, in local time; its drawing "
     "shows the HP of both creatures in play at the start of each turn, with a dot where a creature "
     "came in. The index shows the first 50 rows and the first 30 rows of each table, so that it "
     "opens at once whatever the size of the archive. A click on a column heading (or Enter on it) "
     "sorts its table: the rows by date, log, opponent or number of turns. Every page works without "
     "scripts."},
    {Option::since, "--since", nullptr, "DATE",
     "with `--index`, the statistics count only the matches whose files were last changed on {DATE} "
     "({YYYY-MM-DD}, local time) or later; the rows still list every {INPUT}",
     "The index names the period and how many matches fall in it."},
    {Option::until, "--until", nullptr, "DATE", "likewise, only the matches of {DATE} or earlier", nullptr},
    {Option::help, "--help", "-h", nullptr, "print the usage and exit", nullptr},
    {Option::version, "--version", nullptr, nullptr, "print the version and exit", nullptr},
};

constexpr const char usage_forms[] =
    "usage: battlenote-convert --to text|wiki|html [--encoding cp932|utf-8] INPUT -o OUTPUT\n"
    "       battlenote-convert --to text|wiki|html [--encoding cp932|utf-8] --out-dir DIR INPUT...\n"
    "       battlenote-convert --to html [--encoding cp932|utf-8] --out-dir DIR --index\n"
    "                          [--since DATE] [--until DATE] INPUT...\n"
    "       battlenote-convert --help | --version\n"
    "\n"
    "Reads each INPUT as a text log of the match recorder and writes it as the program writes\n"
    "a log it has loaded. An INPUT in UTF-8 or UTF-16 (the latter with a byte-order mark) is read\n"
    "as well; characters code page 932 cannot hold become a full-width question mark, and the\n"
    "input is named on standard error. No output may be one of the inputs. With -o, INPUT -\n"
    "reads standard input.\n"
    "\n"
    "Options:\n";

constexpr const char usage_end[] =
    "\n"
    "Exit status: 0 when every input was converted; 1 when an input was refused (the others are\n"
    "still converted, and each refusal is reported on a line of its own); 2 for a usage error.\n";

// A text of the table as the usage shows it: without its marks.
std::string plain_text(std::string_view marked) {
    std::string text;
    for (const char c : marked) {
        if (c != '{' && c != '}' && c != '`') text += c;
    }
    return text;
}

// Appends text to roff, escaped: a backslash and every hyphen (a minus sign, as typed), and a
// control character at the start of a line.
void put_roff(std::string& roff, std::string_view text) {
    for (const char c : text) {
        if ((c == '.' || c == '\'') && (roff.empty() || roff.back() == '\n')) roff += "\\&";
        if (c == '\\') {
            roff += "\\e";
        } else if (c == '-') {
            roff += "\\-";
        } else {
            roff += c;
        }
    }
}

// A name that stands for a file or value, as the manual page shows it: in italics, its capitals
// small.
void put_roff_name(std::string& roff, std::string_view name) {
    std::string small(name);
    for (char& c : small) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    roff += "\\fI\\%";  // \% keeps a path from being hyphenated
    put_roff(roff, small);
    roff += "\\fR";
}

// A text of the table as the manual page shows it: the marks as fonts, each sentence on a line
// of its own (as roff expects, to space sentences), the first letter a capital and a full stop at
// the end.
void put_roff_text(std::string& roff, std::string_view marked) {
    const std::size_t start = roff.size();
    while (!marked.empty()) {
        const std::size_t mark = marked.find_first_of("{`.");
        put_roff(roff, marked.substr(0, mark));
        if (mark == std::string_view::npos) break;
        const char c = marked[mark];
        marked.remove_prefix(mark + 1);
        if (c == '.') {
            // A full stop and a space end a sentence; any other is the text's own.
            if (marked.size() > 1 && marked[0] == ' ') {
                roff += ".\n";
                marked.remove_prefix(1);
            } else {
                put_roff(roff, std::string_view(&c, 1));
            }
            continue;
        }
        const std::size_t end = marked.find(c == '{' ? '}' : '`');
        const std::string_view inside = marked.substr(0, end);
        if (c == '{') {
            put_roff_name(roff, inside);
        } else {
            roff += "\\fB";
            put_roff(roff, inside);
            roff += "\\fR";
        }
        marked.remove_prefix(end == std::string_view::npos ? marked.size() : end + 1);
    }
    if (roff.size() > start && roff[start] >= 'a' && roff[start] <= 'z') roff[start] = static_cast<char>(roff[start] - 'a' + 'A');
    if (roff.back() != '\n') {
        if (roff.back() != '.') roff += '.';
        roff += '\n';
    }
}

// Appends text to out in lines of at most width columns (ASCII), each after indent spaces.
void put_wrapped(std::string& out, std::string_view text, std::size_t indent, std::size_t width) {
    while (!text.empty()) {
        std::size_t cut = text.size();
        if (indent + cut > width) {
            cut = text.rfind(' ', width - indent);
            if (cut == std::string_view::npos || cut == 0) cut = text.find(' ');
            if (cut == std::string_view::npos) cut = text.size();
        }
        out.append(indent, ' ');
        out.append(text.substr(0, cut));
        out += '\n';
        text.remove_prefix(std::min(text.size(), cut + 1));
    }
}

// The option an argument names, and its value when written "--name=VALUE"; null for none.
const OptionRow* find_option(std::string_view arg, const char*& inline_value) {
    inline_value = nullptr;
    for (const OptionRow& row : option_table) {
        for (const char* name : {row.name, row.other_name}) {
            if (name == nullptr) continue;
            const std::string_view spelled = name;
            if (arg == spelled) return &row;
            if (row.value != nullptr && arg.size() > spelled.size() && arg.substr(0, spelled.size()) == spelled &&
                arg[spelled.size()] == '=') {
                inline_value = arg.data() + spelled.size() + 1;
                return &row;
            }
        }
    }
    return nullptr;
}

// What the walk found: each option's value (or "" for a flag given), and the inputs.
struct GivenOptions {
    const char* values[static_cast<int>(Option::count)] = {};
    std::vector<const char*> inputs;

    const char* operator[](Option option) const { return values[static_cast<int>(option)]; }
};

// Walks the arguments once; --help and --version end the walk as soon as they are met.
bool walk_arguments(int argc, char** argv, GivenOptions& given, std::string& error) {
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            given.inputs.push_back(argv[i]);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        const char* value = nullptr;
        const OptionRow* row = find_option(arg, value);
        if (row == nullptr) {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (row->value != nullptr && value == nullptr) {
            if (i + 1 >= argc) {
                error = std::string(row->name) + " needs a value";
                return false;
            }
            value = argv[++i];
        }
        const char*& slot = given.values[static_cast<int>(row->option)];
        if (slot != nullptr && row->value != nullptr) {
            error = std::string(row->name) + " is given twice";
            return false;
        }
        slot = value != nullptr ? value : "";
        if (row->option == Option::help || row->option == Option::version) return true;
    }
    return true;
}

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// A date written YYYY-MM-DD as the number YYYYMMDD; false when it is no such date.
bool parse_date(std::string_view text, std::int32_t& date) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
    int parts[3] = {};
    std::size_t at = 0;
    for (int p = 0; p < 3; ++p) {
        const std::size_t digits = p == 0 ? 4 : 2;
        for (std::size_t d = 0; d < digits; ++d, ++at) {
            if (text[at] < '0' || text[at] > '9') return false;
            parts[p] = parts[p] * 10 + (text[at] - '0');
        }
        ++at;
    }
    static const int month_days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = parts[0], month = parts[1], day = parts[2];
    if (year < 1 || month < 1 || month > 12 || day < 1) return false;
    const int days = month_days[month - 1] + (month == 2 && leap_year(year) ? 1 : 0);
    if (day > days) return false;
    date = year * 10000 + month * 100 + day;
    return true;
}

// The file name of a path without its folder and without its last extension.
std::string_view stem(const char* path) {
    std::string_view name = path;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string_view::npos && dot > 0) name = name.substr(0, dot);
    return name;
}

const char* suffix(LogFormat format) {
    switch (format) {
    case LogFormat::wiki:
        return ".wiki.txt";
    case LogFormat::html:
        return ".html";
    case LogFormat::text:
        break;
    }
    return ".txt";
}

bool parse_encoding(std::string_view value, OutputEncoding& encoding) {
    if (value == "cp932") {
        encoding = OutputEncoding::cp932;
    } else if (value == "utf-8") {
        encoding = OutputEncoding::utf8;
    } else {
        return false;
    }
    return true;
}

bool parse_format(std::string_view value, LogFormat& format) {
    if (value == "text") {
        format = LogFormat::text;
    } else if (value == "wiki") {
        format = LogFormat::wiki;
    } else if (value == "html") {
        format = LogFormat::html;
    } else {
        return false;
    }
    return true;
}

using FileId = std::pair<dev_t, ino_t>;

bool file_id(const char* path, FileId& id) {
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

// Looks at what the output path (in, from its folder) is, without following a link: a plain
// file's identity is known then; a link's is that of the file it leads to.
NameSeen look_at_output(const char* path, NameIn in, FileId& id, bool& known) {
    struct stat info {};
    known = false;
    if (fstatat(in.folder, in.name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? NameSeen::absent : NameSeen::unknown;
    }
    if (S_ISLNK(info.st_mode)) {
        known = file_id(path, id);
        return NameSeen::unknown;
    }
    id = {info.st_dev, info.st_ino};
    known = true;
    return S_ISREG(info.st_mode) ? NameSeen::plain_file : NameSeen::unknown;
}

// Fewer names than this are looked at by one thread: starting others would cost more.
constexpr std::size_t kNamesForThreads = 64;
// As many names of one folder as this are looked at in the folder's listing, read once, unless
// it holds more than so many names for each looked at (then asking for each name costs less).
constexpr std::size_t kNamesForListing = 64;
constexpr std::size_t kListingPerName = 8;

bool check_outputs(ConvertPlan& plan, std::string& error) {
    // Files are compared by identity, so another name, a link or a relative path of an input
    // counts as that input. Each name is looked at once, and what was seen is kept for the
    // conversion. A large archive's names are seen in its folders' listings, each read once;
    // names looked at one by one, when many, by several threads at once.
    const std::size_t count = plan.inputs.size();
    std::vector<FileId> ids(count);
    std::vector<char> id_known(count, 0);
    plan.inputs_seen.assign(count, NameSeen::unknown);
    plan.outputs_seen.assign(count, NameSeen::unknown);
    // The folders of the inputs, opened once each: inputs of one folder come one after another.
    plan.input_folders.assign(count, AT_FDCWD);
    std::string_view folder;
    int folder_fd = AT_FDCWD;
    // Where each run of inputs of one folder starts (the working folder's included), to read the
    // listing of a folder many inputs share once instead of looking at each name.
    std::vector<std::size_t> runs;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view whole = plan.inputs[i];
        const std::size_t slash = whole.find_last_of('/');
        const bool has_folder = slash != std::string_view::npos && slash + 1 != whole.size();
        const std::string_view this_folder = has_folder ? whole.substr(0, slash == 0 ? 1 : slash) : std::string_view();
        if (i == 0 || this_folder != folder) {
            runs.push_back(i);
            folder = this_folder;
            if (has_folder) folder_fd = plan.folders.open(std::string(folder).c_str());
        }
        if (has_folder) plan.input_folders[i] = folder_fd;
    }
    runs.push_back(count);
    if (plan.out_dir != nullptr) plan.out_folder = plan.folders.open(plan.out_dir);
    std::vector<FileId> output_ids(count);
    std::vector<char> output_id_known(count, 0);
    // A listing vouches only for the names it shows as plain files, and for outputs it does not
    // show; the other names (links among them, whose identity is that of the file they name) are
    // looked at one by one after, as are all names of no listing: those still seen unknown.
    FolderListing listing;
    for (std::size_t run = 0; run + 1 < runs.size(); ++run) {
        const std::size_t begin = runs[run], end = runs[run + 1];
        // A run of inputs with no folder of its own is in the working folder, named whole.
        const int fd = plan.input_folders[begin];
        const bool whole_paths = fd == AT_FDCWD;
        if (whole_paths && std::strchr(plan.inputs[begin], '/') != nullptr) continue;  // a folder not opened
        if (end - begin < kNamesForListing || !listing.read(fd, kListingPerName * (end - begin))) continue;
        for (std::size_t i = begin; i < end; ++i) {
            if (is_standard_stream(plan.inputs[i])) continue;
            const FolderListing::Look seen = listing.look(input_in_folder(plan, i).name);
            if (seen.kind != FolderListing::Kind::plain_file) continue;
            ids[i] = {seen.dev, seen.ino};
            id_known[i] = 1;
            plan.inputs_seen[i] = NameSeen::plain_file;
        }
    }
    if (plan.out_dir != nullptr && plan.out_folder != AT_FDCWD && count >= kNamesForListing &&
        listing.read(plan.out_folder, kListingPerName * count)) {
        std::string path;
        for (std::size_t i = 0; i < count; ++i) {
            output_path(plan, i, path);
            const FolderListing::Look seen = listing.look(output_in_folder(plan, path).name);
            if (seen.kind == FolderListing::Kind::other) continue;
            if (seen.kind == FolderListing::Kind::plain_file) {
                output_ids[i] = {seen.dev, seen.ino};
                output_id_known[i] = 1;
                plan.outputs_seen[i] = NameSeen::plain_file;
            } else {
                plan.outputs_seen[i] = NameSeen::absent;
            }
        }
    }
    std::vector<std::size_t> left;
    for (std::size_t i = 0; i < count; ++i) {
        if (plan.inputs_seen[i] == NameSeen::unknown || plan.outputs_seen[i] == NameSeen::unknown) left.push_back(i);
    }
    // Each input and its output are looked at in one pass: the outputs' identities are compared
    // with the inputs' once all are known.
    const unsigned threads = left.size() >= kNamesForThreads ? usable_processors() : 1;
    in_parts(left.size(), threads, [&](std::size_t begin, std::size_t end) {
        std::string path;
        for (std::size_t n = begin; n < end; ++n) {
            const std::size_t i = left[n];
            struct stat info {};
            if (plan.inputs_seen[i] == NameSeen::unknown && !is_standard_stream(plan.inputs[i])) {
                const NameIn in = input_in_folder(plan, i);
                if (fstatat(in.folder, in.name, &info, 0) == 0) {
                    ids[i] = {info.st_dev, info.st_ino};
                    id_known[i] = 1;
                    if (S_ISREG(info.st_mode)) plan.inputs_seen[i] = NameSeen::plain_file;
                }
            }
            if (plan.outputs_seen[i] != NameSeen::unknown) continue;
            output_path(plan, i, path);
            if (is_standard_stream(path.c_str())) continue;
            bool known = false;
            plan.outputs_seen[i] = look_at_output(path.c_str(), output_in_folder(plan, path), output_ids[i], known);
            output_id_known[i] = known ? 1 : 0;
        }
    });
    // The identities known, sorted, in the same vector.
    std::vector<FileId>& inputs = ids;
    std::size_t known_count = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (id_known[i] != 0) inputs[known_count++] = ids[i];
    }
    inputs.resize(known_count);
    std::sort(inputs.begin(), inputs.end());
    std::string path;
    // The first such output is named, as when the names are looked at one after another.
    for (std::size_t i = 0; i < count; ++i) {
        if (output_id_known[i] != 0 && std::binary_search(inputs.begin(), inputs.end(), output_ids[i])) {
            output_path(plan, i, path);
            error = "the output " + path + " is one of the inputs";
            return false;
        }
    }
    if (plan.out_dir == nullptr) return true;
    if (plan.index) {
        const std::string index = index_path(plan);
        FileId id;
        if (file_id(index.c_str(), id) && std::binary_search(inputs.begin(), inputs.end(), id)) {
            error = "the index " + index + " is one of the inputs";
            return false;
        }
        for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
            output_path(plan, i, path);
            if (path == index) {
                error = std::string(plan.inputs[i]) + " would be written to " + index + ", the index";
                return false;
            }
        }
        // The index's other pages are written into its folder index/, so no input may be there.
        const std::string pages = index.substr(0, index.size() - 5);  // DIR/index
        FileId pages_id;
        if (file_id(pages.c_str(), pages_id)) {
            std::string_view checked;
            for (const char* input : plan.inputs) {
                const std::string_view whole = input;
                const std::size_t slash = whole.find_last_of('/');
                const std::string_view folder = slash == std::string_view::npos ? "." : slash == 0 ? "/" : whole.substr(0, slash);
                if (folder == checked) continue;  // inputs of one folder come one after another
                checked = folder;
                FileId id;
                if (file_id(std::string(folder).c_str(), id) && id == pages_id) {
                    error = std::string(input) + " is in " + pages + ", where the index's pages are written";
                    return false;
                }
            }
        }
    }
    // Each input's stem, taken once, beside its index: the sort moves them together.
    std::vector<std::pair<std::string_view, std::size_t>> order(plan.inputs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = {stem(plan.inputs[i]), i};
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n = 1; n < order.size(); ++n) {
        if (order[n - 1].first == order[n].first) {
            output_path(plan, order[n].second, path);
            error = std::string(plan.inputs[order[n - 1].second]) + " and " + plan.inputs[order[n].second] +
                    " would both be written to " + path;
            return false;
        }
    }
    return true;
}

// Turns what the walk found into the plan, or names the first thing that is wrong.
bool validate(const GivenOptions& given, ConvertPlan& plan, std::string& error) {
    plan.inputs = given.inputs;
    plan.output = given[Option::output];
    plan.out_dir = given[Option::out_dir];
    plan.index = given[Option::index] != nullptr;
    const char* format = given[Option::to];
    const char* encoding = given[Option::encoding];
    if (format == nullptr) {
        error = "--to is missing";
        return false;
    }
    if (!parse_format(format, plan.format)) {
        error = "--to takes text, wiki or html, not " + std::string(format);
        return false;
    }
    if (encoding != nullptr && !parse_encoding(encoding, plan.encoding)) {
        error = "--encoding takes cp932 or utf-8, not " + std::string(encoding);
        return false;
    }
    if ((plan.output == nullptr) == (plan.out_dir == nullptr)) {
        error = "give either -o OUTPUT or --out-dir DIR";
        return false;
    }
    if (plan.inputs.empty()) {
        error = "no input";
        return false;
    }
    if (plan.output != nullptr && plan.inputs.size() != 1) {
        error = "-o takes one input; use --out-dir for several";
        return false;
    }
    if (plan.output != nullptr && *plan.output == '\0') {
        error = "-o needs a file name";
        return false;
    }
    if (plan.index && (plan.out_dir == nullptr || plan.format != LogFormat::html)) {
        error = "--index needs --to html and --out-dir DIR";
        return false;
    }
    for (auto [option, date] : {std::pair{Option::since, &plan.since}, std::pair{Option::until, &plan.until}}) {
        const char* value = given[option];
        if (value == nullptr) continue;
        const char* name = option == Option::since ? "--since" : "--until";
        if (!plan.index) {
            error = std::string(name) + " needs --index";
            return false;
        }
        if (!parse_date(value, *date)) {
            error = std::string(name) + " takes a date as YYYY-MM-DD, not " + value;
            return false;
        }
    }
    if (plan.since != 0 && plan.until != 0 && plan.since > plan.until) {
        error = "--since " + std::string(given[Option::since]) + " is after --until " + given[Option::until];
        return false;
    }
    if (plan.out_dir != nullptr) {
        for (const char* input : plan.inputs) {
            if (is_standard_stream(input)) {
                error = "standard input (-) has no name to write under; use -o";
                return false;
            }
        }
        if (*plan.out_dir == '\0') {
            error = "--out-dir needs a folder name";
            return false;
        }
    }
    return true;
}

}  // namespace

void output_path(const ConvertPlan& plan, std::size_t i, std::string& path) {
    if (plan.out_dir == nullptr) {
        path = plan.output;
        return;
    }
    path = plan.out_dir;
    if (!path.empty() && path.back() != '/') path += '/';
    path += stem(plan.inputs[i]);
    path += suffix(plan.format);
}

OpenFolders::~OpenFolders() {
    for (const int fd : fds_) close(fd);
}

int OpenFolders::open(const char* path) {
    // A few are plenty for the usual archive; the files of any other folder are named as before.
    constexpr std::size_t kMostFolders = 32;
    if (fds_.size() == kMostFolders) return AT_FDCWD;
    const int fd = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return AT_FDCWD;
    fds_.push_back(fd);
    return fd;
}

NameIn input_in_folder(const ConvertPlan& plan, std::size_t i) {
    const char* path = plan.inputs[i];
    if (i >= plan.input_folders.size() || plan.input_folders[i] == AT_FDCWD) return {AT_FDCWD, path};
    return {plan.input_folders[i], std::strrchr(path, '/') + 1};
}

NameIn output_in_folder(const ConvertPlan& plan, const std::string& path) {
    if (plan.out_dir == nullptr || plan.out_folder == AT_FDCWD) return {AT_FDCWD, path.c_str()};
    return {plan.out_folder, path.c_str() + path.find_last_of('/') + 1};
}

std::string index_path(const ConvertPlan& plan) {
    std::string path = plan.out_dir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "index.html";
}

std::string convert_usage() {
    std::string usage = usage_forms;
    for (const OptionRow& row : option_table) {
        std::string line = "  ";
        line += row.name;
        if (row.other_name != nullptr) line = line + ", " + row.other_name;
        if (row.value != nullptr) line = line + " " + row.value;
        usage += line;
        usage += '\n';
        put_wrapped(usage, plain_text(row.help), 8, 96);
    }
    usage += usage_end;
    return usage;
}

std::string convert_manual_options() {
    std::string roff;
    for (const OptionRow& row : option_table) {
        roff += ".TP\n";
        for (const char* name : {row.name, row.other_name}) {
            if (name == nullptr) continue;
            if (name != row.name) roff += ", ";
            roff += "\\fB";
            put_roff(roff, name);
            roff += "\\fR";
        }
        if (row.value != nullptr) {
            roff += ' ';
            const std::string_view value = row.value;
            if (value.find('|') == std::string_view::npos) {
                put_roff_name(roff, value);
            } else {
                // A choice: each word as typed, between bars.
                for (std::size_t at = 0;;) {
                    const std::size_t bar = value.find('|', at);
                    roff += "\\fB";
                    put_roff(roff, value.substr(at, bar - at));
                    roff += "\\fR";
                    if (bar == std::string_view::npos) break;
                    roff += '|';
                    at = bar + 1;
                }
            }
        }
        roff += '\n';
        put_roff_text(roff, row.help);
        if (row.more != nullptr) put_roff_text(roff, row.more);
    }
    return roff;
}

bool parse_convert_arguments(int argc, char** argv, ConvertPlan& plan, std::string& error) {
    GivenOptions given;
    if (!walk_arguments(argc, argv, given, error)) return false;
    plan.help = given[Option::help] != nullptr;
    plan.version = given[Option::version] != nullptr;
    if (plan.help || plan.version) return true;
    return validate(given, plan, error) && check_outputs(plan, error);
}
