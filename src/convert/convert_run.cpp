// The converter's work: reads text logs and writes each as the program writes a log it has
// loaded, in text, wiki or HTML form.
#include "convert/convert_run.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "convert/convert_encoding.h"
#include "convert/convert_index.h"
#include "convert/convert_options.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "model/read_limit.h"
#include "model/showable.h"
#include "platform/posix_files.h"

namespace {

// One match at a time; it is large, so it lives outside the stack. It starts zero; once a log
// has been read into it, it must be cleared before the next, in this run or a later one.
MatchState state;
bool state_used = false;

// Why an input was not read, in a user's words; the system's own reason where it gave one.
const char* why_not_read(FileRead read) {
    switch (read) {
    case FileRead::folder:
        return "a folder, not a file";
    case FileRead::named_pipe:
        return "a named pipe, not a file";
    case FileRead::device:
        return "a device, not a file";
    case FileRead::socket:
        return "a socket, not a file";
    case FileRead::too_large:
        return "too large to be a text log";
    case FileRead::cannot_open:
    case FileRead::cannot_read:
    case FileRead::read:
        break;
    }
    return std::strerror(errno);
}

void refuse(std::FILE* err, const char* path, const char* reason) {
    std::fprintf(err, "battlenote-convert: %s: %s\n", path, reason);
}

// Reports a refused input on err and, when there is an index, keeps its row.
void refuse(std::FILE* err, const ConvertPlan& plan, std::vector<IndexRow>& rows, const char* path,
            const std::string& reason) {
    refuse(err, path, reason.c_str());
    if (plan.index) rows.push_back(refused_row(path, reason));
}

std::string page_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string write_error(const std::string& path) {
    return "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
}

// An input file, or standard input ("-") read to its end; either no larger than a log can be.
FileRead read_input(const char* name, std::string& bytes) {
    if (!is_standard_stream(name)) return read_regular_file(name, kLargestFileRead, bytes);
    bytes.clear();
    char block[65536];
    std::size_t n;
    errno = 0;
    while ((n = std::fread(block, 1, sizeof block, stdin)) > 0) {
        if (bytes.size() + n > kLargestFileRead) return FileRead::too_large;
        bytes.append(block, n);
    }
    return std::ferror(stdin) ? FileRead::cannot_read : FileRead::read;
}

bool write_output(const std::string& path, const std::string& bytes, std::FILE* out) {
    if (!is_standard_stream(path.c_str())) return replace_file(path.c_str(), bytes, false);
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

}  // namespace

int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err) {
    ConvertPlan plan;
    std::string error;
    if (!parse_convert_arguments(argc, argv, plan, error)) {
        std::fprintf(err, "battlenote-convert: %s; see battlenote-convert --help\n", error.c_str());
        return 2;
    }
    if (plan.help) {
        std::fputs(convert_usage, out);
        return 0;
    }
    if (plan.version) {
        std::fputs("battlenote-convert " BATTLENOTE_VERSION "\n", out);
        return 0;
    }

    // The same buffers serve every input, so memory stays at the size of the largest file.
    std::string input;
    std::string output;
    std::string scratch;
    std::string path;
    std::vector<IndexRow> rows;
    bool refused = false;
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        const char* name = plan.inputs[i];
        if (const FileRead read = read_input(name, input); read != FileRead::read) {
            refuse(err, plan, rows, name, why_not_read(read));
            refused = true;
            continue;
        }
        const long replaced = text_log_to_code_page_932(input, scratch);
        if (replaced < 0) {
            refuse(err, plan, rows, name, "cannot convert from its encoding to code page 932");
            refused = true;
            continue;
        }
        make_showable(input);
        if (read_text_log(input, state, !state_used) != LogReadResult::loaded) {
            refuse(err, plan, rows, name, "not a text log: it ends before the heading of turn 1");
            refused = true;
            continue;
        }
        state_used = true;
        start_loaded_match(state);
        write_log(plan.format, state, output);
        output_path(plan, i, path);
        if (!to_output_encoding(plan.encoding, plan.format == LogFormat::html, output, scratch)) {
            refuse(err, plan, rows, name, "cannot convert the output to UTF-8");
            refused = true;
            continue;
        }
        // Every output can be made again from its input, which is never touched, so the
        // conversion does not wait for each file to reach the disk.
        errno = 0;
        if (!write_output(path, output, out)) {
            refuse(err, plan, rows, name, write_error(path));
            refused = true;
            continue;
        }
        if (replaced > 0) {
            std::fprintf(err,
                         "battlenote-convert: %s: some characters could not be converted to code page "
                         "932 and were replaced with a full-width question mark\n",
                         name);
        }
        if (plan.index) rows.push_back(converted_row(name, page_name(path), state));
    }
    if (plan.index) {
        write_index_page(rows, output);
        path = index_path(plan);
        errno = 0;
        if (!to_output_encoding(plan.encoding, true, output, scratch)) {
            std::fprintf(err, "battlenote-convert: cannot convert the index to UTF-8\n");
            refused = true;
        } else if (!replace_file(path.c_str(), output, false)) {
            std::fprintf(err, "battlenote-convert: %s\n", write_error(path).c_str());
            refused = true;
        }
    }
    return refused ? 1 : 0;
}
