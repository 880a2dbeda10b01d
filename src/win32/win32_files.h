// Whole-file reading and replacing on Windows, by UTF-16 paths.
#pragma once

#include <string>

bool read_whole_file_w(const wchar_t* path, std::string& bytes);

// Writes a temporary file beside path and moves it over path in one step, so the target either
// keeps its old bytes or holds the new ones whole. A read-only target is refused.
bool replace_file_w(const wchar_t* path, const std::string& bytes);
