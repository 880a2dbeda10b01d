// Fuzz target: battlenote-convert, run in-process as its command line runs it, on any bytes as its
// one input file, to each of the three formats. An input the reader loads, once recognised as the
// program recognises a file (UTF-8 and UTF-16 brought to code page 932 first), must convert to
// what the writers make of the match it reads; any other must be refused and leave no output; the
// input is never touched.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "convert/convert_run.h"
#include "fuzz_support.h"
#include "headless/headless.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "model/read_limit.h"
#include "platform/posix_files.h"
#include "program/text_file_encoding.h"

namespace {

std::string folder;
std::FILE* discard = nullptr;

void remove_folder() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A memory file system where there is one: every input is written and read back.
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string pattern = std::string(base) + "/battlenote-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    folder = pattern;
    std::atexit(remove_folder);
    std::filesystem::create_directory(folder + "/out");
    discard = std::fopen("/dev/null", "w");
    if (discard == nullptr) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto match = std::make_unique<MatchState>();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string input = folder + "/input.txt";
    if (!replace_file(input.c_str(), bytes, false)) finding("convert", "cannot write the input");
    // As the program loads it: brought to code page 932, then bytes no window shows made "・".
    static HeadlessToolkit toolkit;
    std::string recognised = bytes;
    prepare_loaded_text(toolkit, recognised, TextFileKind::text_log);
    const bool loads = read_text_log(recognised, *match) == LogReadResult::loaded;
    if (loads) start_loaded_match(*match);

    const struct {
        LogFormat format;
        const char* name;
        bool into_folder;  // --out-dir instead of -o
        const char* output;
    } runs[] = {
        {LogFormat::text, "text", false, "/text.txt"},
        {LogFormat::wiki, "wiki", false, "/wiki.txt"},
        {LogFormat::html, "html", true, "/out/input.html"},
    };
    std::string expected;
    std::string written;
    for (const auto& run : runs) {
        std::string to = run.name;
        std::string option = run.into_folder ? "--out-dir" : "-o";
        std::string target = folder + (run.into_folder ? "/out" : run.output);
        std::string program = "battlenote-convert";
        std::string to_option = "--to";
        // The folder's run also writes the index, whose statistics read every name of the log.
        std::string index_option = "--index";
        char* argv[] = {program.data(), to_option.data(), to.data(), input.data(), option.data(),
                        target.data(), index_option.data(), nullptr};
        const int status = run_convert(run.into_folder ? 7 : 6, argv, discard, discard);
        if (run.into_folder) {
            const std::string index = folder + "/out/index.html";
            if (!exists(index)) finding("convert", "the index was not written");
            std::remove(index.c_str());
        }
        const std::string output = folder + run.output;
        if (loads) {
            if (status != 0) finding("convert", std::string("a log was refused for ") + run.name);
            write_log(run.format, *match, expected);
            if (read_regular_file(output.c_str(), kLargestFileRead, written) != FileRead::read ||
                written != expected)
                finding("convert", std::string("the ") + run.name + " output is not the log the writer makes");
            std::remove(output.c_str());
        } else {
            if (status != 1) finding("convert", "a file without turn 1 was not refused");
            if (exists(output)) finding("convert", "a refused input left an output");
        }
    }
    if (read_regular_file(input.c_str(), kLargestFileRead, written) != FileRead::read || written != bytes)
        finding("convert", "the input changed");
    return 0;
}
