#pragma once
// The platform tests of the running system and the working-set trim the programs call after large
// updates to give memory back to the system.
namespace controls {

bool IsWin95();
bool IsWin98();
bool IsWin2000();

// Asks the system to trim the process's working set (not on Windows 95 or 98, which have no such
// call); true when the call was made.
bool TrimWorkingSet();

}  // namespace controls
