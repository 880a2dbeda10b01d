// Whole-file reading and replacing on Windows, by UTF-16 paths.
#pragma once

#include <cstddef>
#include <string>

// Reads a file on a disk that holds at most limit bytes. A pipe or a device (NUL, CON, a port)
// is refused at once, as is a folder, so that nothing keeps the program waiting or reading on.
bool read_whole_file_w(const wchar_t* path, std::size_t limit, std::string& bytes);

// Writes a temporary file beside the file path finally names and moves it over that file in one
// step, so the target either keeps its old bytes or holds the new ones whole. A symbolic link,
// or a junction on the way, is followed to that file and stays as it is. A read-only target is
// refused.
bool replace_file_w(const wchar_t* path, const std::string& bytes);
