// battlenote-convert: reads text logs and writes each as the program writes a log it has loaded,
// in text, wiki or HTML form.
#include <cstdio>

#include "convert/convert_run.h"

int main(int argc, char** argv) { return run_convert(argc, argv, stdout, stderr); }
