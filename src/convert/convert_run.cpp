// The converter's work: reads text logs and writes each as the program writes a log it has
// loaded, in text, wiki or HTML form.
#include "convert/convert_run.h"

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "convert/convert_encoding.h"
#include "convert/convert_index.h"
#include "convert/convert_options.h"
#include "convert/convert_parallel.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "model/read_limit.h"
#include "model/showable.h"
#include "platform/posix_files.h"

namespace {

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
FileRead read_input(const char* name, std::string& bytes, NameSeen seen, struct stat& info, NameIn in) {
    if (!is_standard_stream(name)) return read_regular_file(name, kLargestFileRead, bytes, seen, &info, in);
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

bool write_output(const std::string& path, const std::string& bytes, NameSeen seen, std::FILE* out, NameIn in) {
    if (!is_standard_stream(path.c_str())) return write_whole_file(path.c_str(), bytes, WriteWay::over, false, seen, in);
    return std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size() && std::fflush(out) == 0;
}

// What one worker converts with: a match and the buffers, reused from log to log, so memory
// stays at the size of the largest file for each worker.
struct Worker {
    // A match is large, so it is not on the stack. Its pages are asked for at once, zeroed,
    // since a log's turns touch nearly all of them: one call costs far less than a fault for
    // each page on its first touch. Once a log has been read into it, it is cleared before the
    // next.
    struct Free {
        void operator()(MatchState* match) const { munmap(match, sizeof(MatchState)); }
    };
    std::unique_ptr<MatchState, Free> state{new_match()};
    bool state_used = false;
    Worker() {
        if (!state) throw std::bad_alloc();
    }
    static MatchState* new_match() {
        void* pages = mmap(nullptr, sizeof(MatchState), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return pages == MAP_FAILED ? nullptr : static_cast<MatchState*>(pages);
    }
    std::string input;
    std::string output;
    std::string scratch;
    std::string path;
};

// What became of one input, told to the user once every input before it has been told.
struct LogOutcome {
    std::string message;  // for standard error, whole lines or nothing
    bool refused = false;  // or else converted
    Refusal refusal = Refusal::missing;
    std::string detail;
    // With an index: what it keeps of a converted log.
    std::int64_t modified = -1;
    std::string page;
    MatchSummary summary;
};

void refuse(LogOutcome& outcome, const char* path, const std::string& reason, Refusal refusal,
            std::string_view detail = {}) {
    outcome.message = "battlenote-convert: " + std::string(path) + ": " + reason + "\n";
    outcome.refused = true;
    outcome.refusal = refusal;
    outcome.detail = detail;
}

// Reads input i, converts it and writes its output; the messages and the index's entry wait in
// outcome.
void convert_log(const ConvertPlan& plan, std::size_t i, Worker& worker, LogOutcome& outcome, std::FILE* out) {
    const char* name = plan.inputs[i];
    MatchState& state = *worker.state;
    struct stat info {};
    info.st_mtime = -1;  // standard input has no date
    if (const FileRead read = read_input(name, worker.input, plan.inputs_seen[i], info, input_in_folder(plan, i));
        read != FileRead::read) {
        const Refusal refusal = refusal_of(read);
        const std::string reason = why_not_read(read);
        refuse(outcome, name, reason, refusal, refusal == Refusal::cannot_read ? reason : "");
        return;
    }
    const long replaced = text_log_to_code_page_932(worker.input, worker.scratch);
    if (replaced < 0) {
        refuse(outcome, name, "cannot convert from its encoding to code page 932", Refusal::encoding);
        return;
    }
    const LogBytes kind = make_showable(worker.input) ? LogBytes::plain : LogBytes::as_read;
    // The match holds the last log read, which only the start of the match and the writers
    // have touched since.
    if (worker.state_used) {
        clear_read_match(state);
        worker.state_used = false;
    }
    if (read_text_log(worker.input, state, true, kind) != LogReadResult::loaded) {
        refuse(outcome, name, "not a text log: it ends before the heading of turn 1", Refusal::not_a_log);
        return;
    }
    worker.state_used = true;
    start_loaded_match(state);
    write_log(plan.format, state, worker.output);
    output_path(plan, i, worker.path);
    if (!to_output_encoding(plan.encoding, plan.format == LogFormat::html, worker.output, worker.scratch)) {
        refuse(outcome, name, "cannot convert the output to UTF-8", Refusal::utf8_output);
        return;
    }
    // Every output can be made again from its input, which is never touched, so the
    // conversion does not wait for each file to reach the disk.
    errno = 0;
    if (!write_output(worker.path, worker.output, plan.outputs_seen[i], out, output_in_folder(plan, worker.path))) {
        const std::string detail = errno != 0 ? std::strerror(errno) : "";
        refuse(outcome, name, write_error(worker.path), Refusal::cannot_write, detail);
        return;
    }
    if (replaced > 0) {
        outcome.message = "battlenote-convert: " + std::string(name) +
                          ": some characters could not be converted to code page 932 and were replaced "
                          "with a full-width question mark\n";
    }
    if (plan.index) {
        // The match's date is its file's, as a file manager shows it, from the read.
        outcome.modified = info.st_mtime;
        outcome.page = page_name(worker.path);
        summarize(state, outcome.summary);
    }
}

// Tells the user what became of input i: its message on err and, with an index, its entry there.
void tell(const ConvertPlan& plan, std::size_t i, const LogOutcome& outcome, ArchiveIndex& index, std::FILE* err) {
    if (!outcome.message.empty()) std::fputs(outcome.message.c_str(), err);
    if (!plan.index) return;
    if (outcome.refused) {
        add_refused(index, plan.inputs[i], outcome.refusal, outcome.detail);
    } else {
        add_converted(index, plan.inputs[i], outcome.page, outcome.summary, outcome.modified);
    }
}

// How many workers convert at once: the logs are independent, so as many as asked, or else one
// for each processor this process may run on, up to four; one where there is little to share or
// the outputs go to one stream.
unsigned worker_count(const ConvertPlan& plan, unsigned asked) {
    if (plan.out_dir == nullptr || plan.inputs.size() < 2) return 1;
    return static_cast<unsigned>(std::min<std::size_t>(asked != 0 ? asked : usable_processors(), plan.inputs.size()));
}

}  // namespace

int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err) {
    return run_convert(argc, argv, out, err, 0);
}

int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err, unsigned workers) {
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

    // The outputs' checks of the file-size limit take it as the run starts, not once a log.
    const FileSizeLimitHeld limit;
    ArchiveIndex index;
    // One entry for each input, allocated once: a large archive pays no doubling of them.
    if (plan.index) index.entries.reserve(plan.inputs.size());
    if (plan.out_dir != nullptr && !make_folders(plan.out_dir)) {
        std::fprintf(err, "battlenote-convert: %s: cannot make the folder: %s\n", plan.out_dir, std::strerror(errno));
        return 1;
    }
    // A folder made just now is opened now, to name the outputs from.
    if (plan.out_dir != nullptr && plan.out_folder == AT_FDCWD) plan.out_folder = plan.folders.open(plan.out_dir);
    const std::size_t count = plan.inputs.size();
    workers = worker_count(plan, workers);
    bool refused = false;

    // Each worker takes the next input not yet taken. What became of input i is told once input
    // i - 1's has been, so the messages and the index come in the inputs' order whatever the
    // workers' pace: an outcome that comes early waits among the next few inputs' while its
    // worker goes on.
    constexpr std::size_t kEarly = 32;
    std::vector<LogOutcome> early(kEarly);
    std::vector<bool> early_ready(kEarly);
    std::atomic<std::size_t> next_input{0};
    std::mutex telling;
    std::condition_variable told;
    std::size_t next_told = 0;
    const auto work = [&] {
        Worker worker;
        LogOutcome outcome;
        for (;;) {
            const std::size_t i = next_input.fetch_add(1, std::memory_order_relaxed);
            if (i >= count) break;
            outcome = LogOutcome{};
            convert_log(plan, i, worker, outcome, out);
            std::unique_lock<std::mutex> lock(telling);
            told.wait(lock, [&] { return i < next_told + kEarly; });
            early[i % kEarly] = std::move(outcome);
            early_ready[i % kEarly] = true;
            while (early_ready[next_told % kEarly]) {
                LogOutcome& next = early[next_told % kEarly];
                tell(plan, next_told, next, index, err);
                if (next.refused) refused = true;
                next = LogOutcome{};
                early_ready[next_told % kEarly] = false;
                ++next_told;
            }
            lock.unlock();
            told.notify_all();
        }
    };
    std::vector<std::thread> others;
    others.reserve(workers - 1);
    for (unsigned n = 1; n < workers; ++n) {
        // A worker the system cannot start leaves its logs to the others.
        try {
            others.emplace_back(work);
        } catch (const std::system_error&) {
            break;
        }
    }
    work();
    for (std::thread& other : others) other.join();

    if (plan.index && !write_index(plan, index, err)) refused = true;
    return refused ? 1 : 0;
}
