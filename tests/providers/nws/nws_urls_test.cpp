#include <gtest/gtest.h>

#include "base/datetime.h"
#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "tests/providers/nws/nws_fixture.h"

namespace nws {
namespace {

using service::TCustomWxService;

struct Provider : TNWxFixture<> {
  Provider() : TNWxFixture(TServiceSettings{{"httpBase", "http://www.example"}}) {}
};

TEST(NWxService, IsTheNationalWeatherService) {
  Provider p;
  EXPECT_EQ(p.wx->Name(), "NWS");
  EXPECT_EQ(p.wx->Description(), "The US National Weather Service");
  EXPECT_TRUE(p.wx->Available());
}

TEST(NWxServiceUrls, CurrentObservationOfTheStation) {
  Provider p;
  // With no location, the address is empty and one locationRequired is counted.
  EXPECT_EQ(p.wx->GetCurrentURL(), "");
  EXPECT_EQ(p.locationRequired, 1);
  p.wx->SetLocation("KSGF");
  EXPECT_EQ(p.wx->GetCurrentURL(), "http://www.example/data/current_obs/KSGF.xml");
}

TEST(NWxServiceUrls, ByDayForecast) {
  Provider p;
  const base::FixedClock clock(base::EncodeDateTime(2024, 5, 1, 17, 0, 0, 0), -300);
  const base::ScopedClock scoped(clock);
  // The latitude and longitude are still unset, so no forecast address is built.
  EXPECT_EQ(p.wx->BuildForecastURL(true, base::Now()), "");
  EXPECT_EQ(p.locationRequired, 1);

  p.wx->SetLatitude("40.44");
  // "79.99W" is written as lon=-79.99.
  p.wx->SetLongitude("79.99W");
  // Scale 1 appears as unit=1, and NumDays 5 as numDays=5.
  p.ini.WriteInteger("Wx", "Scale", 1);
  p.ini.WriteInteger("Wx", "NumDays", 5);
  // The 13:00 passed in is written as is, with the clock's -05:00 offset.
  EXPECT_EQ(p.wx->BuildForecastURL(true, base::EncodeDateTime(2024, 5, 1, 13, 0, 0, 0)),
            "http://www.example/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php?lat=40.44&lon=-79.99"
            "&format=12+hourly&startDate=2024-05-01T13:00:00-05:00&unit=1&numDays=5&Submit=Submit");
  p.ini.WriteInteger("Wx", "Periods", 24);
  // Periods 24 switches the format to "24+hourly". In this test and the next, the start date
  // GetForecastURL gives is one hour after the clock's local time: 12:00 becomes 13:00 here, and
  // 10:00 becomes 11:00 there.
  EXPECT_EQ(p.wx->GetForecastURL(),
            "http://www.example/forecasts/xml/SOAP_server/ndfdSOAPclientByDay.php?lat=40.44&lon=-79.99"
            "&format=24+hourly&startDate=2024-05-01T13:00:00-05:00&unit=1&numDays=5&Submit=Submit");
}

TEST(NWxServiceUrls, StartDateEastOfGreenwichKeepsItsPlus) {
  Provider p;
  const base::FixedClock clock(base::EncodeDateTime(2024, 5, 1, 8, 0, 0, 0), 120);
  const base::ScopedClock scoped(clock);
  p.wx->SetLatitude("52.5");
  p.wx->SetLongitude("13.4");
  // The plus of +02:00 is sent as %2B.
  EXPECT_NE(p.wx->GetForecastURL().find("&startDate=2024-05-01T11:00:00%2B02:00&"), std::string::npos);
}

TEST(NWxServiceUrls, WordedForecastAndAlerts) {
  Provider p;
  p.ini.WriteString("Service0", "ForecastHost", "http://fc.example");
  p.ini.WriteString("Service0", "AlertsHost", "http://alerts.example");
  p.wx->SetLatitude("40.44");
  p.wx->SetLongitude("-79.99");
  EXPECT_EQ(p.wx->GetWordedForecastURL(), "http://fc.example/MapClick.php?lat=40.44&lon=-79.99&unit=0&FcstType=dwml");
  p.wx->SetLanguage("ESN");
  EXPECT_EQ(p.wx->GetWordedForecastURL(),
            "http://fc.example/MapClick.php?lat=40.44&lon=-79.99&unit=0&FcstType=dwml&lg=sp");
  // Only the upper-case "ESN" adds lg=sp; "esn" gives the English address.
  p.wx->SetLanguage("esn");
  EXPECT_EQ(p.wx->GetWordedForecastURL(), "http://fc.example/MapClick.php?lat=40.44&lon=-79.99&unit=0&FcstType=dwml");

  p.wx->SetStateCode("pa");
  // The state code is lower case in the path and upper case in x=.
  EXPECT_EQ(p.wx->GetAlertIndexURL(), "http://alerts.example/cap/pa.php?x=PA");
}

TEST(NWxServiceUrls, DefaultHostsAreThePublicOnes) {
  Provider p;
  p.wx->SetStateCode("TX");
  EXPECT_EQ(p.wx->GetAlertIndexURL(), "https://alerts.weather.gov/cap/tx.php?x=TX");
  EXPECT_EQ(p.wx->GetSunMoonURL(), "https://aa.usno.navy.mil/cgi-bin/aa_pap.pl");
  EXPECT_EQ(p.wx->RadarBase(), "https://radar.weather.gov");
}

TEST(NWxServiceUrls, WebPagesOfTheRegionalOffice) {
  Provider p;
  // {region} becomes "erh" for PA, and the site is written in lower case. The history address,
  // with no setting of its own, is the base address.
  p.ini.WriteString("Service0", "RegionHost", "http://{region}.example/");
  p.ini.WriteString("Service0", "Site", "PBZ");
  p.wx->SetStateCode("PA");
  EXPECT_EQ(p.wx->GetWebPageURL(), "http://erh.example/pbz");
  EXPECT_EQ(p.wx->GetForecastPageURL(), "http://erh.example/pbz");
  EXPECT_EQ(p.wx->GetHistoryURL(), "http://www.example");

  // A service built on its own, with no settings file, gives an empty web page address.
  auto bare = base::MakeUnowned<TNWxService>();
  EXPECT_EQ(bare->GetWebPageURL(), "");  // no settings file: the (empty) base address
}

TEST(NWxService, CheckLanguageServesEnglishOnly) {
  Provider p;
  std::string lang = "DEU";
  // While the service has no language set, "DEU" is accepted; once the service's language is DEU
  // it is refused. An empty argument is accepted and filled with the service's language.
  EXPECT_TRUE(p.wx->CheckLanguage(lang));
  p.wx->SetLanguage("DEU");
  EXPECT_FALSE(p.wx->CheckLanguage(lang));
  lang.clear();
  EXPECT_TRUE(p.wx->CheckLanguage(lang));
  EXPECT_EQ(lang, "DEU");
}

}  // namespace
}  // namespace nws
