// The Atom alert index binding: the "cap:" prefixes removed from the text, the real state and
// national indexes, and the edge cases of the removal.
#include <gtest/gtest.h>

#include "base/datetime.h"
#include "providers/nws/cap_index.h"
#include "tests/support/test_paths.h"

using namespace nws;

namespace {

// Takes the document by reference so the caller owns it and can read its text after binding, as
// the Alaska test does.
ICAPIndex Load(base::TXMLDocument& doc, const std::string& file) {
  doc.LoadFromFile(testsupport::TestDataPath("nws/" + file));
  doc.SetActive(true);  // the provider activates the document before binding it
  return GetFeed(doc);
}

// Wraps the given entries in a feed root that declares the Atom namespace and a cap prefix, so
// each case spells out only its entries; an empty string gives a feed with no entry element.
ICAPIndex FromText(base::TXMLDocument& doc, const std::string& entries) {
  doc.SetXml(std::string("<feed xmlns=\"") + kAtomNamespace + "\" xmlns:cap=\"urn:oasis:names:tc:emergency:cap:1.1\">" +
             entries + "</feed>");
  return GetFeed(doc);
}

}  // namespace

TEST(CapIndex, AlaskaIndexReadsItsEntriesWithoutPrefixes) {
  // The fixed clock with its set offset makes the date reads below independent of the machine's
  // zone. ScopedClock installs it for the rest of the test.
  base::FixedClock clock(base::EncodeDateTime(2012, 6, 22, 12, 0, 0, 0), -480);
  base::ScopedClock use(clock);
  base::TXMLDocument doc;
  ICAPIndex feed = Load(doc, "nws-alerts-atom-index-AK-2012.xml");
  EXPECT_EQ(feed->xmlns(), kAtomNamespace);
  EXPECT_EQ(feed->id(), "http://alerts.weather.gov/cap/ak.atom");
  EXPECT_EQ(feed->generator(), "NWS CAP Server");
  EXPECT_EQ(feed->author()->name(), "w-nws.webmaster@noaa.gov");
  EXPECT_EQ(feed->link()->href(), "http://alerts.weather.gov/cap/ak.atom");
  EXPECT_EQ(feed->updated(), base::EncodeDateTime(2012, 6, 22, 7, 34, 0, 0));
  ICAPEntrys entries = feed->entry();
  ASSERT_EQ(entries->Count(), 2);
  ICAPEntry red = entries->Items(0);
  EXPECT_EQ(red->areaDesc(), "Yukon Flats and Surrounding Uplands");
  EXPECT_EQ(red->link()->href(),
            "http://alerts.weather.gov/cap/wwacapget.php?x=AK124CB2893EB8.RedFlagWarning."
            "124CB2974CC4AK.AFGRFWAFG.0393624c451d3a4acbae46d523e5d5e8");
  EXPECT_EQ(red->severity(), "Severe");
  EXPECT_EQ(red->urgency(), "Expected");
  EXPECT_EQ(red->status(), "Actual");
  EXPECT_EQ(red->effective(), base::EncodeDateTime(2012, 6, 22, 7, 34, 0, 0));
  EXPECT_EQ(red->expires(), base::EncodeDateTime(2012, 6, 22, 23, 45, 0, 0));
  EXPECT_EQ(red->geocode()->valueName(), "FIPS6");
  // Both codes come back as one space-separated string, not as separate values.
  EXPECT_EQ(red->geocode()->value(), "002090 002290");
  EXPECT_EQ(red->parameter()->value(), "/X.NEW.PAFG.FW.W.0011.120622T2000Z-120624T0800Z/");
  EXPECT_EQ(entries->Items(1)->severity(), "Minor");
  // Reading past the end throws the list error rather than returning null; with a count of 2,
  // index 2 is the first one out of range.
  EXPECT_THROW(entries->Items(2), base::EListError);
  // The text lost its prefixes, the namespace URI's "cap:" included.
  EXPECT_EQ(doc.Xml().find("cap:"), std::string::npos);
  EXPECT_NE(doc.Xml().find("urn:oasis:names:tc:emergency:1.1"), std::string::npos);
}

// No fixed clock is installed here. The loop checks all 163 entries, and `<< i` names the failing
// entry in the report.
TEST(CapIndex, NationalIndexOf163Entries) {
  base::TXMLDocument doc;
  ICAPIndex feed = Load(doc, "nws-alerts-atom-index-US-2018.xml");
  ICAPEntrys entries = feed->entry();
  ASSERT_EQ(entries->Count(), 163);
  EXPECT_EQ(entries->Items(0)->areaDesc(), "Eastern Beaufort Sea Coast");
  // Only 27 characters are compared, which is exactly the length of "Lincoln and Uinta Counties,",
  // so the rest of the area text may be anything.
  EXPECT_EQ(entries->Items(162)->areaDesc().substr(0, 27), "Lincoln and Uinta Counties,");
  for (int i = 0; i < entries->Count(); ++i) {
    ICAPEntry e = entries->Items(i);
    EXPECT_FALSE(e->areaDesc().empty()) << i;
    // The expected prefix is exactly 30 characters long, so every link must start with it, scheme
    // included.
    EXPECT_EQ(e->link()->href().substr(0, 30), "https://alerts.weather.gov/cap") << i;
    // Each entry must yield a non-zero effective date.
    EXPECT_NE(e->effective(), 0) << i;
  }
}

TEST(CapIndex, PrefixRemovalEdgeCases) {
  base::TXMLDocument doc;
  // The entries mix a lower-case prefix on elements, the prefix inside ordinary text, and an
  // upper-case prefix. Together they show that the removal works on the raw text and is
  // case-sensitive.
  ICAPIndex feed = FromText(doc,
                            "<entry><cap:areaDesc>Kent</cap:areaDesc><summary>see cap:event now</summary>"
                            "<CAP:severity>Minor</CAP:severity></entry>");
  ICAPEntry e = feed->entry()->Items(0);
  EXPECT_EQ(e->areaDesc(), "Kent");
  // The prefix is dropped from content as well as from markup, turning "see cap:event now" into
  // "see event now".
  EXPECT_EQ(e->summary(), "see event now");
  EXPECT_EQ(e->severity(), "");  // an upper-case prefix stays, so the element is another one

  // Reusing doc replaces its whole text; an empty entry string yields zero entries, not a failure.
  ICAPIndex empty = FromText(doc, "");
  EXPECT_EQ(empty->entry()->Count(), 0);

  // A null document and a document with no text are both accepted without exception, and the empty
  // text stays empty.
  RemoveCapPrefixes(nullptr);
  base::TXMLDocument blank;
  RemoveCapPrefixes(&blank);
  EXPECT_EQ(blank.Xml(), "");
}

TEST(CapIndex, FailuresOfTheEntryFunction) {
  base::TXMLDocument alert("<alert xmlns=\"urn:oasis:names:tc:emergency:cap:1.1\"><identifier/></alert>");
  // An alert root, even in the CAP namespace, is not a feed, so the cast to the index interface
  // fails.
  EXPECT_THROW(GetFeed(alert), base::EIntfCastError);
  base::TXMLDocument plain("<feed><entry/></feed>");
  // A feed root without the Atom namespace fails the same way, so binding depends on the namespace
  // and not only on the root name.
  EXPECT_THROW(GetFeed(plain), base::EIntfCastError);
  // The text is parsed after the removal: a text that parses only then binds, and a text that
  // does not parse then fails with the parser's error.
  base::TXMLDocument repaired(std::string("<feed xmlns=\"") + kAtomNamespace +
                              "\"><entry><areaDesc>x</cap:areaDesc></entry></feed>");
  // The mismatched close tag becomes `</areaDesc>` after removal, so the text parses and the entry
  // reads "x".
  EXPECT_EQ(GetFeed(repaired)->entry()->Items(0)->areaDesc(), "x");
  base::TXMLDocument unparsable(std::string("<feed xmlns=\"") + kAtomNamespace + "\"><cap:a>x</cap:b></feed>");
  // Removal leaves `<a>x</b>`, which is still mismatched, so the parser's own document error comes
  // out.
  EXPECT_THROW(GetFeed(unparsable), base::EXMLDocError);
}
