// The CAP 1.1 alert binding on real alerts: the guarded lists, and the date rule read and written
// through an injected clock and zone.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "providers/nws/cap_alert.h"
#include "tests/support/test_paths.h"

using namespace nws;
using base::EncodeDateTime;

namespace {

// 20 March 2012, 12:00 UTC, on a machine five hours behind UTC.
const base::TDateTime kNowUtc = EncodeDateTime(2012, 3, 20, 12, 0, 0, 0);

// The parsed tree lives in the caller's doc, so the caller keeps doc alive while it uses the
// alert.
ICAPAlert Load(base::TXMLDocument& doc, const std::string& file) {
  doc.LoadFromFile(testsupport::TestDataPath("nws/" + file));
  return GetAlert(doc);
}

// Wraps the body in an alert root in the CAP namespace, which GetAlert requires (see the last
// test).
ICAPAlert FromText(base::TXMLDocument& doc, const std::string& body) {
  doc.SetXml(std::string("<alert xmlns=\"") + kCapNamespace + "\">" + body + "</alert>");
  return GetAlert(doc);
}

void ExpectTime(base::TDateTime actual, base::TDateTime expected, const std::string& what) {
  // Allows half a second either way, expressed in days because TDateTime counts days, and prints
  // the actual time on failure.
  EXPECT_NEAR(actual, expected, 0.5 / base::kSecondsPerDay)
      << what << ": " << base::FormatDateTime("yyyy-mm-dd hh:nn:ss", actual);
}

}  // namespace

TEST(CapAlert, RealAlertsReadWhatTheFileSays) {
  // The clock gives 12:00 UTC with a fixed offset of -300 minutes, and it has no switch, so summer
  // dates also convert at UTC-5.
  base::FixedClock clock(kNowUtc, -300);
  base::ScopedClock use(clock);
  struct Case {
    const char* file;
    const char* event;
    const char* severity;
    const char* areaDesc;
    int geocodes;
    const char* geocode0;
    const char* polygon;
    base::TDateTime sent, effective, expires;  // local times on the UTC-5 machine
    int hourOffset;
  } cases[] = {
      {"nws-cap11-AK-RedFlagWarning-2012.xml", "Red Flag Warning", "Severe", "Yukon Flats and Surrounding Uplands", 3,
       "002090", "", EncodeDateTime(2012, 6, 22, 10, 34, 0, 0), EncodeDateTime(2012, 6, 22, 10, 34, 0, 0),
       EncodeDateTime(2012, 6, 23, 2, 45, 0, 0), -8},
      {"nws-cap11-AK-SpecialWeatherStatement-2012.xml", "Special Weather Statement", "Minor",
       "Anchorage; Copper River Basin; Matanuska Valley; S", 12, "002020", "",
       EncodeDateTime(2012, 6, 21, 15, 10, 0, 0), EncodeDateTime(2012, 6, 21, 15, 10, 0, 0),
       EncodeDateTime(2012, 6, 23, 19, 0, 0, 0), -8},
      {"nws-cap11-IL-SevereThunderstormWarning-2012.xml", "Severe Thunderstorm Warning", "Severe", "Calhoun", 2,
       "017013",
       "39.12,-90.69 39.10,-90.60 39.07,-90.58 39.05,-90.59 39.02,-90.57 38.90,-90.63 "
       "38.94,-90.67 38.93,-90.70 38.99,-90.83 39.13,-90.74 39.12,-90.69",
       EncodeDateTime(2012, 3, 15, 22, 8, 0, 0), EncodeDateTime(2012, 3, 15, 22, 8, 0, 0),
       EncodeDateTime(2012, 3, 15, 22, 30, 0, 0), -5},
      {"nws-cap11-NM-WindAdvisory-2014.xml", "Wind Advisory", "Minor",
       "Chaves County Plains; Chuska Mountains; Curry Coun", 55, "035001", "", EncodeDateTime(2014, 5, 10, 23, 0, 0, 0),
       EncodeDateTime(2014, 5, 10, 23, 0, 0, 0), EncodeDateTime(2014, 5, 11, 20, 0, 0, 0), -6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    base::TXMLDocument doc;
    ICAPAlert alert = Load(doc, c.file);
    EXPECT_EQ(alert->identifier().substr(0, 16), "NOAA-NWS-ALERTS-");
    EXPECT_EQ(alert->sender(), "w-nws.webmaster@noaa.gov");
    EXPECT_EQ(alert->status(), "Actual");
    EXPECT_EQ(alert->msgType(), "Alert");
    EXPECT_EQ(alert->scope(), "Public");
    // The zone hour is 0 until sent() has been read; the read stores the zone of the sent text, so
    // the order of these checks matters.
    EXPECT_EQ(alert->hourOffset(), 0);
    ExpectTime(alert->sent(), c.sent, "sent");
    EXPECT_EQ(alert->hourOffset(), c.hourOffset);
    // ASSERT stops the case here, so the Items(0) below cannot be null.
    ASSERT_EQ(alert->info()->Count(), 1);
    ICAPInfo info = alert->info()->Items(0);
    EXPECT_EQ(info->category(), "Met");
    EXPECT_EQ(info->event(), c.event);
    EXPECT_EQ(info->severity(), c.severity);
    EXPECT_EQ(info->parameter()->Count(), 4);
    EXPECT_EQ(info->eventCode()->Items(0)->valueName(), "SAME");
    ExpectTime(info->effective(), c.effective, "effective");
    ExpectTime(info->expires(), c.expires, "expires");
    EXPECT_NE(info->headline().find(c.event), std::string::npos);
    EXPECT_FALSE(info->description().empty());
    ICAPArea area = info->area()->Items(0);
    // Only the first 50 characters are compared, which is why long descriptions in the table end
    // in the middle of a word.
    EXPECT_EQ(area->areaDesc().substr(0, 50), c.areaDesc);
    EXPECT_EQ(area->geocode()->Count(), c.geocodes);
    EXPECT_EQ(area->geocode()->Items(0)->value(), c.geocode0);
    // An alert with no polygon reads an empty string at index 0, like the guarded string lists
    // below.
    EXPECT_EQ(area->polygon()->Items(0), c.polygon);
  }
}

TEST(CapAlert, GuardedListsReturnNothingPastTheEnd) {
  base::TXMLDocument doc;
  ICAPAlert alert = Load(doc, "nws-cap11-AK-RedFlagWarning-2012.xml");
  // An index past the end gives nullptr for element lists and an empty string for string lists; a
  // negative index throws EListError instead.
  EXPECT_EQ(alert->info()->Items(1), nullptr);
  ICAPInfo info = alert->info()->Items(0);
  EXPECT_EQ(info->parameter()->Items(4), nullptr);
  EXPECT_EQ(info->resource()->Items(0), nullptr);
  EXPECT_EQ(info->area()->Items(1), nullptr);
  EXPECT_EQ(info->area()->Items(0)->geocode()->Items(3), nullptr);
  EXPECT_EQ(info->area()->Items(0)->circle()->Items(0), "");
  EXPECT_THROW(alert->info()->Items(-1), base::EListError);
  EXPECT_THROW(info->area()->Items(0)->polygon()->Items(-1), base::EListError);

  base::TXMLDocument bare;
  // A document with no info element has an empty list, so index 0 already gives nullptr.
  EXPECT_EQ(FromText(bare, "<identifier>x</identifier>")->info()->Items(0), nullptr);
}

// A text with a zone converts through UTC to local time: 14:00-08:00 is 22:00 UTC, or 17:00 at
// UTC-5. An empty text or one with a blank in place of T reads 0; any other text that is not a
// date reads the clock's current time.
TEST(CapAlert, DateTexts) {
  base::FixedClock clock(kNowUtc, -300);
  base::ScopedClock use(clock);
  const base::TDateTime now = base::Now();
  struct Case {
    const char* text;
    base::TDateTime local;
  } cases[] = {
      {"2012-03-15T14:00:00-05:00", EncodeDateTime(2012, 3, 15, 14, 0, 0, 0)},
      {"2012-03-15T14:00:00-5:00", EncodeDateTime(2012, 3, 15, 14, 0, 0, 0)},  // padded
      {"2012-03-15T14:00:00-08:00", EncodeDateTime(2012, 3, 15, 17, 0, 0, 0)},
      {"2012-03-15T19:00:00Z", EncodeDateTime(2012, 3, 15, 14, 0, 0, 0)},
      {"2012-03-15T19:00:00", EncodeDateTime(2012, 3, 15, 14, 0, 0, 0)},  // no zone: UTC
      {"2012-03-15T19:00:00.500+00:00", EncodeDateTime(2012, 3, 15, 14, 0, 0, 500)},
      {"", 0},
      {"2012-03-15 14:00:00", 0},
      {"tomorrow", now},
      {"2012-03-15", now},
      {"2012-02-30T10:00:00Z", now},
  };
  for (const Case& c : cases) {
    base::TXMLDocument doc;
    ICAPAlert alert = FromText(doc, std::string("<info><effective>") + c.text + "</effective></info>");
    ExpectTime(alert->info()->Items(0)->effective(), c.local, c.text);
  }
  // A date that holds more than text reads like any text that is no date.
  base::TXMLDocument doc;
  // Content made of an element plus text counts as no date, so the read gives the current time.
  ICAPAlert alert = FromText(doc, "<info><expires>x<b/></expires></info>");
  ExpectTime(alert->info()->Items(0)->expires(), now, "element content");
}

TEST(CapAlert, DatesOutsideYearsOneTo9999AndImpossibleZonesAreNoDates) {
  base::FixedClock clock(kNowUtc, -300);
  base::ScopedClock use(clock);
  const base::TDateTime now = base::Now();
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"9999-12-31T23:59:59-14:00", false},  // year 10000 in UTC
      {"0001-01-01T00:00:00+14:00", false},  // year 0 in UTC
      {"2012-03-15T14:00:00+99:99", false},
      {"2012-03-15T14:00:00-15:00", false},
      {"2012-03-15T14:00:00+14:00", true},
      {"2012-03-15T14:00:00-12:00", true},
      {"9999-12-30T12:00:00Z", true},
      {"tomorrow", false},
      {"", true},  // no date at all is 0, not a fault
  };
  for (const auto& c : cases) {
    // The flag starts opposite to the expected answer, so the test fails unless CapDateFromText
    // writes it.
    bool valid = !c.valid;
    const base::TDateTime value = CapDateFromText(c.text, nullptr, &valid);
    EXPECT_EQ(valid, c.valid) << c.text;
    if (!c.valid) {
      EXPECT_DOUBLE_EQ(value, now) << c.text;
    }
    // The empty text is skipped here because its value is 0, not a date in range.
    if (*c.text) {
      EXPECT_GE(base::YearOf(value), 1) << c.text;
      EXPECT_LE(base::YearOf(value), 9999) << c.text;
    }
    base::TXMLDocument doc;
    ICAPAlert alert = FromText(doc, std::string("<info><expires>") + c.text + "</expires></info>");
    // The binding's validity flag must agree with the direct parse of the same text.
    EXPECT_EQ(alert->info()->Items(0)->expiresValid(), c.valid) << c.text;
  }
}

TEST(CapAlert, SentIsTrimmedAndKeepsItsZoneHour) {
  base::FixedClock clock(kNowUtc, -300);
  base::ScopedClock use(clock);
  base::TXMLDocument doc;
  // The blanks around the text are trimmed, and the one-digit zone "-5:00" still gives hour offset
  // -5.
  ICAPAlert alert = FromText(doc, "<sent> 2012-03-15T22:08:00-5:00\n</sent>");
  ExpectTime(alert->sent(), EncodeDateTime(2012, 3, 15, 22, 8, 0, 0), "leading blank");
  EXPECT_EQ(alert->hourOffset(), -5);
  // An inner blank reads 0 and keeps the stored offset.
  base::TXMLDocument other;
  ICAPAlert second = FromText(other, "<sent>2012-03-15T09:00:00+02:00</sent>");
  (void)second->sent();
  EXPECT_EQ(second->hourOffset(), 2);
  second->ChildNodes().Nodes("sent")->SetText("2012-03-15 09:00:00-05:00");
  // A failed read returns 0 and leaves the earlier offset unchanged.
  EXPECT_EQ(second->sent(), 0);
  EXPECT_EQ(second->hourOffset(), 2);
}

TEST(CapAlert, WrittenDatesAreUtcAndReadBackUnchanged) {
  base::FixedClock clock(kNowUtc, -300);
  base::ScopedClock use(clock);
  base::TXMLDocument doc;
  ICAPAlert alert = Load(doc, "nws-cap11-IL-SevereThunderstormWarning-2012.xml");
  ICAPInfo source = alert->info()->Items(0);
  // The alert loading copies an information block into the merged alert through the accessors.
  ICAPInfo copy = alert->info()->Add();
  copy->set_effective(source->effective());
  copy->set_expires(source->expires());
  copy->set_event(source->event());
  copy->area()->Add()->set_areaDesc("Calhoun");
  // Writes go out in UTC with milliseconds and Z: 22:08 local at UTC-5 becomes 03:08 on the next
  // day.
  EXPECT_EQ(copy->ChildNodes().FindNode("effective")->Text(), "2012-03-16T03:08:00.000Z");
  EXPECT_EQ(copy->effective(), source->effective());
  EXPECT_EQ(copy->expires(), source->expires());
  // Add appends, so the copy is the second block, after the source.
  EXPECT_EQ(alert->info()->Count(), 2);
  EXPECT_EQ(alert->info()->Items(1)->area()->Items(0)->areaDesc(), "Calhoun");
}

TEST(CapAlert, LocalTimeUsesTheOffsetInForceAtTheInstant) {
  // Winter now (UTC-5); daylight time (UTC-4) from 11 March 2012 07:00 UTC on.
  base::FixedClock clock(EncodeDateTime(2012, 1, 10, 12, 0, 0, 0), -300);
  // From this instant on the clock reports UTC-4, so each time converts with the offset in force
  // at its own instant.
  clock.SetSwitch(EncodeDateTime(2012, 3, 11, 7, 0, 0, 0), -240);
  base::ScopedClock use(clock);
  base::TXMLDocument doc;
  ICAPAlert alert = FromText(doc,
                             "<info><effective>2012-06-22T07:34:00-08:00</effective>"
                             "<expires>2012-01-22T07:34:00-08:00</expires></info>");
  ICAPInfo info = alert->info()->Items(0);
  // 07:34-08:00 is 15:34 UTC; in June that gives 11:34 at UTC-4, and in January 10:34 at UTC-5.
  ExpectTime(info->effective(), EncodeDateTime(2012, 6, 22, 11, 34, 0, 0), "summer");
  ExpectTime(info->expires(), EncodeDateTime(2012, 1, 22, 10, 34, 0, 0), "winter");
  info->set_effective(EncodeDateTime(2012, 6, 22, 11, 34, 0, 0));
  // Writing converts back with the summer offset, so 11:34 local is stored as 15:34Z.
  EXPECT_EQ(info->ChildNodes().FindNode("effective")->Text(), "2012-06-22T15:34:00.000Z");
}

TEST(CapAlert, OtherRootsAndNamespacesAreNotSupported) {
  // The cases are a root with no namespace, the CAP 1.2 namespace and a different root element;
  // each fails the cast in GetAlert.
  const char* texts[] = {"<alert><identifier>x</identifier></alert>",
                         "<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.2\"/>",
                         "<feed xmlns=\"http://www.w3.org/2005/Atom\"/>"};
  for (const char* text : texts) {
    base::TXMLDocument doc(text);
    EXPECT_THROW(GetAlert(doc), base::EIntfCastError) << text;
  }
}
