/*
 * Translates a system time format run by run into the date formatter's letters: H to h, m to n, t
 * to AM/PM or A/P, quoted text into double quotes, and every other run copied as it is.
 */
#include "app/common/locale_format.h"

namespace app {

std::string TimeFormatFromLocale(std::string_view Format) {
  std::string out;
  for (size_t i = 0; i < Format.size();) {
    const char c = Format[i];
    size_t run = 1;
    while (i + run < Format.size() && Format[i + run] == c) ++run;
    switch (c) {
      case 'H': out.append(run, 'h'); break;  // the 24-hour clock is the default without AM/PM
      case 'm': out.append(run, 'n'); break;  // minutes
      case 't': out += run >= 2 ? "AM/PM" : "A/P"; break;
      case '\'': {
        // A quoted literal stays literal.
        size_t end = Format.find('\'', i + 1);
        if (end == std::string_view::npos) end = Format.size();
        out += '"';
        out.append(Format.substr(i + 1, end - i - 1));
        out += '"';
        // An unclosed quote takes the rest of the format; i then steps past the end and the loop
        // stops.
        i = end + 1;
        continue;
      }
      default: out.append(run, c); break;
    }
    i += run;
  }
  return out;
}

}  // namespace app
