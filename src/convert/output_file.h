// Writing a converted output: the converter's outputs can always be made again from their inputs,
// which are never touched, so an output is written in place rather than beside the old one and
// renamed over it. That spares creating and removing a file for every output of a rerun.
#pragma once

#include <string>

// Writes bytes to the file path names, following symbolic links as an open does; an existing
// output is overwritten and cut to the new length. Refuses, with errno set, what is not a plain
// file and a read-only file, which is not written behind its owner's back (not even by root).
// False on failure, with errno saying why; an existing output may then be left cut short.
bool write_output_file(const char* path, const std::string& bytes);
