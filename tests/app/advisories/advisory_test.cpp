#include "app/advisories/advisory.h"

#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/files.h"
#include "base/numbers.h"
#include "base/xml_document.h"
#include "providers/nws/cap_alert.h"
#include "providers/nws/nws_alerts.h"
#include "tests/support/test_paths.h"

namespace app {
namespace {

TEST(Advisory, TheFirstMatchingWordGivesTheLevel) {
  const struct {
    const char* text;
    int level;
  } cases[] = {{"Severe Thunderstorm Watch", 3},
               {"Special Weather Statement", 2},
               {"Flood Advisory", 4},
               {"Tornado Warning", 5},
               {"Air Quality Alert", 0},
               {"", 0},
               // "STATEMENT" is tried before "WARN": a statement about a warning stays a statement.
               {"Statement on the Tornado Warning", 2},
               {"Child Abduction Message", 4},
               {"tornado warning in lower case", 5}};
  for (const auto& c : cases) EXPECT_EQ(ClassifyAlert(c.text), c.level) << c.text;
}

TEST(Advisory, EveryChangeOfLevelIsPushed) {
  // An advisory that ends is news to the clients too.
  EXPECT_TRUE(PushesLevelChange(4, 0));
  EXPECT_TRUE(PushesLevelChange(0, 5));
  EXPECT_TRUE(PushesLevelChange(3, 4));
  EXPECT_FALSE(PushesLevelChange(5, 5));
}

TEST(Advisory, HeadlineCaptions) {
  EXPECT_EQ(HeadlineCaption(""), "INFORMATION");
  const std::string h53(53, 'A'), h60(60, 'B'), h52(52, 'C');
  EXPECT_EQ(HeadlineCaption(h52), h52);
  EXPECT_EQ(HeadlineCaption(h53), h53 + "...");
  EXPECT_EQ(HeadlineCaption(h60), std::string(56, 'B') + "...");
  // Characters, not bytes: a cut never splits one.
  std::string accented;
  for (int i = 0; i < 60; ++i) accented += "\xC3\x89";
  std::string expected;
  for (int i = 0; i < 56; ++i) expected += "\xC3\x89";
  EXPECT_EQ(HeadlineCaption(accented), expected + "...");
}

TEST(Advisory, LinksAndTheirPolicy) {
  EXPECT_EQ(AlertLinkCaption(""), "No Advisory Link");
  EXPECT_EQ(AlertLinkCaption("  http://x.test/a"), "http://x.test/a");
  EXPECT_EQ(AlertLinkCaption("See: https://x.test"), "https://x.test");
  EXPECT_EQ(AlertLinkCaption("none"), "none");
  const struct {
    const char* link;
    bool opens;
  } cases[] = {{"http://alerts.test/cap?x=1", true}, {"HTTPS://alerts.test/", true}, {"xhttp.exe", false},
               {"\\\\host\\share\\http.exe", false}, {"file:///c:/http.exe", false}, {"", false},
               {"No Advisory Link", false},          {"C:\\http\\run.exe", false}};
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.link), c.opens) << c.link;
}

TEST(Advisory, DatesAndTheSentCaption) {
  base::TFormatSettingsScope formats;
  EXPECT_EQ(AdvisoryDateText(0), "0");
  EXPECT_EQ(AdvisoryDateText(base::EncodeDateTime(2012, 6, 22, 23, 45, 0, 0)), "6/22/2012 11:45:00 PM");
  EXPECT_EQ(AdvisorySentCaption("Advisories", base::EncodeDateTime(2012, 6, 22, 7, 34, 0, 0)),
            "Advisories: June 22, 7:34 AM ");
  // No time received: not available, never 30 December 1899.
  EXPECT_EQ(AdvisorySentCaption("Advisories", 0), "Advisories: N/A");
}

TEST(Advisory, TheProviderIsAskedOnlyForAMissingOrStaleList) {
  const base::TDateTime now = base::EncodeDateTime(2026, 1, 2, 12, 0, 0, 0);
  EXPECT_TRUE(AlertsDue(false, 0, now));
  EXPECT_FALSE(AlertsDue(true, base::IncMinute(now, -1), now));
  EXPECT_FALSE(AlertsDue(true, base::IncMinute(now, -2), now));
  EXPECT_TRUE(AlertsDue(true, base::IncSecond(now, -121), now));
}

// The list's age is measured between instants: the provider stamps its load with the clock seam,
// and the form asks with the same seam. Neither the fall-back change of daylight-saving time nor a
// clock set back an hour may hold the next fetch back for an hour.
TEST(Advisory, AListAgesByTheInstantAcrossADaylightSavingChangeAndAClockSetBack) {
  std::unique_ptr<base::TXMLDocument> doc = std::make_unique<base::TXMLDocument>();
  std::string xml;
  ASSERT_TRUE(base::ReadFileBytes(testsupport::TestDataPath("nws/nws-cap11-AK-RedFlagWarning-2012.xml"), xml));
  doc->SetXml(xml);
  doc->SetActive(true);
  // US Central: daylight time (-300) until 07:00 UTC on 1 November 2026, standard time (-360)
  // after, when the local clock goes from 01:59 back to 01:00.
  const base::TDateTime fallBack = base::EncodeDateTime(2026, 11, 1, 7, 0, 0, 0);
  base::FixedClock clock(base::IncMinute(fallBack, -2), -300);
  clock.SetSwitch(fallBack, -360);
  base::ScopedClock scoped(clock);
  nws::TNWSAlerts alerts(nullptr, "http://alerts.test");
  alerts.SetAlert(nws::GetAlert(*doc));
  ASSERT_GT(alerts.Count(), 0);
  const base::TDateTime loaded = alerts.LoadTime;
  const struct {
    const char* what;
    base::TDateTime nowUtc;
    bool due;
  } cases[] = {
      {"a minute on", base::IncMinute(fallBack, -1), false},
      {"a minute on, across the change", base::IncMinute(fallBack, 0), false},
      {"three minutes on, an hour back in local time", base::IncMinute(fallBack, 1), true},
      {"the clock set back an hour", base::IncMinute(fallBack, -62), true},
      {"the clock set back a minute", base::IncMinute(fallBack, -3), true},
  };
  for (const auto& c : cases) {
    clock.SetNowUtc(c.nowUtc);
    EXPECT_EQ(AlertsDue(true, loaded, base::NowUtc()), c.due) << c.what;
  }
}

TEST(Advisory, TheSoundFollowsNewsAndAlSoundAny) {
  const struct {
    bool sound, any, isNew, plays;
  } cases[] = {{true, false, true, true}, {true, false, false, false}, {true, true, false, true},
               {true, true, true, false}, {false, false, true, false}, {false, true, false, false}};
  for (const auto& c : cases)
    EXPECT_EQ(PlaysAlertSound(c.sound, c.any, c.isNew), c.plays) << c.sound << c.any << c.isNew;
}

class NotifiedAlerts : public ::testing::Test {
protected:
  base::TFormatSettingsScope formats;
  const base::TDateTime now = base::EncodeDateTime(2026, 3, 10, 9, 30, 0, 0);
  const TAdvisoryEntry warning{"Tornado Warning", base::EncodeDateTime(2026, 3, 10, 11, 0, 0, 0), "MOC077"};
  const TAdvisoryEntry watch{"Flood Watch", base::EncodeDateTime(2026, 3, 11, 6, 0, 0, 0), "MOC077"};
  TNotifiedAlerts keys;
};

TEST_F(NotifiedAlerts, NewThenRepeatedThenNewAgainForAnotherAdvisoryOrPlace) {
  EXPECT_FALSE(keys.HasNew({}, "Springfield"));
  EXPECT_TRUE(keys.HasNew({warning}, "Springfield"));
  keys.Record({warning}, "Springfield", now);
  ASSERT_EQ(keys.Keys().size(), 1u);
  EXPECT_EQ(keys.Keys()[0], "Tornado Warning,3/10/2026 11:00:00 AM-:-MOC077 Springfield");
  EXPECT_FALSE(keys.HasNew({warning}, "Springfield"));
  keys.Record({warning}, "Springfield", now);
  EXPECT_EQ(keys.Keys().size(), 1u);
  EXPECT_TRUE(keys.HasNew({warning, watch}, "Springfield"));
  EXPECT_TRUE(keys.HasNew({warning}, "Branson"));
}

TEST_F(NotifiedAlerts, KeysGoADayAfterTheirExpiry) {
  keys.Record({warning, watch}, "Springfield", now);
  keys.Prune(base::IncHour(warning.Expires, 23));
  EXPECT_EQ(keys.Keys().size(), 2u);
  keys.Prune(base::IncHour(warning.Expires, 25));
  ASSERT_EQ(keys.Keys().size(), 1u);
  EXPECT_EQ(keys.Keys()[0].rfind("Flood Watch,", 0), 0u);
  // An expiry in the future is kept.
  keys.Prune(now);
  EXPECT_EQ(keys.Keys().size(), 1u);
}

TEST_F(NotifiedAlerts, AnAdvisoryWithoutExpiryIsToldOnceAndKeptADayFromWhenItWasFirstSeen) {
  const TAdvisoryEntry open{"Air Quality Alert", 0, "MOC077"};
  EXPECT_TRUE(keys.HasNew({open}, "Springfield"));
  keys.Record({open}, "Springfield", now);
  ASSERT_EQ(keys.Keys().size(), 1u);
  EXPECT_EQ(keys.Keys()[0], "Air Quality Alert,3/10/2026 9:30:00 AM-:-MOC077 Springfield");
  // Refresh after refresh (two minutes apart): known, and recorded once.
  for (int refresh = 1; refresh <= 10; ++refresh) {
    const base::TDateTime at = base::IncMinute(now, 2 * refresh);
    keys.Prune(at);
    keys.Record({open}, "Springfield", at);
    EXPECT_FALSE(keys.HasNew({open}, "Springfield")) << refresh;
  }
  EXPECT_EQ(keys.Keys().size(), 1u);
  // Another place, or another advisory without expiry, is news; one with an expiry is its own.
  EXPECT_TRUE(keys.HasNew({open}, "Branson"));
  EXPECT_TRUE(keys.HasNew({{"Air Quality Alert", 0, "MOC078"}}, "Springfield"));
  EXPECT_TRUE(keys.HasNew({{"Air Quality Alert", warning.Expires, "MOC077"}}, "Springfield"));
  // A day after it was first seen the key goes; while it is still shown, the next refresh records
  // it again before anything is compared, so it is still no news.
  keys.Prune(base::IncHour(now, 25));
  EXPECT_TRUE(keys.Keys().empty());
  keys.Record({open}, "Springfield", base::IncHour(now, 25));
  EXPECT_FALSE(keys.HasNew({open}, "Springfield"));
}

TEST_F(NotifiedAlerts, ACommaInTheEventNameStillGivesTheDateAndUnreadableKeysGo) {
  const TAdvisoryEntry odd{"Watch, Flood", warning.Expires, "X"};
  keys.Record({odd}, "Here", now);
  keys.Prune(now);
  EXPECT_EQ(keys.Keys().size(), 1u);
  keys.Prune(base::IncHour(warning.Expires, 25));
  EXPECT_TRUE(keys.Keys().empty());
  // A key whose date cannot be read is forgotten instead of stopping the refresh.
  const TAdvisoryEntry broken{"No date", warning.Expires, "X"};
  keys.Record({broken}, "-:-", now);
  base::FormatSettings().ShortDateFormat = "yyyy-mm-dd";
  keys.Prune(now);
  EXPECT_TRUE(keys.Keys().empty());
}

}  // namespace
}  // namespace app
