#pragma once
// Opening the program's help: a help file that is missing or does not open is said in the themed
// message box, never left without a word.
#include <string>

namespace base {
class TComponent;
}

namespace app {

// Opens HelpFile's contents; when that fails, tells the user which file could not be opened.
// Returns whether the help opened.
bool OpenHelpOrSay(base::TComponent* Owner, const std::string& HelpFile);

}  // namespace app
