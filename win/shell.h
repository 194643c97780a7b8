#pragma once
// The shell's "open" verb and the compiled help viewer.
#include <string>

namespace win {

// Opens Target (a file, folder or address such as "mailto:...") with the shell's "open" verb and
// the show command (SW_SHOWNORMAL...); returns the shell's result: above 32 on success, else its
// error code.
int ShellOpen(const std::string& Target, int ShowCommand);

// Opens the compiled help file at its table of contents. Nothing when the file is missing or the
// help viewer cannot be loaded; true when the viewer took the file.
bool OpenHelpContents(const std::string& HelpFile);

}  // namespace win
