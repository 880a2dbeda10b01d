// Writing a converted output. Outputs can always be made again from their inputs, which are never
// touched, so an existing output is written over in place rather than replaced by a new file (that
// spares creating and removing a file for every output of a rerun); the room for the new bytes is
// taken first, so that a file-size limit, a quota or a full disk refuses the write before an old
// byte changes.
#pragma once

#include <string>

// Writes bytes to the file path names, following symbolic links as an open does. Refuses, with
// errno set, what is not a plain file and a read-only file, which is not written behind its
// owner's back (not even by root). False on failure, with errno saying why: a new output is then
// removed again, and an existing one keeps its old bytes unless the write itself failed half-way
// (an input/output error, or the converter ended while writing).
bool write_output_file(const char* path, const std::string& bytes);
