/*
 * Tests the NWS service's document reading and its current-conditions getters without the network.
 * Each test builds a fixture whose stored location is station KVAY and reads a sample file or
 * inline XML through ReadDocument. It then binds the parsed observation into the service the way a
 * current update would. The getters are checked with no observation, with one bound, and after the
 * ini file switches the temperature and speed scales; they change without a rebind, so they read
 * those settings on each call. Fault answers show one error box, while HTML pages and text that
 * does not parse fail without a word.
 */
#include <gtest/gtest.h>

#include "base/ini_file.h"
#include "base/xml_document.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "tests/providers/nws/nws_fixture.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"

namespace nws {
namespace {

using service::TCustomWxService;

// Binds an observation the way the current update does, without the network.
class TBoundNWx : public TNWxService {
public:
  using TNWxService::TNWxService;
  // Stores the observation taken from the document in FCurrent, which the conditions getters below
  // read. Call it only after a successful ReadDocument; until then the getters give the defaults
  // checked in DefaultsWithoutAnObservation.
  void Bind(base::TXMLDocument& Document) { FCurrent = GetCurrentObservation(Document); }
  void Unbind() { FCurrent.reset(); }
};

// The base fixture supplies wx and ini. The stored location KVAY is the caption fallback when
// there is no observation and no city name. doc keeps whatever the last ReadDocument left in it.
struct Fixture : TNWxFixture<TBoundNWx> {
  base::TXMLDocument doc;

  // A sample path is read at construction. A failed read is a non-fatal expectation, so the test's
  // later assertions still run and report what they find.
  explicit Fixture(const char* sample = nullptr) : TNWxFixture(TServiceSettings{{"Location", "KVAY"}}) {
    if (sample) {
      const std::string bytes = testsupport::ReadFileBytes(testsupport::TestDataPath(sample));
      EXPECT_TRUE(wx->ReadDocument(bytes, doc)) << sample;
    }
  }
  void Load(std::string_view xml) { EXPECT_TRUE(wx->ReadDocument(xml, doc)); }
};

TEST(NWxReadDocument, ReadsARealObservationWithItsEncoding) {
  Fixture f("nws/nws-current-obs-KVAY-2008.xml");
  // Active shows the sample parsed into a loaded document before it is bound.
  ASSERT_TRUE(f.doc.Active());
  f.wx->Bind(f.doc);
  EXPECT_EQ(f.wx->Current()->location(), "Mount Holly, South Jersey Regional Airport, NJ");
  EXPECT_EQ(f.wx->Current()->pressure_string(), "30.70\" (1039.5 mb)");
}

TEST(NWxReadDocument, CleansTheForecastTexts) {
  Fixture f;
  f.Load(
      "<dwml>\n<weather-conditions weather-summary=\"Rain < 20%\"/>\n<text>Pron&eacute;stico&nbsp;de "
      "ma&ntilde;ana</text>\n</dwml>");
  const std::string xml = f.doc.SaveToXml();
  // The "<" inside the attribute is rewritten to "less than" with no space added, so the document
  // parses at all. Named HTML entities become their characters, and &nbsp; becomes a plain space.
  EXPECT_NE(xml.find("weather-summary=\"Rain less than20%\""), std::string::npos);
  EXPECT_NE(xml.find("<text>Pron\u00E9stico de ma\u00F1ana</text>"), std::string::npos);
}

TEST(NWxReadDocument, FaultsAndPagesAreNotRead) {
  Fixture f;
  testsupport::TMsgRecorder boxes;
  const std::string fault =
      "<?xml version=\"1.0\"?>\n<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"s\"><SOAP-ENV:Body><SOAP-ENV:Fault>\n"
      "<faultcode>SOAP-ENV:Server</faultcode>\n<faultstring>No data</faultstring>\n"
      "</SOAP-ENV:Fault></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  // A SOAP fault returns false and raises exactly one error box with the service's caption. Its
  // message starts with "Fault from " and it has no second button. The document is left inactive.
  EXPECT_FALSE(f.wx->ReadDocument(fault, f.doc));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message.rfind("Fault from ", 0), 0u);
  EXPECT_EQ(boxes.Shown[0].Caption, "The US National Weather Service");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
  EXPECT_EQ(boxes.Shown[0].Button2, base::MsgButtonHidden);
  EXPECT_FALSE(f.doc.Active());

  // An HTML page in place of the document is dropped without a word.
  EXPECT_FALSE(f.wx->ReadDocument("<!DOCTYPE html>\n<html><body>503 Service Unavailable</body></html>", f.doc));
  // A text that does not parse leaves the document empty.
  EXPECT_FALSE(f.wx->ReadDocument("<current_observation><temp_f>3</current_observation>", f.doc));
  // A failed parse leaves the document empty instead of keeping the fault read before it.
  EXPECT_EQ(f.doc.Xml(), "");
  // A geological fault in an alert is news, not a fault answer.
  EXPECT_TRUE(f.wx->ReadDocument("<alert><event>Fault line tremor</event></alert>", f.doc));
  // Only a real fault answer raises a box, not the word "Fault" in ordinary content, so the count
  // stays at one.
  EXPECT_EQ(boxes.Shown.size(), 1u);
}

TEST(NWxConditions, ReadTheBoundObservation) {
  Fixture f("nws/nws-current-obs-KVAY-2008.xml");
  f.wx->Bind(f.doc);
  TNWxService& wx = *f.wx;
  EXPECT_EQ(wx.GetLocationCaption(), "Mount Holly, South Jersey Regional Airport, NJ - KVAY");
  EXPECT_EQ(wx.GetTemperature(), 24);
  EXPECT_EQ(wx.GetFeelsLike(), 0);  // heat index and wind chill "NA"
  EXPECT_EQ(wx.GetHumidity(), 52);
  EXPECT_EQ(wx.GetDewPoint(), "9 F (-13 C)");
  EXPECT_EQ(wx.GetPressure(), "30.70\" (1039.5 mb)");
  EXPECT_EQ(wx.GetWindSpeed(), "3.45");
  EXPECT_EQ(wx.GetWindDirection(), 330);
  EXPECT_EQ(wx.GetWindGust(), "0");
  EXPECT_EQ(wx.GetConditions(), "Fair");
  EXPECT_EQ(wx.GetVisibility(), "10.00");
  EXPECT_EQ(wx.GetApparentText(), "12");
  EXPECT_EQ(wx.GetWindText(), "Wind From the Northwest at 3 MPH");
  EXPECT_EQ(wx.GetObservationTime(), " Dec 23, 10:54 am EST");

  // These settings take effect on the next getter call. 24 F reads as -4 C, and the 10.00-mile
  // visibility reads as 16.
  f.ini.WriteInteger("Wx", "Scale", 1);
  f.ini.WriteInteger("Wx", "Speed", 1);
  EXPECT_EQ(wx.GetTemperature(), -4);
  EXPECT_EQ(wx.GetDewPoint(), "-13 C");   // in the scale of the other temperatures
  EXPECT_EQ(wx.GetApparentText(), "-2");  // truncated toward zero
  EXPECT_EQ(wx.GetWindSpeed(), "6");      // 3.45 mi x 1.60944
  EXPECT_EQ(wx.GetWindGust(), "0");
  EXPECT_EQ(wx.GetVisibility(), "16");
}

TEST(NWxConditions, FeelsLikeTakesHeatIndexThenWindChill) {
  Fixture f;
  f.Load(
      "<current_observation><temp_f>90</temp_f><heat_index_f>97.6</heat_index_f>"
      "<windchill_f>-3</windchill_f><heat_index_c>0</heat_index_c><windchill_c>-19.5</windchill_c>"
      "<visibility_mi>NA</visibility_mi><wind_mph></wind_mph></current_observation>");
  f.wx->Bind(f.doc);
  EXPECT_EQ(f.wx->GetFeelsLike(), 98);
  EXPECT_EQ(f.wx->GetApparentText(), "94");
  f.ini.WriteInteger("Wx", "Scale", 1);
  // In Celsius the heat index of 0 is passed over for the wind chill, so a zero reading counts as
  // none here.
  EXPECT_EQ(f.wx->GetFeelsLike(), -20);  // -19.5 rounds half to even
  // A visibility of "NA" and an empty wind speed both read as "0".
  EXPECT_EQ(f.wx->GetVisibility(), "0");
  EXPECT_EQ(f.wx->GetWindSpeed(), "0");
}

TEST(NWxConditions, ABadValueReadsAsTheDefault) {
  Fixture f;
  f.Load(
      "<current_observation><temp_f>na</temp_f><relative_humidity>40</relative_humidity>"
      "<weather>Fog<b/></weather></current_observation>");
  f.wx->Bind(f.doc);
  // A temperature that is no number reads as 0. Weather text with an element inside it reads as
  // empty, while a good sibling value such as the humidity is still read.
  EXPECT_EQ(f.wx->GetTemperature(), 0);
  EXPECT_EQ(f.wx->GetHumidity(), 40);
  EXPECT_EQ(f.wx->GetConditions(), "");
}

TEST(NWxConditions, DefaultsWithoutAnObservation) {
  Fixture f;
  TNWxService& wx = *f.wx;
  // The stored place names it: its city, else its station.
  EXPECT_EQ(wx.GetLocationCaption(), "KVAY");
  wx.SetCityName("Mount Holly, NJ");
  EXPECT_EQ(wx.GetLocationCaption(), "Mount Holly, NJ");
  wx.SetCityName("");
  EXPECT_EQ(wx.GetTemperature(), 0);
  EXPECT_EQ(wx.GetFeelsLike(), 0);
  EXPECT_EQ(wx.GetHumidity(), 0);
  EXPECT_EQ(wx.GetDewPoint(), "");
  EXPECT_EQ(wx.GetPressure(), "");
  EXPECT_EQ(wx.GetWindSpeed(), "0");
  EXPECT_EQ(wx.GetWindDirection(), 0);
  EXPECT_EQ(wx.GetWindGust(), "0");
  EXPECT_EQ(wx.GetSunrise(), "0:00 am");
  EXPECT_EQ(wx.GetSunset(), "0:00 pm");
  EXPECT_EQ(wx.GetMoonPhase(), "Waxing Gibbous");
  EXPECT_EQ(wx.GetConditions(), "");
  EXPECT_EQ(wx.GetVisibility(), "0");
  EXPECT_EQ(wx.GetApparentText(), "0");
  EXPECT_EQ(wx.GetWindText(), "");
  EXPECT_EQ(wx.GetObservationTime(), "");
  EXPECT_EQ(wx.GetForecastTime(), "");
}

TEST(NWxConditions, ObservationTimeLosesOnlyThePhrase) {
  // The phrase is matched without regard to case and wherever it stands. Only the phrase goes, so
  // the leading blank and the parentheses around it remain.
  EXPECT_EQ(StripLastUpdated("LAST UPDATED ON Dec 23, 10:54 am EST"), " Dec 23, 10:54 am EST");
  EXPECT_EQ(StripLastUpdated("Observed Dec 23 (last updated on)"), "Observed Dec 23 ()");
  EXPECT_EQ(StripLastUpdated("Dec 23"), "Dec 23");
}

}  // namespace
}  // namespace nws
