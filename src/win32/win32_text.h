// Conversions at the edge of the Windows backend: the program's code page 932 texts to and from
// the UTF-16 of the wide entry points, and native path bytes (WTF-8) to and from UTF-16 paths.
#pragma once

#include <string>

// Code page 932 bytes as UTF-16 for the wide entry points.
std::wstring wide_from_cp932(const char* text, int length);
std::wstring wide_from_cp932(const char* text);

// UTF-16 as code page 932 bytes. Only texts the program's edits accept reach this, and those
// hold nothing code page 932 lacks.
std::string cp932_from_wide(const wchar_t* text, int length);

// Whether code page 932 holds every character of text exactly (no default or best-fit
// character, no lone surrogate).
bool cp932_holds(const wchar_t* text, int length);

// How many code page 932 bytes the character at text[0] takes (1 or 2; a character code page 932
// lacks counts as its one-byte default character).
int cp932_width(wchar_t unit);

// A path is kept in the program as WTF-8 of its UTF-16: UTF-8, and lone surrogates (which
// Windows file names may hold) encoded like any other code point, so nothing is lost.
std::string path_bytes_from_wide(const wchar_t* path);
std::wstring wide_from_path_bytes(const char* path);
