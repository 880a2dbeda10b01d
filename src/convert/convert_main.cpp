// battlenote-convert: reads text logs and writes each as the program writes a log it has loaded,
// in text, wiki or HTML form.
#include <cstdio>

#include "convert/convert_run.h"
#include "platform/posix_files.h"

int main(int argc, char** argv) {
    // An output past the file-size limit is refused with its reason, and the others still made.
    keep_running_past_file_size_limit();
    return run_convert(argc, argv, stdout, stderr);
}
