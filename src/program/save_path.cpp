// The path a save writes to.
#include "program/save_path.h"

std::string save_path(const char* path, const char* extension) {
    std::string target = path;
    const std::size_t separator = target.find_last_of("/\\");
    const std::size_t name = separator == std::string::npos ? 0 : separator + 1;
    // Leading dots make a name hidden on POSIX systems; they do not begin an extension.
    const std::size_t after_dots = target.find_first_not_of('.', name);
    if (after_dots == std::string::npos) return target;
    if (target.find('.', after_dots) != std::string::npos) return target;
    if (extension == nullptr || extension[0] == '\0') return target;
    target += '.';
    target += extension;
    return target;
}
