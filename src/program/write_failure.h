// Why a file could not be written (WriteFailure, toolkit.h), in the words a save's notice uses
// whatever the system.
#pragma once

#include <string>

#include "program/toolkit.h"

// The failure a C library error number (errno) stands for; none for 0.
WriteFailure write_failure_of_errno(int error);

// The notice of a failed save of path (the backend's path bytes, UTF-8): the path, and why in
// Japanese, as code page 932.
std::string save_notice(Toolkit& toolkit, const char* path, WriteFailure failure);
