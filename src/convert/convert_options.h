// The command line of battlenote-convert: which format to write and which file each input goes to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_encoding.h"
#include "logs/log_writers.h"
#include "platform/posix_files.h"

// Folders open for a run, to name the files in them from (see NameIn); closed with it.
class OpenFolders {
public:
    OpenFolders() = default;
    OpenFolders(const OpenFolders&) = delete;
    OpenFolders& operator=(const OpenFolders&) = delete;
    ~OpenFolders();
    // The folder path, open; AT_FDCWD, to name its files by their whole paths, when it cannot be
    // opened or enough folders are open already.
    int open(const char* path);

private:
    std::vector<int> fds_;
};

struct ConvertPlan {
    LogFormat format = LogFormat::text;
    std::vector<const char*> inputs;
    const char* output = nullptr;   // -o: the one output file; "-" is standard output
    const char* out_dir = nullptr;  // --out-dir: every output goes into this folder
    OutputEncoding encoding = OutputEncoding::cp932;  // --encoding
    bool index = false;             // --index: DIR/index.html lists every input
    // --since, --until: the local dates (YYYYMMDD) the statistics of the index cover; 0 for open.
    std::int32_t since = 0, until = 0;
    bool help = false;
    bool version = false;
    // What the check of the outputs saw of input i and of its output, so that the conversion
    // need not look at each name again before it reads or writes the file.
    std::vector<NameSeen> inputs_seen, outputs_seen;
    // The folder each input is named from, or AT_FDCWD for its whole path; the outputs' folder,
    // likewise. Inputs of one folder, and the outputs, are then named by their names alone.
    std::vector<int> input_folders;
    int out_folder = AT_FDCWD;
    OpenFolders folders;
};

// The name that stands for standard input as an input and for standard output as -o's file.
inline bool is_standard_stream(const char* path) { return path[0] == '-' && path[1] == '\0'; }

// Reads the arguments into plan: walks them once, then checks what they ask for, then compares
// the files by identity, so that no output is one of the inputs and no two inputs share an
// output. On a usage error returns false with the reason in error.
bool parse_convert_arguments(int argc, char** argv, ConvertPlan& plan, std::string& error);

// The path input i of plan is written to, into path (reused between calls).
void output_path(const ConvertPlan& plan, std::size_t i, std::string& path);

// Input i of plan, and the path of its output, as named from their folders.
NameIn input_in_folder(const ConvertPlan& plan, std::size_t i);
NameIn output_in_folder(const ConvertPlan& plan, const std::string& path);

// The path of the index page of an --index plan.
std::string index_path(const ConvertPlan& plan);

// The text of --help, its list of options made from the table the arguments are read by.
std::string convert_usage();

// The options of the manual page (roff, an entry of .TP for each), made from the same table.
std::string convert_manual_options();
