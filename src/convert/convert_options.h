// The command line of battlenote-convert: which format to write and which file each input goes to.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_encoding.h"
#include "logs/log_writers.h"

struct ConvertPlan {
    LogFormat format = LogFormat::text;
    std::vector<const char*> inputs;
    const char* output = nullptr;   // -o: the one output file; "-" is standard output
    const char* out_dir = nullptr;  // --out-dir: every output goes into this folder
    OutputEncoding encoding = OutputEncoding::cp932;  // --encoding
    bool index = false;             // --index: DIR/index.html lists every input
    bool help = false;
    bool version = false;
};

// The name that stands for standard input as an input and for standard output as -o's file.
inline bool is_standard_stream(const char* path) { return path[0] == '-' && path[1] == '\0'; }

// Reads the arguments into plan; on a usage error returns false with the reason in error.
// Checks also that no output is one of the inputs and that no two inputs share an output.
bool parse_convert_arguments(int argc, char** argv, ConvertPlan& plan, std::string& error);

// The path input i of plan is written to, into path (reused between calls).
void output_path(const ConvertPlan& plan, std::size_t i, std::string& path);

// The path of the index page of an --index plan.
std::string index_path(const ConvertPlan& plan);

extern const char convert_usage[];
