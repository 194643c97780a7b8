#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/numbers.h"
#include "base/string_list.h"
#include "base/strings.h"
#include "providers/nws/nws_sunmoon.h"
#include "tests/support/test_paths.h"

namespace nws {
namespace {

// The fields joined as the form sends them (a blank becomes "+").
std::string Joined(const std::vector<std::string>& fields) {
  std::string text;
  for (const std::string& f : fields) text += (text.empty() ? "" : "&") + base::ReplaceAll(f, " ", "+");
  return text;
}

TEST(SunMoonRequest, SendsSignDegreesAndMinutes) {
  const base::TDateTime day = base::EncodeDate(2014, 12, 5);
  EXPECT_EQ(Joined(SunMoonFormFields(day, "40.44", "-79.99", -300)),
            "FFX=2&ID=A+Wx&xxy=2014&xxm=12&xxd=5&xx0=-1&xx1=79&xx2=59&yy0=1&yy1=40&yy2=26"
            "&zz1=5&zz0=-1");
  // Summer time in the east, a place south of the equator east of Greenwich, half-hour zones.
  EXPECT_EQ(Joined(SunMoonFormFields(base::EncodeDate(2024, 7, 1), "-33.8688", "151.2093", 600)),
            "FFX=2&ID=A+Wx&xxy=2024&xxm=7&xxd=1&xx0=1&xx1=151&xx2=13&yy0=-1&yy1=33&yy2=52"
            "&zz1=10&zz0=1");
  EXPECT_NE(Joined(SunMoonFormFields(day, "22.5", "88.36", 330)).find("&zz1=5.5&zz0=1"), std::string::npos);
  // Minutes that round to 60 carry into the degrees; a whole coordinate has 0 minutes.
  EXPECT_NE(Joined(SunMoonFormFields(day, "40", "-79.9999", -240)).find("&xx0=-1&xx1=80&xx2=0&yy0=1&yy1=40&yy2=0"),
            std::string::npos);
  // No request for a place that is not a number.
  EXPECT_TRUE(SunMoonFormFields(day, "", "-79.99", -300).empty());
  EXPECT_TRUE(SunMoonFormFields(day, "40.44", "W79", -300).empty());
}

TEST(SunMoonAnswer, ReadsTheObservatoryPage) {
  std::string page =
      testsupport::ReadFileBytes(testsupport::TestDataPath("usno/usno-aa_pap-sun-moon-one-day-avondale-pa-2014.html"));
  ASSERT_FALSE(page.empty());
  TSunMoonReader reader("", "", "");
  base::TStringList lines;
  lines.SetText(page);
  for (const auto& line : lines) reader.ReadLine(line.S);
  EXPECT_EQ(reader.Sunrise, "7:09 AM");
  EXPECT_EQ(reader.Sunset, "4:38 PM");
  // The phase line decides; the later "Full Moon on 6 December" line does not change it.
  EXPECT_EQ(reader.MoonPhase, "waxing gibbous ");
}

TEST(SunMoonAnswer, SkipsLinesItCannotRead) {
  TSunMoonReader reader("6:00 AM", "6:00 PM", "Waxing Gibbous");
  for (const char* line : {"Sunrise   xx:09", "Sunrise 25:00", "Sunset  16:61", "sunset:", "Sunrise 7:5",
                           "Sunrise                    7:41"}) {
    reader.ReadLine(line);
  }
  EXPECT_EQ(reader.Sunrise, "7:41 AM");  // a one-digit hour with a blank before it reads
  EXPECT_EQ(reader.Sunset, "6:00 PM");
}

TEST(SunMoonAnswer, FirstPhaseLineDecides) {
  TSunMoonReader reader("", "", "Waxing Gibbous");
  EXPECT_EQ(reader.ParseMoonPhase(""), "Waxing Gibbous");
  EXPECT_EQ(reader.ParseMoonPhase("nothing to see"), "Waxing Gibbous");
  // Before the phase line, a phase word followed by a blank names the phase by itself.
  reader.MoonPhase = reader.ParseMoonPhase("The Full moon rises");
  EXPECT_EQ(reader.MoonPhase, "Full");
  EXPECT_EQ(reader.ParseMoonPhase("ends with new"), "Full");  // no blank after the word
  reader.MoonPhase = reader.ParseMoonPhase("Phase of the Moon: Waxing Crescent with 20%");
  EXPECT_EQ(reader.MoonPhase, "Waxing Crescent with 20%");
  EXPECT_EQ(reader.ParseMoonPhase("Phase of the Moon: Last Quarter"), "Waxing Crescent with 20%");
  EXPECT_EQ(reader.ParseMoonPhase("New Moon on 6 December"), "Waxing Crescent with 20%");
}

TEST(SunMoonAnswer, WritesTimesInTheUsersLongTimeFormat) {
  {
    base::TFormatSettingsScope locale;
    base::FormatSettings().LongTimeFormat = "hh:nn:ss";
    EXPECT_EQ(ParseSunTime("Sunset 16:38"), "16:38");
  }
  EXPECT_EQ(ParseSunTime("Sunrise 00:05"), "12:05 AM");
  EXPECT_EQ(ParseSunTime("no time"), std::nullopt);
}

}  // namespace
}  // namespace nws
