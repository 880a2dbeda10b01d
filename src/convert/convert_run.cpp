// The converter's work: reads text logs and writes each as the program writes a log it has
// loaded, in text, wiki or HTML form.
#include "convert/convert_run.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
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

// The same for the index page, which says it in Japanese; errno is that of the read.
Refusal refusal_of(FileRead read) {
    switch (read) {
    case FileRead::folder:
        return Refusal::folder;
    case FileRead::named_pipe:
        return Refusal::named_pipe;
    case FileRead::device:
        return Refusal::device;
    case FileRead::socket:
        return Refusal::socket;
    case FileRead::too_large:
        return Refusal::too_large;
    case FileRead::cannot_open:
    case FileRead::cannot_read:
    case FileRead::read:
        break;
    }
    if (errno == ENOENT) return Refusal::missing;
    if (errno == EACCES) return Refusal::no_permission;
    return Refusal::cannot_read;
}

void refuse(std::FILE* err, const char* path, const char* reason) {
    std::fprintf(err, "battlenote-convert: %s: %s\n", path, reason);
}

// Reports a refused input on err and, when there is an index, keeps it there with the reason
// for the page (and the system's words where the page has none of its own).
void refuse(std::FILE* err, const ConvertPlan& plan, ArchiveIndex& index, const char* path,
            const std::string& reason, Refusal refusal, std::string_view detail = {}) {
    refuse(err, path, reason.c_str());
    if (plan.index) add_refused(index, path, refusal, detail);
}

std::string_view page_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
}

std::string write_error(const std::string& path) {
    const int error = errno;
    // A new file refused for want of permission on its folder: the folder is what to mend.
    if (error == EACCES) {
        const std::size_t slash = path.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 && access(folder.c_str(), W_OK) != 0) {
            errno = error;
            return "cannot write in the folder " + folder + ": " + std::strerror(error);
        }
    }
    errno = error;
    return "cannot write " + path + (error != 0 ? std::string(": ") + std::strerror(error) : "");
}

// The index page is written in pieces, and replaces the old index only once it is whole, so a
// large archive's page never sits whole in memory and a failure leaves the old index.
struct IndexFile {
    FileWriter writer;
    OutputEncoding encoding = OutputEncoding::cp932;
    bool first = true;
    bool conversion_failed = false;
    std::string scratch;
};

bool write_index_piece(void* context, std::string& bytes) {
    IndexFile& file = *static_cast<IndexFile*>(context);
    // Only the first piece holds the head, whose declared encoding changes with the output's.
    if (!to_output_encoding(file.encoding, file.first, bytes, file.scratch)) {
        file.conversion_failed = true;
        return false;
    }
    file.first = false;
    if (!file.writer.write(bytes.data(), bytes.size())) return false;
    bytes.clear();
    return true;
}

// Writes one page of the index to path, as any output is written; on failure the message for
// standard error is in error.
bool write_index_file(const ConvertPlan& plan, const ArchiveIndex& index, const IndexLayout& layout,
                      std::size_t page, const std::string& path, std::string& error) {
    IndexFile file;
    file.encoding = plan.encoding;
    errno = 0;
    // Like every output, it can be made again: it does not wait for the disk.
    if (file.writer.open(path.c_str(), WriteWay::replace, false) &&
        write_index_page(index, layout, page, PageSink{&file, write_index_piece}) && file.writer.finish()) {
        return true;
    }
    error = file.conversion_failed ? "cannot convert the index to UTF-8" : write_error(path);
    return false;
}

// Writes the index page and the pages beside it in index/, the index page last, so that it
// leads only to pages that are there; on failure the reason is on err.
bool write_index(const ConvertPlan& plan, ArchiveIndex& index, std::FILE* err) {
    index.since = plan.since;
    index.until = plan.until;
    const auto layout = lay_out_index(index);
    const std::string top = index_path(plan);
    const std::string folder = top.substr(0, top.size() - std::strlen("index.html"));
    std::string error;
    for (std::size_t page = 0; page < index_page_count(*layout); ++page) {
        const std::string name = index_page_name(*layout, page);
        if (name.find('/') != std::string::npos && page == 0 && !make_folders((folder + "index").c_str())) {
            std::fprintf(err, "battlenote-convert: %sindex: cannot make the folder: %s\n", folder.c_str(),
                         std::strerror(errno));
            return false;
        }
        if (!write_index_file(plan, index, *layout, page, folder + name, error)) {
            std::fprintf(err, "battlenote-convert: %s\n", error.c_str());
            return false;
        }
    }
    return true;
}

// An input file, or standard input ("-") read to its end; either no larger than a log can be.
FileRead read_input(const char* name, std::string& bytes, NameSeen seen, struct stat& info) {
    if (!is_standard_stream(name)) return read_regular_file(name, kLargestFileRead, bytes, seen, &info);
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

bool write_output(const std::string& path, const std::string& bytes, NameSeen seen, std::FILE* out) {
    if (!is_standard_stream(path.c_str())) return write_whole_file(path.c_str(), bytes, WriteWay::over, false, seen);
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
        std::fputs(convert_usage().c_str(), out);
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
    ArchiveIndex index;
    // One entry for each input, allocated once: a large archive pays no doubling of them.
    if (plan.index) index.entries.reserve(plan.inputs.size());
    bool refused = false;
    if (plan.out_dir != nullptr && !make_folders(plan.out_dir)) {
        std::fprintf(err, "battlenote-convert: %s: cannot make the folder: %s\n", plan.out_dir, std::strerror(errno));
        return 1;
    }
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        const char* name = plan.inputs[i];
        struct stat info {};
        info.st_mtime = -1;  // standard input has no date
        if (const FileRead read = read_input(name, input, plan.inputs_seen[i], info); read != FileRead::read) {
            const Refusal refusal = refusal_of(read);
            const std::string reason = why_not_read(read);
            refuse(err, plan, index, name, reason, refusal, refusal == Refusal::cannot_read ? reason : "");
            refused = true;
            continue;
        }
        const long replaced = text_log_to_code_page_932(input, scratch);
        if (replaced < 0) {
            refuse(err, plan, index, name, "cannot convert from its encoding to code page 932", Refusal::encoding);
            refused = true;
            continue;
        }
        make_showable(input);
        if (read_text_log(input, state, !state_used) != LogReadResult::loaded) {
            refuse(err, plan, index, name, "not a text log: it ends before the heading of turn 1", Refusal::not_a_log);
            refused = true;
            continue;
        }
        state_used = true;
        start_loaded_match(state);
        write_log(plan.format, state, output);
        output_path(plan, i, path);
        if (!to_output_encoding(plan.encoding, plan.format == LogFormat::html, output, scratch)) {
            refuse(err, plan, index, name, "cannot convert the output to UTF-8", Refusal::utf8_output);
            refused = true;
            continue;
        }
        // Every output can be made again from its input, which is never touched, so the
        // conversion does not wait for each file to reach the disk.
        errno = 0;
        if (!write_output(path, output, plan.outputs_seen[i], out)) {
            const std::string detail = errno != 0 ? std::strerror(errno) : "";
            refuse(err, plan, index, name, write_error(path), Refusal::cannot_write, detail);
            refused = true;
            continue;
        }
        if (replaced > 0) {
            std::fprintf(err,
                         "battlenote-convert: %s: some characters could not be converted to code page "
                         "932 and were replaced with a full-width question mark\n",
                         name);
        }
        // The match's date is its file's, as a file manager shows it, from the read.
        if (plan.index) add_converted(index, name, page_name(path), state, info.st_mtime);
    }
    if (plan.index && !write_index(plan, index, err)) refused = true;
    return refused ? 1 : 0;
}
