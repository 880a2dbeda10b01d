// The path a save writes to: the chosen path, with the log's extension added when the name was
// typed without one, so that every backend saves under the same name whatever its dialog does.
#pragma once

#include <string>

// The file name is what follows the last "/" or "\" of path. It has an extension when a dot
// follows its leading dots ("log.txt", "log.", ".a.b"); "log" and ".hidden" have none and get
// "." and extension added. A name of dots alone, or none (a path ending in a separator), names
// a folder and is left as it is.
std::string save_path(const char* path, const char* extension);
