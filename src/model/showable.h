// Making the bytes of a loaded file showable: every byte that no window can show as part of a
// Shift_JIS character becomes "・", so that what is stored is what every window shows.
#pragma once

#include <cstddef>
#include <string>

// Walking from the start, a lead byte without a trail byte after it becomes "・" and the byte
// after it is read on its own; a byte 0x80, 0xA0 or 0xFD to 0xFF becomes "・"; every other byte
// is kept. Text that is valid already, as every file the program writes, is left as it is.
// Returns whether the bytes were showable as they are and plain: no control byte but tab and
// the CR LF of a line break (no CR or LF alone), and no 0x7F. Then any piece of them that starts
// and ends between characters, and holds no line break, is a text the program holds as it is
// (see below), and so is a run of whole lines, line breaks and all.
bool make_showable(std::string& bytes);

// Whether make_showable may look at 32 bytes at a time where the processor can, as it does unless
// told otherwise; the narrower way must give the same, and this is how that is tested.
void allow_wide_showable_walk(bool allowed);

// A text as the program holds it, whether a file or a control gave it: showable as above, and
// with every control byte but tab (and CR and LF in a text of lines) and 0x7F made "・" too, as
// no window shows them either. Copies length bytes of source into dest so, cut to at most
// capacity - 1 bytes (never inside a character, nor between the CR and LF of a line break), and
// terminates it; returns the bytes copied. dest and source may be the same buffer. A text the
// program holds already is copied as it is.
std::size_t copy_held_text(char* dest, std::size_t capacity, const char* source, std::size_t length, bool lines);

// The same for the zero-terminated text in a field of capacity bytes, in place.
void hold_text(char* field, std::size_t capacity, bool lines);

template <std::size_t N>
void hold_text(char (&field)[N], bool lines = false) {
    // Most fields of a loaded log are empty: they are passed over here, without a call.
    if (field[0] != '\0') hold_text(field, N, lines);
}
