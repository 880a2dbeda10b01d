// Whole-file reading and replacing on a POSIX file system, for the backends and tools that run
// there. Paths are the file system's own bytes.
#pragma once

#include <string>

bool read_whole_file(const char* path, std::string& bytes);

// Writes bytes to a new file beside path and renames it over path, so that a failure at any
// point leaves an existing file as it was and no temporary file behind. With flush, the new bytes
// reach the disk before the rename, so that not even a crash of the system can leave an empty
// file in place of the old one; a tool whose outputs can always be made again may skip that wait.
bool replace_file(const char* path, const std::string& bytes, bool flush = true);
