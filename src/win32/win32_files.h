// Whole-file reading and replacing on Windows, by UTF-16 paths.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

#include "program/write_failure.h"

// Reads a file on a disk that holds at most limit bytes. A pipe or a device (NUL, CON, a port)
// is refused at once, as is a folder, so that nothing keeps the program waiting or reading on.
bool read_whole_file_w(const wchar_t* path, std::size_t limit, std::string& bytes);
// Reads an open file from where it stands to its end; false, with bytes empty, when a read fails
// or there are more than limit bytes.
bool read_open_file(HANDLE file, std::size_t limit, std::string& bytes);

// Writes a temporary file beside the file path finally names and moves it over that file in one
// step, so the target either keeps its old bytes or holds the new ones whole. A symbolic link,
// or a junction on the way, is followed to that file and stays as it is. A read-only target is
// refused. On failure GetLastError says why.
bool replace_file_w(const wchar_t* path, const std::string& bytes);

// The failure a system error code (GetLastError) stands for.
WriteFailure write_failure_of_windows_error(unsigned long error);
