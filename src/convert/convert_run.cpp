// The converter's work: reads text logs and writes each as the program writes a log it has
// loaded, in text, wiki or HTML form.
#include "convert/convert_run.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "convert/convert_options.h"
#include "logs/log_writers.h"
#include "logs/text_log_reader.h"
#include "platform/posix_files.h"

namespace {

// One match at a time; it is large, so it lives outside the stack. It starts zero; once a log
// has been read into it, it must be cleared before the next, in this run or a later one.
MatchState state;
bool state_used = false;

void refuse(std::FILE* err, const char* path, const char* reason) {
    std::fprintf(err, "battlenote-convert: %s: %s\n", path, reason);
}

}  // namespace

int run_convert(int argc, char** argv, std::FILE* out, std::FILE* err) {
    ConvertPlan plan;
    std::string error;
    if (!parse_convert_arguments(argc, argv, plan, error)) {
        std::fprintf(err, "battlenote-convert: %s\n\n%s", error.c_str(), convert_usage);
        return 2;
    }
    if (plan.help) {
        std::fputs(convert_usage, out);
        return 0;
    }

    // The same buffers serve every input, so memory stays at the size of the largest file.
    std::string input;
    std::string output;
    std::string path;
    bool refused = false;
    for (std::size_t i = 0; i < plan.inputs.size(); ++i) {
        const char* name = plan.inputs[i];
        errno = 0;
        if (!read_whole_file(name, input)) {
            refuse(err, name, errno != 0 ? std::strerror(errno) : "not a readable file");
            refused = true;
            continue;
        }
        if (read_text_log(input, state, !state_used) != LogReadResult::loaded) {
            refuse(err, name, "not a text log: it ends before the heading of turn 1");
            refused = true;
            continue;
        }
        state_used = true;
        start_loaded_match(state);
        write_log(plan.format, state, output);
        output_path(plan, i, path);
        // Every output can be made again from its input, which is never touched, so the
        // conversion does not wait for each file to reach the disk.
        errno = 0;
        if (!replace_file(path.c_str(), output, false)) {
            const std::string reason =
                "cannot write " + path + (errno != 0 ? std::string(": ") + std::strerror(errno) : "");
            refuse(err, name, reason.c_str());
            refused = true;
        }
    }
    return refused ? 1 : 0;
}
