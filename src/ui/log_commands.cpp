// The save and load commands (filled in with the log writers and reader).
#include "ui/log_commands.h"

int export_text_log(Program&) { return -1; }
int export_wiki_log(Program&) { return -1; }
int export_html_log(Program&) { return -1; }
int load_text_log(Program&) { return -1; }
