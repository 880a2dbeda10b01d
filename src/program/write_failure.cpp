// The reasons a save fails, and its notice.
#include "program/write_failure.h"

#include <cerrno>

#include "program/log_command_texts.h"
#include "program/toolkit.h"

// Turns a failed write into the words of its notice. write_failure_of_errno maps a C library error
// number to a WriteFailure, and reason_text maps each reason to its Japanese text. save_notice
// puts the path, converted from UTF-8 to code page 932, before the cannot-write text and that
// reason. Error numbers that some systems lack are compiled in only where defined.
WriteFailure write_failure_of_errno(int error) {
    switch (error) {
    case 0:
        return WriteFailure::none;
    case EACCES:
    case EPERM:
        return WriteFailure::not_permitted;
    case EROFS:
        return WriteFailure::read_only_disk;
    case ENOSPC:
#ifdef EDQUOT
    // Where the system defines it, a used-up disk quota counts as a full disk.
    case EDQUOT:
#endif
        return WriteFailure::disk_full;
    case EFBIG:
        return WriteFailure::too_large;
    // Both a missing folder on the path and a path part that is no folder count as the folder not
    // existing.
    case ENOENT:
    case ENOTDIR:
        return WriteFailure::no_folder;
    case EISDIR:
        return WriteFailure::folder;
    case ENAMETOOLONG:
        return WriteFailure::name_too_long;
    case EILSEQ:
        return WriteFailure::bad_name;
#ifdef ELOOP
    case ELOOP:
        return WriteFailure::link_loop;
#endif
    case EBUSY:
#ifdef ETXTBSY
    case ETXTBSY:
#endif
        return WriteFailure::in_use;
    case EIO:
        return WriteFailure::device_error;
    // Any number not listed above gives the general reason.
    default:
        return WriteFailure::other;
    }
}

namespace {

const char* reason_text(WriteFailure failure) {
    switch (failure) {
    case WriteFailure::not_permitted:
        return text_write_not_permitted;
    case WriteFailure::read_only_disk:
        return text_write_read_only_disk;
    case WriteFailure::disk_full:
        return text_write_disk_full;
    case WriteFailure::too_large:
        return text_write_too_large;
    case WriteFailure::no_folder:
        return text_write_no_folder;
    case WriteFailure::folder:
        return text_write_folder;
    case WriteFailure::not_a_file:
        return text_write_not_a_file;
    case WriteFailure::name_too_long:
        return text_write_name_too_long;
    case WriteFailure::bad_name:
        return text_write_bad_name;
    case WriteFailure::link_loop:
        return text_write_link_loop;
    case WriteFailure::in_use:
        return text_write_in_use;
    case WriteFailure::device_error:
        return text_write_device_error;
    case WriteFailure::none:
    // none and other share the general text, so a notice always has a reason.
    case WriteFailure::other:
        break;
    }
    return text_write_other;
}

}  // namespace

std::string save_notice(Toolkit& toolkit, const char* path, WriteFailure failure) {
    // The path is shown as the system spells it; a character code page 932 lacks shows as ？.
    std::string notice;
    // Whether characters were replaced is ignored: a path holding a character outside code page
    // 932 still appears, with ？ in its place.
    toolkit.to_code_page_932(TextEncoding::utf8, path, notice);
    notice += text_cannot_write_to;
    notice += ' ';
    notice += reason_text(failure);
    return notice;
}
