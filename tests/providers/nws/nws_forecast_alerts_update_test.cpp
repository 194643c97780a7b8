// The forecast and alert updates through a transport that answers from the sample documents:
// what the handlers of the update events read, and what bad or missing answers do.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/files.h"
#include "base/ini_file.h"
#include "base/strings.h"
#include "providers/nws/nws_alerts.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace nws {
namespace {

using service::TCustomWxService;

std::string Sample(const std::string& name) {
  return testsupport::ReadFileBytes(testsupport::TestDataPath("nws/" + name));
}

// The Springfield place, with or without its coordinates, and the Alaska alerts.
TServiceSettings Springfield(bool coordinates) {
  TServiceSettings settings{{"httpBase", "http://wx.test"},
                            {"ForecastHost", "http://forecast.test"},
                            {"AlertsHost", "http://alerts.test"},
                            {"Location", "KSGF"}};
  if (coordinates) settings.insert(settings.end(), {{"Latitude", "37.20"}, {"Longitude", "-93.29"}});
  settings.push_back({"StateCode", "AK"});
  return settings;
}

struct Fixture : TNWxFixture<> {
  // Midday in US Central daylight time, the zone of the Springfield documents.
  base::FixedClock clock{base::EncodeDateTime(2013, 8, 12, 17, 0, 0, 0), -300};
  base::ScopedClock scoped{clock};

  explicit Fixture(int periods = 24, bool coordinates = true) : TNWxFixture(Springfield(coordinates)) {
    ini.WriteInteger("Wx", "Periods", periods);
    UseTransport();
  }

  void AnswerForecast(const std::string& byDay, const std::string& worded) {
    net->answers[wx->GetForecastURL()] = byDay;
    net->answers[wx->GetWordedForecastURL()] = worded;
  }
};

// What the forecast handler saw.
struct ForecastSeen {
  int events = 0;
  int count = 0;
  std::string time, first, firstDetail;
  int firstHigh = 0;
};

void Watch(Fixture& f, ForecastSeen& seen) {
  f.wx->OnForecastUpdate = [&f, &seen](base::TObject*) {
    ++seen.events;
    const service::TForecasts& list = *f.wx->Forecasts();
    seen.count = list.Count();
    seen.time = f.wx->GetForecastTime();
    if (list.Count() > 0) {
      seen.first = list.Items(0)->DisplayName();
      seen.firstDetail = list.Items(0)->Detail;
      seen.firstHigh = list.Items(0)->High.value_or(-1);
    }
  };
}

TEST(NWxUpdateForecast, TheHandlerReadsTheDaysWithTheirWordedTexts) {
  Fixture f;
  ForecastSeen seen;
  Watch(f, seen);
  const std::string worded = Sample("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  f.AnswerForecast(Sample("nws-dwml-byday-24hourly-springfield-mo-2013.xml"), worded);
  f.wx->UpdateForecast();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(seen.count, 7);
  EXPECT_EQ(seen.time, "2013-08-12T03:47:26Z");
  EXPECT_EQ(seen.first, "Tonight");
  EXPECT_EQ(seen.firstHigh, 86);
  EXPECT_EQ(seen.firstDetail.rfind("Tonight: Mostly cloudy, with a low around 34.", 0), 0u);
  // The requests: the by-day forecast, then the worded one; the files are gone.
  ASSERT_EQ(f.net->requests.size(), 2u);
  EXPECT_NE(f.net->requests[0].url.find(
                "/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php?lat=37.20&lon=-93.29&format=24+hourly"),
            std::string::npos);
  EXPECT_EQ(f.net->requests[1].url, "http://forecast.test/MapClick.php?lat=37.20&lon=-93.29&unit=0&FcstType=dwml");
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/NWSForecast.xml")));
  // After the event the documents are gone; the creation time stays.
  EXPECT_EQ(f.wx->GetForecastTime(), "2013-08-12T03:47:26Z");
  EXPECT_EQ(f.wx->Forecasts()->Count(), 7);
}

TEST(NWxUpdateForecast, WithoutAWordedForecastTheDaysKeepTheirOwnTexts) {
  const char* worded[] = {
      nullptr,                                         // not found
      "<?xml version=\"1.0\"?><rss><channel/></rss>",  // another document
      "<dwml><head/><data/></dwml>",                   // a forecast without parameters
  };
  for (const char* w : worded) {
    Fixture f;
    ForecastSeen seen;
    Watch(f, seen);
    testsupport::TMsgRecorder boxes;
    f.net->answers[f.wx->GetForecastURL()] = Sample("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
    if (w) f.net->answers[f.wx->GetWordedForecastURL()] = w;
    f.wx->UpdateForecast();
    ASSERT_EQ(seen.events, 1) << (w ? w : "404");
    EXPECT_EQ(seen.first, "Today");
    EXPECT_EQ(seen.firstDetail, "");
    EXPECT_TRUE(boxes.Shown.empty());
  }
}

TEST(NWxUpdateForecast, WordedValuesThatAreNeverShownCannotCostTheTexts) {
  Fixture f;
  ForecastSeen seen;
  Watch(f, seen);
  std::string worded = Sample("nws-mapclick-dwml-worded-ann-arbor-2025.xml");
  worded = base::ReplaceAll(worded, "<value>34</value>", "<value>34.5</value>");
  f.AnswerForecast(Sample("nws-dwml-byday-24hourly-springfield-mo-2013.xml"), worded);
  f.wx->UpdateForecast();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(seen.firstDetail.rfind("Tonight: Mostly cloudy", 0), 0u);
}

TEST(NWxUpdateForecast, TwelveHourEveningForecastInMetricUnits) {
  Fixture f(12);
  f.wx->SetScale(1);
  ForecastSeen seen;
  Watch(f, seen);
  f.AnswerForecast(Sample("handmade-dwml-byday-12hourly-night-first.xml"),
                   Sample("nws-mapclick-dwml-worded-ann-arbor-2025.xml"));
  f.wx->UpdateForecast();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(seen.count, 13);
  EXPECT_EQ(seen.first, "Tonight");
  EXPECT_NE(f.net->requests[0].url.find("&format=12+hourly"), std::string::npos);
  EXPECT_NE(f.net->requests[0].url.find("&unit=1"), std::string::npos);
  EXPECT_EQ(f.wx->Forecasts()->Items(0)->Low, 21);   // 69 F
  EXPECT_EQ(f.wx->Forecasts()->Items(1)->High, 27);  // 81 F
  EXPECT_EQ(f.wx->ConvertTemperature(122), 50);
}

TEST(NWxUpdateForecast, AnAnswerThatIsNoForecastSaysTheServerIsOffline) {
  Fixture f;
  ForecastSeen seen;
  Watch(f, seen);
  testsupport::TMsgRecorder boxes;
  f.AnswerForecast("<?xml version=\"1.0\"?><error><message>busy</message></error>", "");
  f.wx->UpdateForecast();
  EXPECT_EQ(seen.events, 0);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "Weather Server offline, please try later.");
  EXPECT_EQ(boxes.Shown[0].Caption, "Update Forecast");
  EXPECT_EQ(boxes.Shown[0].Button2, base::MsgButtonHidden);

  // A forecast that cannot be read for another reason is dropped without a word.
  std::string bad = Sample("nws-dwml-byday-24hourly-springfield-mo-2013.xml");
  bad = base::ReplaceAll(bad, "<value>86</value>", "<value>71.5</value>");
  f.AnswerForecast(bad, "");
  f.wx->UpdateForecast();
  EXPECT_EQ(seen.events, 0);
  EXPECT_EQ(boxes.Shown.size(), 1u);
  // A failed download neither.
  f.net->answers.clear();
  f.wx->UpdateForecast();
  EXPECT_EQ(seen.events, 0);
  EXPECT_EQ(boxes.Shown.size(), 1u);
}

TEST(NWxUpdateForecast, NoCoordinatesNoRequest) {
  Fixture f(24, false);
  ForecastSeen seen;
  Watch(f, seen);
  f.wx->UpdateForecast();
  EXPECT_EQ(f.locationRequired, 1);
  EXPECT_EQ(seen.events, 0);
  EXPECT_TRUE(f.net->requests.empty());
}

// --- alerts ---

const char* const kIndexUrl = "http://alerts.test/cap/ak.php?x=AK";

// The Alaska index with its two alerts, answered under the links of the index.
void AnswerAlaska(Fixture& f) {
  f.net->answers[kIndexUrl] = Sample("nws-alerts-atom-index-AK-2012.xml");
  f.net->rule = [](const std::string& url) -> std::optional<std::string> {
    if (url.find("RedFlagWarning") != std::string::npos) return Sample("nws-cap11-AK-RedFlagWarning-2012.xml");
    if (url.find("SpecialWeatherStatement") != std::string::npos)
      return Sample("nws-cap11-AK-SpecialWeatherStatement-2012.xml");
    return std::nullopt;
  };
}

struct AlertsSeen {
  int events = 0;
  int count = -1;  // -1: no alert list
  std::vector<std::string> names;
};

void Watch(Fixture& f, AlertsSeen& seen) {
  f.wx->OnAlertsUpdate = [&f, &seen](base::TObject*) {
    ++seen.events;
    seen.names.clear();
    seen.count = f.wx->Alerts() ? f.wx->Alerts()->Count() : -1;
    for (int i = 0; f.wx->Alerts() && i < f.wx->Alerts()->Count(); ++i)
      seen.names.push_back(f.wx->Alerts()->Items(i)->GetEvent());
  };
}

TEST(NWxUpdateAlerts, TheStatesAlertsBecomeOneList) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  AnswerAlaska(f);
  f.wx->UpdateAlerts();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Red Flag Warning", "Special Weather Statement"}));
  EXPECT_EQ(f.net->requests.size(), 3u);
  auto* alerts = dynamic_cast<TNWSAlerts*>(f.wx->Alerts());
  ASSERT_NE(alerts, nullptr);
  EXPECT_EQ(alerts->Items(0)->GetWeb(),
            "http://alerts.test/cap/wwacapget.php?x=AK124CB2893EB8.RedFlagWarning.124CB2974CC4AK.AFGRFWAFG."
            "0393624c451d3a4acbae46d523e5d5e8");
  EXPECT_GT(alerts->LoadTime, 0);
  // The list stays readable after the update.
  EXPECT_EQ(alerts->Items(1)->GetAreaDesc(0),
            "Anchorage; Copper River Basin; Matanuska Valley; Susitna Valley; Western Prince William Sound");
}

TEST(NWxUpdateAlerts, TheCountyIsMatchedInAnyCase) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  AnswerAlaska(f);
  f.wx->SetCountyCode("ANCHORAGE");
  f.wx->UpdateAlerts();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(f.net->Count("wwacapget"), 1);
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Special Weather Statement"}));

  // A county no entry names: nothing is fetched and there is no list.
  f.wx->SetCountyCode("Nome");
  f.wx->UpdateAlerts();
  EXPECT_EQ(seen.events, 2);
  EXPECT_EQ(seen.count, -1);
  EXPECT_EQ(f.net->Count("wwacapget"), 1);
}

TEST(NWxUpdateAlerts, TheNationalIndexMergesEveryAlertOfTheCounty) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  f.wx->SetStateCode("us");
  f.wx->SetCountyCode("lander");
  f.net->answers["http://alerts.test/cap/us.php?x=US"] = Sample("nws-alerts-atom-index-US-2018.xml");
  int served = 0;
  f.net->rule = [&served](const std::string& url) -> std::optional<std::string> {
    if (url.find("wwacapget.php") == std::string::npos) return std::nullopt;
    return Sample(served++ == 0 ? "nws-cap11-IL-SevereThunderstormWarning-2012.xml"
                                : "nws-cap11-NM-WindAdvisory-2014.xml");
  };
  f.wx->UpdateAlerts();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(served, 3);
  // The first document's block keeps its own area (Calhoun), which is not the county; the two
  // merged blocks carry the area of their index entries.
  EXPECT_EQ(seen.names, (std::vector<std::string>{"Wind Advisory", "Wind Advisory"}));
  EXPECT_NE(base::FindText(f.wx->Alerts()->Items(0)->GetAreaDesc(0), "Lander"), std::string::npos);
}

// An index of a thousand entries (a national index without a county, or a hostile answer) costs
// the documents of the first hundred: each is a download while the window waits.
TEST(NWxUpdateAlerts, AnIndexOfAThousandEntriesFetchesAHundredDocuments) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  AnswerAlaska(f);
  std::string index = f.net->answers[kIndexUrl];
  const size_t first = index.find("<entry>"), end = index.rfind("</entry>") + 8;
  ASSERT_NE(first, std::string::npos);
  const std::string entries = index.substr(first, end - first);
  std::string many;
  for (int i = 0; i < 500; ++i) many += entries;
  f.net->answers[kIndexUrl] = index.substr(0, first) + many + index.substr(end);
  f.wx->UpdateAlerts();
  ASSERT_EQ(seen.events, 1);
  EXPECT_EQ(f.net->Count("wwacapget"), 100);
  EXPECT_GT(seen.count, 2);
}

// The Alaska answers with the documents whose address contains Broken answered by Answer
// instead (nullopt: not found).
void AnswerAlaskaBut(Fixture& f, const std::string& broken, std::optional<std::string> answer) {
  AnswerAlaska(f);
  auto good = f.net->rule;
  f.net->rule = [good, broken, answer](const std::string& url) {
    return url.find(broken) != std::string::npos ? answer : good(url);
  };
}

std::string CutShort(const std::string& text) { return text.substr(0, text.size() / 2); }

TEST(NWxUpdateAlerts, AnUpdateCompletesOrKeepsTheLastGoodList) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  const std::vector<std::string> both{"Red Flag Warning", "Special Weather Statement"};
  AnswerAlaska(f);
  f.wx->UpdateAlerts();
  ASSERT_EQ(seen.count, 2);

  // The index is missing, cut short, or not an index: the list stays, with no event.
  const std::optional<std::string> badIndexes[] = {std::nullopt, CutShort(Sample("nws-alerts-atom-index-AK-2012.xml")),
                                                   Sample("nws-cap11-AK-RedFlagWarning-2012.xml")};
  for (const auto& index : badIndexes) {
    AnswerAlaska(f);
    if (index)
      f.net->answers[kIndexUrl] = *index;
    else
      f.net->answers.erase(kIndexUrl);
    f.wx->UpdateAlerts();
    EXPECT_EQ(seen.events, 1);
    ASSERT_NE(f.wx->Alerts(), nullptr);
    ASSERT_EQ(f.wx->Alerts()->Count(), 2);
    EXPECT_EQ(f.wx->Alerts()->Items(1)->GetEvent(), "Special Weather Statement");
  }

  // An alert document that cannot be fetched or is cut short keeps its item from the last good
  // list, first or later: the update completes with both.
  struct Case {
    const char* broken;
    std::optional<std::string> answer;
  } keptItems[] = {
      {"RedFlagWarning", std::nullopt},
      {"RedFlagWarning", CutShort(Sample("nws-cap11-AK-RedFlagWarning-2012.xml"))},
      {"SpecialWeatherStatement", std::nullopt},
      {"SpecialWeatherStatement", CutShort(Sample("nws-cap11-AK-SpecialWeatherStatement-2012.xml"))},
  };
  int events = seen.events;
  for (const Case& c : keptItems) {
    SCOPED_TRACE(c.broken);
    AnswerAlaskaBut(f, c.broken, c.answer);
    f.wx->UpdateAlerts();
    EXPECT_EQ(seen.events, ++events);
    EXPECT_EQ(seen.names, both);
  }

  // A new entry whose document cannot be fetched: the update is not complete; the list stays.
  AnswerAlaskaBut(f, "FloodWarning", std::nullopt);
  f.net->answers[kIndexUrl] =
      base::ReplaceAll(Sample("nws-alerts-atom-index-AK-2012.xml"), "SpecialWeatherStatement", "FloodWarning");
  f.wx->UpdateAlerts();
  EXPECT_EQ(seen.events, events);
  ASSERT_NE(f.wx->Alerts(), nullptr);
  EXPECT_EQ(f.wx->Alerts()->Count(), 2);

  // The index says there is nothing, and its only entry links the index itself: the list goes.
  f.net->answers[kIndexUrl] = base::ReplaceAll(
      Sample("handmade-alerts-atom-index-no-alerts.fixture.xml"),
      "{{fixture}}/alias/cap/ak.php?file=nws/handmade-alerts-atom-index-no-alerts.fixture.xml", kIndexUrl);
  f.wx->UpdateAlerts();
  EXPECT_EQ(seen.events, events + 1);
  EXPECT_EQ(seen.count, -1);
}

// A fixture that has completed one update of the Alaska alerts and logs what fails after it.
struct LoggedAlaska {
  Fixture f;
  AlertsSeen seen;
  std::vector<std::string> logged;
  LoggedAlaska() {
    Watch(f, seen);
    f.wx->OnConnectFailure = [this](const std::string&, const std::string& Text) { logged.push_back(Text); };
    AnswerAlaska(f);
    f.wx->UpdateAlerts();
  }
};

// A served document of another kind in place of an alert (an observation, another index, a
// forecast) is a failed fetch: the alert it stands for is kept as last read, and the log names
// the address and what came. So for an index that is not one.
TEST(NWxUpdateAlerts, ADocumentOfAnotherKindIsAFailedFetchThatIsLogged) {
  const std::string others[] = {Sample("nws-current-obs-KSGF-2013.xml"), Sample("nws-alerts-atom-index-AK-2012.xml"),
                                Sample("nws-dwml-byday-24hourly-springfield-mo-2013.xml")};
  const std::vector<std::string> both{"Red Flag Warning", "Special Weather Statement"};
  for (const char* broken : {"RedFlagWarning", "SpecialWeatherStatement"}) {
    for (const std::string& other : others) {
      SCOPED_TRACE(std::string(broken) + " " + other.substr(0, 300));
      LoggedAlaska a;
      ASSERT_EQ(a.seen.names, both);
      ASSERT_TRUE(a.logged.empty());
      AnswerAlaskaBut(a.f, broken, other);
      a.f.wx->UpdateAlerts();
      EXPECT_EQ(a.seen.events, 2);
      EXPECT_EQ(a.seen.names, both);
      ASSERT_EQ(a.logged.size(), 1u);
      EXPECT_NE(a.logged[0].find(broken), std::string::npos) << a.logged[0];
      EXPECT_NE(a.logged[0].find(" : not a <alert> document but <"), std::string::npos) << a.logged[0];

      // Without a last good list it names nothing the update can stand on: no event, no list.
      Fixture fresh;
      AlertsSeen nothing;
      Watch(fresh, nothing);
      AnswerAlaskaBut(fresh, broken, other);
      fresh.wx->UpdateAlerts();
      EXPECT_EQ(nothing.events, 0);
      EXPECT_EQ(fresh.wx->Alerts(), nullptr);
    }
  }

  // An index of another kind keeps the list too, and is logged.
  LoggedAlaska a;
  a.f.net->answers[kIndexUrl] = Sample("nws-current-obs-KSGF-2013.xml");
  a.f.wx->UpdateAlerts();
  EXPECT_EQ(a.seen.events, 1);
  EXPECT_EQ(a.seen.names, both);
  ASSERT_EQ(a.logged.size(), 1u);
  EXPECT_EQ(a.logged[0], std::string(kIndexUrl) + " : not a <feed> document but <current_observation>");
}

// An index whose entries cannot be bound (a processing instruction by the name of an entry or of
// its link) is a failed fetch too: the last good list stays whole and readable, and the log names
// the index.
TEST(NWxUpdateAlerts, AnIndexWhoseEntriesCannotBeBoundKeepsTheLastGoodList) {
  const std::vector<std::string> both{"Red Flag Warning", "Special Weather Statement"};
  const std::string index = Sample("nws-alerts-atom-index-AK-2012.xml");
  const size_t firstEntry = index.find("<entry>");
  ASSERT_NE(firstEntry, std::string::npos);
  const std::string hostile[] = {
      index.substr(0, firstEntry) + "<?entry x?>" + index.substr(firstEntry),
      index.substr(0, firstEntry) + "<entry><?link x?></entry>" + index.substr(firstEntry),
  };
  for (const std::string& answer : hostile) {
    LoggedAlaska a;
    ASSERT_EQ(a.seen.names, both);
    a.f.net->answers[kIndexUrl] = answer;
    EXPECT_NO_THROW(a.f.wx->UpdateAlerts());
    EXPECT_EQ(a.seen.events, 1);
    ASSERT_NE(a.f.wx->Alerts(), nullptr);
    ASSERT_EQ(a.f.wx->Alerts()->Count(), 2);
    EXPECT_EQ(a.f.wx->Alerts()->Items(1)->GetAreaDesc(0),
              "Anchorage; Copper River Basin; Matanuska Valley; Susitna Valley; Western Prince William Sound");
    ASSERT_EQ(a.logged.size(), 1u);
    EXPECT_EQ(a.logged[0].rfind(std::string(kIndexUrl) + " : ", 0), 0u) << a.logged[0];
  }
}

TEST(NWxUpdateAlerts, WithoutALastGoodListAFailedDocumentFiresNothing) {
  const char* broken[] = {"RedFlagWarning", "SpecialWeatherStatement"};
  for (const char* b : broken) {
    Fixture f;
    AlertsSeen seen;
    Watch(f, seen);
    AnswerAlaskaBut(f, b, std::nullopt);
    f.wx->UpdateAlerts();
    EXPECT_EQ(seen.events, 0) << b;
    EXPECT_EQ(f.wx->Alerts(), nullptr) << b;
    // The next good answer completes.
    AnswerAlaska(f);
    f.wx->UpdateAlerts();
    EXPECT_EQ(seen.events, 1) << b;
    EXPECT_EQ(seen.count, 2) << b;
  }
}

TEST(NWxUpdateAlerts, KeptFilesHoldTheLastMergedAlert) {
  Fixture f;
  AnswerAlaska(f);
  f.wx->SetKeepFiles(true);
  f.wx->UpdateAlerts();
  const std::string kept = testsupport::ReadFileBytes(base::NativeSeparators(f.data.Path() + "Cache/NWSAlerts.cap"));
  EXPECT_NE(kept.find("Special Weather Statement"), std::string::npos);
  EXPECT_TRUE(base::FileExists(base::NativeSeparators(f.data.Path() + "Cache/NWSIndex.cap")));
}

TEST(NWxUpdateAlerts, AnExpiryThatDoesNotReadKeepsItsFirstDateRefreshAfterRefresh) {
  // Out of years 1 to 9999 once in UTC, a zone no place uses: no dates. The first document is the
  // list's own, the second is merged into it.
  const struct {
    const char* red;
    const char* special;
  } cases[] = {
      {"9999-12-31T23:59:59-14:00", "2012-06-23T16:00:00+99:99"},
      {"0001-01-01T00:00:00+14:00", "tomorrow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.red);
    Fixture f;
    f.net->answers[kIndexUrl] = Sample("nws-alerts-atom-index-AK-2012.xml");
    const std::string red =
        base::ReplaceAll(Sample("nws-cap11-AK-RedFlagWarning-2012.xml"), "<expires>2012-06-22T23:45:00-08:00</expires>",
                         std::string("<expires>") + c.red + "</expires>");
    const std::string special = base::ReplaceAll(Sample("nws-cap11-AK-SpecialWeatherStatement-2012.xml"),
                                                 "<expires>2012-06-23T16:00:00-08:00</expires>",
                                                 std::string("<expires>") + c.special + "</expires>");
    f.net->rule = [&](const std::string& url) -> std::optional<std::string> {
      if (url.find("RedFlagWarning") != std::string::npos) return red;
      if (url.find("SpecialWeatherStatement") != std::string::npos) return special;
      return std::nullopt;
    };
    f.wx->UpdateAlerts();
    ASSERT_NE(f.wx->Alerts(), nullptr);
    ASSERT_EQ(f.wx->Alerts()->Count(), 2);
    const base::TDateTime first = base::Now();
    for (int i = 0; i < 2; ++i) {
      const base::TDateTime expires = f.wx->Alerts()->Items(i)->GetExpires();
      EXPECT_NEAR(expires, first, 1.0 / 86400) << i;
      EXPECT_GE(base::YearOf(expires), 1);
      EXPECT_LE(base::YearOf(expires), 9999);
    }
    // Two minutes on, and again: the same dates, read once and kept.
    for (int refresh = 1; refresh <= 3; ++refresh) {
      f.clock.SetNowUtc(base::IncMinute(f.clock.NowUtc(), 2));
      f.wx->UpdateAlerts();
      ASSERT_EQ(f.wx->Alerts()->Count(), 2);
      for (int i = 0; i < 2; ++i) EXPECT_NEAR(f.wx->Alerts()->Items(i)->GetExpires(), first, 1.0 / 86400) << i;
    }
  }
}

// The alert update keeps what it reads from the settings between updates: a value written into
// the settings file by any hand (the setup dialog writes the file) reaches the next update.
TEST(NWxUpdateAlerts, ASettingWrittenIntoTheFileReachesTheNextUpdate) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  AnswerAlaska(f);
  f.net->answers["http://other.test/cap/ak.php?x=AK"] = f.net->answers[kIndexUrl];
  struct Step {
    const char* section;
    const char* key;
    const char* value;
    const char* index;  // the address the next update asks for first
    int alerts;
  } steps[] = {
      {"Service0", "StateCode", "AK", kIndexUrl, 2},
      {"Service0", "CountyCode", "anchorage", kIndexUrl, 1},
      {"Service0", "AlertsHost", "http://other.test", "http://other.test/cap/ak.php?x=AK", 1},
      {"Service0", "CountyCode", "", "http://other.test/cap/ak.php?x=AK", 2},
      {"Wx", "MaxDownloadMB", "2", "http://other.test/cap/ak.php?x=AK", 2},
      {"Wx", "DownloadTimeout", "7", "http://other.test/cap/ak.php?x=AK", 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::string(s.key) + "=" + s.value);
    f.ini.WriteString(s.section, s.key, s.value);
    f.net->requests.clear();
    f.wx->UpdateAlerts();
    ASSERT_FALSE(f.net->requests.empty());
    EXPECT_EQ(f.net->requests[0].url, s.index);
    EXPECT_EQ(seen.count, s.alerts);
  }
  // The download bounds of the last two steps.
  EXPECT_EQ(f.net->requests[0].maxBodyBytes, 2 * 1024 * 1024);
  EXPECT_EQ(f.net->requests[0].deadlineMs, 7000);
}

TEST(NWxUpdateAlerts, NoStateNoRequest) {
  Fixture f;
  AlertsSeen seen;
  Watch(f, seen);
  f.ini.WriteString("Service0", "AlertsHost", "file:");
  f.wx->UpdateAlerts();
  EXPECT_EQ(f.locationRequired, 1);
  EXPECT_EQ(seen.events, 0);
  EXPECT_TRUE(f.net->requests.empty());
}

}  // namespace
}  // namespace nws
