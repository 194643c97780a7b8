#pragma once
// When the main window shows the download progress dialog, and what it says.
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

inline constexpr std::string_view DefaultProgressInfo = "Retrieving information...";
inline constexpr int64_t ProgressThreshold = 430080;
// While the setup dialog is open smaller downloads show progress too.
inline constexpr int64_t SetupProgressThreshold = 48000;

// A read transfer while the window is active, larger than Threshold or below 80 (a frame count).
bool WantsProgressDialog(bool Read, bool Active, int64_t Max, int64_t Threshold);
// Info alone for a count of 80 or less, else Info + " bytes:" + Max; an empty Info is the default text.
std::string ProgressMessage(std::string_view Info, int64_t Max);
// A transfer size or count as the dialog's integer range (0 .. INT_MAX).
int ProgressValue(int64_t Value);

}  // namespace app
