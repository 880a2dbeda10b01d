// Making the bytes of a loaded file showable: every byte that no window can show as part of a
// Shift_JIS character becomes "・", so that what is stored is what every window shows.
#pragma once

#include <string>

// Walking from the start, a lead byte without a trail byte after it becomes "・" and the byte
// after it is read on its own; a byte 0x80, 0xA0 or 0xFD to 0xFF becomes "・"; every other byte
// is kept. Text that is valid already, as every file the program writes, is left as it is.
void make_showable(std::string& bytes);
