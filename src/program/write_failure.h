// Why a file could not be written, in the words a save's notice uses whatever the system.
#pragma once

#include <string>

class Toolkit;

enum class WriteFailure {
    none,            // written
    not_permitted,   // the user may not write it there, or the file is read-only
    read_only_disk,  // the disk or file system takes no writing at all
    disk_full,       // no room left, or the user's share of it is used up
    too_large,       // larger than a file may be there
    no_folder,       // its folder does not exist
    folder,          // a folder has the name
    not_a_file,      // something other than a file has the name
    name_too_long,
    bad_name,        // a character the file system takes in no name
    link_loop,       // symbolic links that lead round in a circle
    in_use,          // another program holds the file
    device_error,    // the disk failed while it was written
    other,
};

// The failure a C library error number (errno) stands for; none for 0.
WriteFailure write_failure_of_errno(int error);

// The notice of a failed save of path (the backend's path bytes, UTF-8): the path, and why in
// Japanese, as code page 932.
std::string save_notice(Toolkit& toolkit, const char* path, WriteFailure failure);
