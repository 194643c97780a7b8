// The provider's settings section and the line filter its alert scraper stands on.
#include <gtest/gtest.h>

#include <vector>

#include "base/ini_file.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/line_filter.h"

namespace acu {
namespace {

TEST(AcuSettings, EnsureAddsTheSectionAtTheSmallestFreeNumberOnce) {
  base::TMemIniFile ini;
  ini.WriteString("Services", "Service0", "The US National Weather Service");
  ini.WriteString("Service0", "Name", "NWS");

  ASSERT_TRUE(EnsureServiceSection(&ini));
  EXPECT_EQ(ini.ReadString("Services", "Service1", ""), AcuDescription);
  EXPECT_EQ(ini.ReadString("Service1", "Name", ""), "Acu");
  EXPECT_EQ(ini.ReadString("Service1", "httpBase", ""), AcuSiteURL);
  EXPECT_EQ(ini.ReadString("Service1", "Port", ""), "80");
  EXPECT_EQ(ini.ReadString("Service1", "XML", ""), AcuDataURL);
  EXPECT_EQ(ini.ReadString("Service1", "HTML", ""), AcuSiteURL);
  EXPECT_EQ(ini.ReadString("Service1", "Seek", ""), "city-find.asp?Location=");
  EXPECT_TRUE(ini.ValueExists("Service1", "Location"));
  // Only the keys of the section: the icon host stays a default until someone sets it.
  EXPECT_FALSE(ini.ValueExists("Service1", "IconHost"));

  const std::string before = ini.Text();
  ASSERT_TRUE(EnsureServiceSection(&ini));
  EXPECT_EQ(ini.Text(), before);
}

TEST(AcuSettings, AFoundSectionIsLeftAloneAndValuesAreNeverOverwritten) {
  base::TMemIniFile ini;
  ini.WriteString("Service2", "Name", "Acu");
  ini.WriteString("Service2", "XML", "http://127.0.0.1:8080/widget/aplus/");
  ASSERT_TRUE(EnsureServiceSection(&ini));
  EXPECT_FALSE(ini.SectionExists("Service0"));

  ASSERT_TRUE(WriteServiceSection(&ini, 2));
  EXPECT_EQ(ini.ReadString("Service2", "XML", ""), "http://127.0.0.1:8080/widget/aplus/");
  EXPECT_EQ(ini.ReadString("Service2", "Seek", ""), AcuCityFindPath);

  EXPECT_FALSE(WriteServiceSection(nullptr, 0));
  EXPECT_FALSE(EnsureServiceSection(nullptr));
}

// A filter over lines "L0".."L<n-1>" whose handler records what it saw.
struct TFilterCase {
  base::TStringList source;
  TCustomParse filter;
  std::vector<int> seen;

  explicit TFilterCase(int lines) {
    for (int i = 0; i < lines; ++i) source.Add("L" + std::to_string(i));
  }
};

TEST(AcuLineFilter, WalksEveryLineButTheLast) {
  for (int lines : {0, 1, 2, 5}) {
    TFilterCase c(lines);
    c.filter.OnLine = [&](int index, std::string& line, bool& accept) {
      c.seen.push_back(index);
      line += "!";
      accept = index % 2 == 0;
    };
    c.filter.SetSource(&c.source);
    const int handed = lines > 0 ? lines - 1 : 0;
    EXPECT_EQ(static_cast<int>(c.seen.size()), handed) << lines;
    EXPECT_EQ(c.filter.Found, handed > 0) << lines;
    // Accepted lines as the handler left them, in source order.
    if (lines == 5) {
      EXPECT_EQ(c.filter.Lines().CommaText(), "L0!,L2!");
    }
  }
}

TEST(AcuLineFilter, StopEndsTheWalkAfterTheCurrentLineAndStaysSet) {
  TFilterCase c(6);
  c.filter.OnLine = [&](int index, std::string&, bool& accept) {
    c.seen.push_back(index);
    accept = true;
    if (index == 2) c.filter.SetStop(true);
  };
  c.filter.SetSource(&c.source);
  EXPECT_EQ(c.seen, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(c.filter.Lines().Count(), 3);

  // A second walk empties Lines, keeps Stop and so ends after its first line.
  c.seen.clear();
  c.filter.SetSource(nullptr);  // walks the source set before
  EXPECT_EQ(c.seen, (std::vector<int>{0}));
  EXPECT_EQ(c.filter.Lines().Count(), 1);
  EXPECT_EQ(c.filter.GetSource(), &c.source);
}

TEST(AcuLineFilter, WithoutAHandlerOrASourceNothingIsAccepted) {
  TFilterCase c(4);
  c.filter.SetSource(&c.source);
  EXPECT_FALSE(c.filter.Found);
  EXPECT_EQ(c.filter.Lines().Count(), 0);

  TCustomParse empty;
  empty.OnLine = [](int, std::string&, bool& accept) { accept = true; };
  empty.SetSource(nullptr);
  EXPECT_FALSE(empty.Found);
  EXPECT_EQ(TAbstractParse("alerts").Name, "ALERTS");
}

}  // namespace
}  // namespace acu
