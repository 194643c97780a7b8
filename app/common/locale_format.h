#pragma once
// The user's time format as the system gives it ("h:mm:ss tt") in the letters the suite's date
// formatting reads ("h:nn:ss AM/PM").
#include <string>
#include <string_view>

namespace app {

std::string TimeFormatFromLocale(std::string_view WindowsFormat);

}  // namespace app
