// Identifiers of the Windows program's resources, shared by battlenote.rc and the code that
// loads them. The icon has the lowest identifier, so the shell shows it for the file.
#pragma once

#define BATTLENOTE_ICON 1
