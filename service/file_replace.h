#pragma once
// Downloads are written beside their target under a temporary name and renamed over it only when
// complete, so a failed or truncated transfer never leaves a broken file under the real name.
#include <string>

namespace service {

// A name for the download in progress beside Target; unique within the process, since a handler
// run while a download waits may start another download of the same file.
std::string TemporaryName(const std::string& Target);

// Moves From over To (replacing it). False when the file could not be moved.
bool ReplaceFile(const std::string& From, const std::string& To);

}  // namespace service
