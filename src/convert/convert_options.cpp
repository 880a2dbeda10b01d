// The command line of battlenote-convert and the rules that keep it from writing over its inputs.
#include "convert/convert_options.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <utility>

const char convert_usage[] =
    "usage: battlenote-convert --to text|wiki|html [--encoding cp932|utf-8] INPUT -o OUTPUT\n"
    "       battlenote-convert --to text|wiki|html [--encoding cp932|utf-8] --out-dir DIR INPUT...\n"
    "       battlenote-convert --to html [--encoding cp932|utf-8] --out-dir DIR --index INPUT...\n"
    "       battlenote-convert --help | --version\n"
    "\n"
    "Reads each INPUT as a text log of the match recorder and writes it as the program writes\n"
    "a log it has loaded: a text log (text), wiki table markup (wiki) or an HTML page (html).\n"
    "With --out-dir, the input name.txt becomes DIR/name.txt, DIR/name.wiki.txt or DIR/name.html;\n"
    "DIR and the folders above it are made when missing.\n"
    "No output may be one of the inputs. With -o, INPUT - reads standard input and OUTPUT -\n"
    "writes standard output.\n"
    "\n"
    "An INPUT in UTF-8 or UTF-16 (the latter with a byte-order mark) is read as well; characters\n"
    "code page 932 cannot hold become a full-width question mark, and the input is named on\n"
    "standard error. --encoding utf-8 writes the outputs in UTF-8 instead of code page 932 (the\n"
    "program's own encoding, the default). --index also writes DIR/index.html, a page with a row\n"
    "for each INPUT in the order of their file names (runs of digits as numbers): a link to its\n"
    "page, the players, the user's three picks, the opponent's lead and the number of turns, or\n"
    "why it was refused; then statistics over the matches read: the opponents' creatures (in\n"
    "their six, leading, in play), the user's (picked, picked first, not picked), the opponents\n"
    "and the numbers of turns, each count leading to the list of its matches.\n"
    "\n"
    "Exit status: 0 when every input was converted; 1 when an input was refused (the others are\n"
    "still converted, and each refusal is reported on a line of its own); 2 for a usage error.\n";

namespace {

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

// An option given as "--name VALUE" or "--name=VALUE".
bool option_value(int argc, char** argv, int& i, std::string_view name, const char*& value,
                  bool& matched) {
    const std::string_view arg = argv[i];
    matched = false;
    if (arg == name) {
        matched = true;
        if (i + 1 >= argc) return false;
        value = argv[++i];
        return true;
    }
    if (arg.size() > name.size() && arg.substr(0, name.size()) == name && arg[name.size()] == '=') {
        matched = true;
        value = argv[i] + name.size() + 1;
        return true;
    }
    return false;
}

using FileId = std::pair<dev_t, ino_t>;

bool file_id(const char* path, FileId& id) {
    struct stat info {};
    if (stat(path, &info) != 0) return false;
    id = {info.st_dev, info.st_ino};
    return true;
}

bool check_outputs(const ConvertPlan& plan, std::string& error) {
    // Files are compared by identity, so another name, a link or a relative path of an input
    // counts as that input.
    std::vector<FileId> inputs;
    inputs.reserve(plan.inputs.size());
    for (const char* input : plan.inputs) {
        FileId id;
        if (!is_standard_stream(input) && file_id(input, id)) inputs.push_back(id);
    }
    std::sort(inputs.begin(), inputs.end());
    std::string path;
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        output_path(plan, i, path);
        FileId id;
        if (!is_standard_stream(path.c_str()) && file_id(path.c_str(), id) &&
            std::binary_search(inputs.begin(), inputs.end(), id)) {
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
    }
    std::vector<std::size_t> order(plan.inputs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return stem(plan.inputs[a]) < stem(plan.inputs[b]);
    });
    for (std::size_t n = 1; n < order.size(); ++n) {
        if (stem(plan.inputs[order[n - 1]]) == stem(plan.inputs[order[n]])) {
            output_path(plan, order[n], path);
            error = std::string(plan.inputs[order[n - 1]]) + " and " + plan.inputs[order[n]] +
                    " would both be written to " + path;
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

std::string index_path(const ConvertPlan& plan) {
    std::string path = plan.out_dir;
    if (!path.empty() && path.back() != '/') path += '/';
    return path + "index.html";
}

bool parse_convert_arguments(int argc, char** argv, ConvertPlan& plan, std::string& error) {
    const char* format = nullptr;
    const char* encoding = nullptr;
    bool options_end = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
            plan.inputs.push_back(argv[i]);
            continue;
        }
        if (arg == "--") {
            options_end = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            plan.help = true;
            return true;
        }
        if (arg == "--index") {
            plan.index = true;
            continue;
        }
        if (arg == "--version") {
            plan.version = true;
            return true;
        }
        const char* value = nullptr;
        bool matched = false;
        for (auto [name, slot] : {std::pair{"--to", &format}, std::pair{"-o", &plan.output},
                                  std::pair{"--out-dir", &plan.out_dir},
                                  std::pair{"--encoding", &encoding}}) {
            const bool has_value = option_value(argc, argv, i, name, value, matched);
            if (!matched) continue;
            if (!has_value) {
                error = std::string(name) + " needs a value";
                return false;
            }
            if (*slot != nullptr) {
                error = std::string(name) + " is given twice";
                return false;
            }
            *slot = value;
            break;
        }
        if (!matched) {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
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
    return check_outputs(plan, error);
}
