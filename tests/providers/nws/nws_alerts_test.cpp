// The alert list over a merged alert: the real Alaska alerts merged as the index links them, the
// county filter, the headline cut, the web pages, and the life of items beyond their document.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/datetime.h"
#include "base/files.h"
#include "providers/nws/nws_alerts.h"
#include "tests/providers/nws/bound_reference.h"
#include "tests/support/test_paths.h"

using namespace nws;

namespace {

// Base address from which every item's page address is built; the tests compare those addresses
// only as text.
const char* const kBase = "http://127.0.0.1:1/cap";
// The two recorded alerts' identifiers, as they appear after "x=" in the index links.
const char* const kRedFlag = "AK124CB2893EB8.RedFlagWarning.124CB2974CC4AK.AFGRFWAFG.0393624c451d3a4acbae46d523e5d5e8";
const char* const kStatement =
    "AK124CB27AB668.SpecialWeatherStatement.124CB2A56C00AK.AFCSPSAER.ad5cb657342cd6538fe3f951de13f78b";

// Heap-allocates each document so a struct can hold several of them and a test can destroy them at
// a chosen point.
std::unique_ptr<base::TXMLDocument> LoadFile(const std::string& file) {
  auto doc = std::make_unique<base::TXMLDocument>();
  doc->LoadFromFile(testsupport::TestDataPath("nws/" + file));
  return doc;
}

// Wraps info blocks in a CAP 1.1 alert with an identifier and a sent time, which the list reads
// for every item.
std::string Cap(const std::string& infos) {
  return "<alert xmlns='urn:oasis:names:tc:emergency:cap:1.1'><identifier>NOAA-NWS-ALERTS-XY1</identifier>"
         "<sent>2012-06-22T07:34:00-08:00</sent>" +
         infos + "</alert>";
}

// Builds one info block with category Met, the event, then any extra elements, then one area with
// a UGC geocode. Extra sits between the event and the area.
std::string Info(const std::string& event, const std::string& area, const std::string& extra = "") {
  return "<info><category>Met</category><event>" + event + "</event>" + extra + "<area><areaDesc>" + area +
         "</areaDesc><geocode><valueName>UGC</valueName><value>AKZ220</value></geocode></area></info>";
}

// The Alaska index and its two alert documents merged as the provider merges them.
struct MergedAlaska {
  // Members initialize in declaration order, so every document is loaded before merged binds first
  // and before the constructor merges. Reordering them would bind an unloaded document.
  std::unique_ptr<base::TXMLDocument> index = LoadFile("nws-alerts-atom-index-AK-2012.xml");
  std::unique_ptr<base::TXMLDocument> first = LoadFile("nws-cap11-AK-RedFlagWarning-2012.xml");
  std::unique_ptr<base::TXMLDocument> later = LoadFile("nws-cap11-AK-SpecialWeatherStatement-2012.xml");
  ICAPAlert merged = GetAlert(*first);
  std::string laterUrl = std::string(kBase) + "/wwacapget.php?x=" + kStatement;

  // The statement is merged with the index's second entry; the binding of the later document is
  // only a temporary.
  MergedAlaska() { MergeAlertInfos(merged, GetAlert(*later), laterUrl, GetFeed(*index)->entry()->Items(1)); }
};

}  // namespace

TEST(NwsAlerts, TwoLinkedAlertsBecomeOneItemPerInformationBlock) {
  MergedAlaska m;
  TNWSAlerts alerts(nullptr, kBase);
  // SetAlert builds one item per qualifying block. The merged alert holds the red flag block and
  // the copied statement block, hence 2.
  alerts.SetAlert(m.merged);
  ASSERT_EQ(alerts.Count(), 2);
  // LoadTime is set when the list is built.
  EXPECT_GT(alerts.LoadTime, 0);
  EXPECT_EQ(alerts.GetSender(), "w-nws.webmaster@noaa.gov");
  EXPECT_EQ(alerts.GetStatus(), "Actual");
  EXPECT_EQ(alerts.GetMsgType(), "Alert");
  EXPECT_EQ(alerts.GetScope(), "Public");
  EXPECT_EQ(alerts.GetNote(),
            "Alert for Yukon Flats and Surrounding Uplands (Alaska) Issued by the National Weather Service");

  const TNWSAlertItem& first = *alerts.Items(0);
  EXPECT_EQ(first.GetEvent(), "Red Flag Warning");
  EXPECT_EQ(first.GetSeverity(), "Severe");
  EXPECT_EQ(first.GetUrgency(), "Expected");
  EXPECT_EQ(first.GetCertainty(), "Likely");
  EXPECT_EQ(first.GetHeadline(),
            "Red Flag Warning issued June 22 at 7:34AM AKDT until June 24 at 12:00AM AKDT by NWS Fairbanks");
  EXPECT_EQ(first.GetAreaDesc(0), "Yukon Flats and Surrounding Uplands");
  EXPECT_EQ(first.GetAreaDesc(1), "");
  EXPECT_EQ(first.GetGeocode(0), "002090");
  // GetCategory reads single characters of the category by 1-based position: 1 gives M, 3 gives t,
  // and a position past the end gives "".
  EXPECT_EQ(first.GetCategory(1), "M");
  EXPECT_EQ(first.GetCategory(3), "t");
  EXPECT_EQ(first.GetCategory(4), "");
  // The page address is the base, the fixed script path and the identifier, with the identifier's
  // prefix dropped as the XY1 case shows.
  EXPECT_EQ(first.GetWeb(), std::string(kBase) + "/wwacapget.php?x=" + kRedFlag);
  // The item's time is the alert's sent time.
  EXPECT_EQ(first.Time, alerts.GetSent());
  EXPECT_EQ(first.GetEffective(), alerts.GetSent());  // both 07:34 -08:00

  // The copied block: one area, the index entry's text; every item links the merged alert's page.
  const TNWSAlertItem& second = *alerts.Items(1);
  // InfoIndex is the block's 0-based position in the merged alert.
  EXPECT_EQ(second.InfoIndex, 1);
  EXPECT_EQ(second.GetEvent(), "Special Weather Statement");
  EXPECT_EQ(second.GetHeadline(), "Special Weather Statement issued June 21 at 12:10PM AKDT  by NWS Anchorage");
  EXPECT_EQ(second.GetAreaDesc(0),
            "Anchorage; Copper River Basin; Matanuska Valley; Susitna Valley; Western Prince William Sound");
  // The copied block keeps one area, whose text comes from the index entry and not from the
  // statement document.
  EXPECT_EQ(second.Info->area()->Count(), 1);
  // Items link the merged alert's page, while the block itself records the later document's
  // address in its web element.
  EXPECT_EQ(second.GetWeb(), first.GetWeb());
  EXPECT_EQ(second.Info->web(), m.laterUrl);
  EXPECT_NE(second.GetDescription().find("SNOWMELT"), std::string::npos);
  // A time copied through the date accessors reads back as the same instant.
  const ICAPInfo source = GetAlert(*m.later)->info()->Items(0);
  EXPECT_DOUBLE_EQ(second.GetEffective(), source->effective());
  EXPECT_DOUBLE_EQ(second.GetExpires(), source->expires());
}

// The list keeps what it needs, so items and header reads survive the destruction of every
// document and binding in m.
TEST(NwsAlerts, ItemsOutliveTheDocumentTheyRead) {
  TNWSAlerts alerts(nullptr, kBase);
  {
    MergedAlaska m;
    alerts.SetAlert(m.merged);
  }  // every document of the merge is gone
  ASSERT_EQ(alerts.Count(), 2);
  EXPECT_EQ(alerts.Items(1)->GetEvent(), "Special Weather Statement");
  EXPECT_EQ(alerts.Items(0)->GetGeocode(0), "002090");
  EXPECT_EQ(alerts.GetSender(), "w-nws.webmaster@noaa.gov");
}

TEST(NwsAlerts, CountyFilterIgnoresCaseAndRebuildsOnlyOnChange) {
  MergedAlaska m;
  TNWSAlerts alerts(nullptr, kBase);
  // The index entry names the county in capitals; the user's setting has one capital.
  base::TXMLDocument doc(Cap(Info("Flood Warning", "MATANUSKA VALLEY; ANCHORAGE") + Info("Flood Watch", "Kenai")));
  alerts.SetFilter("Anchorage");
  alerts.SetAlert(GetAlert(doc));
  // Only the first block matches, because the filter is a case-insensitive search in the area
  // text.
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->GetEvent(), "Flood Warning");

  const TNWSAlertItem* kept = alerts.Items(0);
  // Setting the same filter again keeps the existing item objects, as the unchanged pointer shows.
  alerts.SetFilter("Anchorage");
  EXPECT_EQ(alerts.Items(0), kept);
  // A changed filter rebuilds the list from the kept alert without another SetAlert.
  alerts.SetFilter("kenai");
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->GetEvent(), "Flood Watch");
  alerts.SetFilter("");
  // An empty filter takes every block.
  EXPECT_EQ(alerts.Count(), 2);
  alerts.SetFilter("Fairbanks");
  // A name that appears in no area leaves the list empty.
  EXPECT_EQ(alerts.Count(), 0);
}

TEST(NwsAlerts, ShortEventsAndUndatedBlocksGiveNoItems) {
  base::TXMLDocument doc(Cap(Info("Fog", "A") + Info("Wind", "B") + Info("", "C")));
  TNWSAlerts alerts(nullptr, kBase);
  alerts.SetAlert(GetAlert(doc));
  // Only the "Wind" block gives an item: "Fog" (3 characters) and the empty event give none.
  ASSERT_EQ(alerts.Count(), 1);
  EXPECT_EQ(alerts.Items(0)->GetEvent(), "Wind");
  // The item keeps its block's position 1 even though the block before it was skipped.
  EXPECT_EQ(alerts.Items(0)->InfoIndex, 1);
  // The identifier loses its "NOAA-NWS-ALERTS-" in the page address.
  EXPECT_EQ(alerts.Items(0)->GetWeb(), std::string(kBase) + "/wwacapget.php?x=XY1");

  // Merging: a block without an effective time (or with a blank in it) is left out.
  base::TXMLDocument later(Cap(Info("Heat Advisory", "X") +
                               Info("Frost Advisory", "Y", "<effective>2012-06-22T07:34:00-08:00</effective>") +
                               Info("Wind Advisory", "Z", "<effective>2012-06-22 07:34:00</effective>")));
  // Merges straight into doc's alert with no index entry, so the copied block has no area text
  // from an index.
  MergeAlertInfos(GetAlert(doc), GetAlert(later), "http://x/later", nullptr);
  // Clearing with null and setting again rebuilds the list from the changed document. Of the later
  // blocks, only the one whose effective time reads is copied, which gives 2 items.
  alerts.SetAlert(nullptr);
  alerts.SetAlert(GetAlert(doc));
  ASSERT_EQ(alerts.Count(), 2);
  EXPECT_EQ(alerts.Items(1)->GetEvent(), "Frost Advisory");
  EXPECT_EQ(alerts.Items(1)->GetAreaDesc(0), "");  // no index entry
}

TEST(NwsAlerts, HeadlinesAreCutBeforeTheirExpiry) {
  const struct {
    const char* headline;
    const char* shown;
  } cases[] = {
      {"Flood Warning issued June 22 at 7:34AM AKDT expiring June 23 at 9:00AM AKDT",
       "Flood Warning issued June 22 at 7:34AM AKDT"},
      {"  Wind Advisory until 7PM  ", "Wind Advisory until 7PM"},
      {"expires soon", "expires soon"},  // "expi" at the start stays
      {"A expired", "A"},
      {"AB expired", "AB"},
      {"", ""},
  };
  for (const auto& c : cases) {
    // Each headline gets its own document, and the block has an area so that it yields an item.
    base::TXMLDocument doc(Cap(Info("Flood Warning", "A", std::string("<headline>") + c.headline + "</headline>")));
    TNWSAlerts alerts(nullptr, kBase);
    alerts.SetAlert(GetAlert(doc));
    ASSERT_EQ(alerts.Count(), 1);
    // The cut drops everything from an expiry word onward and trims spaces. "expi" at the very
    // start stays, and a one-letter rest such as "A" is kept.
    EXPECT_EQ(alerts.Items(0)->GetHeadline(), c.shown) << c.headline;
  }
  // The cut can also be called on its own, and it treats "expiring" like "expired".
  EXPECT_EQ(CutHeadlineExpiry("Watch expiring at noon"), "Watch");
}

TEST(NwsAlerts, ClearedItemAndEmptyListReadNothing) {
  TNWSAlerts alerts(nullptr, kBase);
  EXPECT_EQ(alerts.GetSender(), "");
  // A list that never had an alert reads empty header texts and a zero sent time.
  EXPECT_EQ(alerts.GetSent(), 0);
  // Add appends an item with no block. All its getters then read empty or 0, and the display name
  // falls back to "Alert".
  TNWSAlertItem* item = alerts.Add();
  EXPECT_EQ(item->GetEvent(), "");
  EXPECT_EQ(item->GetHeadline(), "");
  EXPECT_EQ(item->GetAreaDesc(0), "");
  EXPECT_EQ(item->GetGeocode(-1), "");
  EXPECT_EQ(item->GetEffective(), 0);
  EXPECT_EQ(item->DisplayName(), "Alert");
}

// The merge reads the later blocks' texts from the parsed nodes and each date once: the merged
// document and the later one are left as the merge getter by getter and setter by setter leaves
// them, for the service's alerts and for blocks that do not fit, up to a block that fails half way.
// The list reads each block's first area without binding it: the same items, errors and document
// as the getters give, area by area.
TEST(NwsAlerts, TheListTakesTheBlocksTheGettersTake) {
  // The cases cover matching and non-matching areas, absent and empty areas, a processing
  // instruction named area, an area text holding an element, and a county named only in a block's
  // second area.
  const struct {
    const char* what;
    std::string infos;
  } cases[] = {
      {"areas of the county and others", Info("Flood Warning", "Kenai; Anchorage") + Info("Wind", "Nome")},
      {"no area, an empty one, one without its text",
       "<info><event>Frost</event></info><info><event>Smoke</event><area/></info>"
       "<info><event>Haze</event><area><geocode/></area></info>"},
      {"an area that is a processing instruction", "<info><event>Frost</event><?area x?><area/></info>"},
      {"an area text holding an element", Info("Snow", "Kenai") + Info("Wind", "<b/>Anchorage")},
      {"the second area names the county", Info("Snow", "Nome") + "<info><event>Rain</event><area><areaDesc>Nome"
                                                                  "</areaDesc></area><area><areaDesc>Anchorage"
                                                                  "</areaDesc></area></info>"},
  };
  for (const auto& c : cases) {
    // Each case runs with the county filter and with an empty one, so both the filtered and the
    // take-all paths are compared.
    for (const std::string filter : {"anchorage", ""}) {
      SCOPED_TRACE(std::string(c.what) + " / " + filter);
      // Two identical documents, one for the list and one for the reference, so that the
      // saved-text comparison shows whether both leave the document the same.
      base::TXMLDocument doc(Cap(c.infos)), reference(Cap(c.infos));
      std::string failure, referenceFailure;
      std::vector<int> items, referenceItems;
      TNWSAlerts alerts(nullptr, kBase);
      try {
        alerts.SetFilter(filter);
        alerts.SetAlert(GetAlert(doc));
      } catch (const base::Exception& e) {
        failure = e.what();
      }
      // Items are collected even after a failure, giving whatever was built before the throw.
      for (int i = 0; i < alerts.Count(); ++i) items.push_back(alerts.Items(i)->InfoIndex);
      try {
        referenceItems = nwstest::BoundAlertItems(GetAlert(reference), filter);
      } catch (const base::Exception& e) {
        referenceFailure = e.what();
      }
      // Failures are compared by message text; an empty message means there was no failure.
      EXPECT_EQ(failure, referenceFailure);
      if (failure.empty()) {
        // Items are compared only when both sides succeeded.
        EXPECT_EQ(items, referenceItems);
      }
      // The documents are compared even after a failure, because reads can add elements to them.
      EXPECT_EQ(doc.SaveToXml(), reference.SaveToXml());
    }
  }
}

TEST(NwsAlerts, MergeLeavesBothDocumentsAsTheGettersAndSettersLeaveThem) {
  // The fixed clock gives the merge and the reference the same "now" for their date handling.
  base::FixedClock clock{base::EncodeDateTime(2012, 8, 1, 12, 0, 0, 0), -480};
  base::ScopedClock scope{clock};
  const std::string effective = "<effective>2012-06-22T07:34:00-08:00</effective>";
  struct Case {
    const char* what;
    std::string later;
  };
  // Two recorded alerts read from disk, plus built alerts with missing, malformed or
  // element-holding texts, CDATA, comments and empty elements.
  const Case cases[] = {
      {"the service's statement",
       testsupport::ReadFileBytes(testsupport::TestDataPath("nws/nws-cap11-AK-SpecialWeatherStatement-2012.xml"))},
      {"the service's warning",
       testsupport::ReadFileBytes(testsupport::TestDataPath("nws/nws-cap11-IL-SevereThunderstormWarning-2012.xml"))},
      {"blocks without an effective time and with one", Cap(Info("Frost", "Here") + Info("Wind", "There", effective))},
      {"a block of nothing but its effective time", Cap("<info>" + effective + "</info>")},
      {"an expiry that reads and one that does not",
       Cap(Info("Wind", "A", effective + "<expires>2012-06-23T07:34:00-5:00</expires>") +
           Info("Snow", "B", effective + "<expires>soon</expires>"))},
      {"an effective time that is no date", Cap(Info("Wind", "A", "<effective>tomorrow</effective>"))},
      {"an expiry holding an element", Cap(Info("Wind", "A", effective + "<expires><b/></expires>"))},
      {"a headline with its expiry wording",
       Cap(Info("Wind", "A", effective + "<headline>Wind Advisory expiring at noon</headline>"))},
      {"a description holding an element (the block stops half way)",
       Cap(Info("Wind", "A", effective) + Info("Snow", "B", effective + "<description>a<b/></description>"))},
      {"a severity holding a comment", Cap(Info("Wind", "A", effective + "<severity>Minor<!--x--></severity>"))},
      {"texts in CDATA and empty ones",
       Cap(Info("<![CDATA[Wind & Snow]]>", "A", effective + "<urgency/><certainty></certainty>"))},
  };
  // Each run takes the second entry from its own index document, so any change the merge makes to
  // the entry shows in the index comparison.
  const auto entryOf = [](base::TXMLDocument& index) { return GetFeed(index)->entry()->Items(1); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<base::TXMLDocument> merged = LoadFile("nws-cap11-AK-RedFlagWarning-2012.xml"),
                                        reference = LoadFile("nws-cap11-AK-RedFlagWarning-2012.xml");
    std::unique_ptr<base::TXMLDocument> index = LoadFile("nws-alerts-atom-index-AK-2012.xml"),
                                        referenceIndex = LoadFile("nws-alerts-atom-index-AK-2012.xml");
    base::TXMLDocument later(c.later), referenceLater(c.later);
    std::string failure, referenceFailure;
    // Each side catches its own failure, so a throw part way through still lets all three
    // documents be compared.
    try {
      MergeAlertInfos(GetAlert(*merged), GetAlert(later), "http://x/later", entryOf(*index));
    } catch (const base::Exception& e) {
      failure = e.what();
    }
    try {
      nwstest::BoundMergeAlertInfos(GetAlert(*reference), GetAlert(referenceLater), "http://x/later",
                                    entryOf(*referenceIndex));
    } catch (const base::Exception& e) {
      referenceFailure = e.what();
    }
    EXPECT_EQ(failure, referenceFailure);
    // All three documents are compared, because the merge can write into any of them through
    // getters.
    EXPECT_EQ(merged->SaveToXml(), reference->SaveToXml());
    EXPECT_EQ(later.SaveToXml(), referenceLater.SaveToXml());
    EXPECT_EQ(index->SaveToXml(), referenceIndex->SaveToXml());
  }
}
