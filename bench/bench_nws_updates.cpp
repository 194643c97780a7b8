// What a forecast and an alert update of the National Weather Service provider cost beside the
// bare parse of the documents they read: the updates run through a transport that answers from
// memory, so the figures hold the cache file round trip, the cleaning, parsing, binding and the
// assembly of the items, and no network. Prints microseconds per update.
// Usage: bench_nws_updates [text]   (only the updates whose description holds text)
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "base/datetime.h"
#include "base/ini_file.h"
#include "bench/bench_timing.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

using bench::MicrosPerCall;

std::string Sample(const std::string& name) {
  return testsupport::ReadFileBytes(testsupport::TestDataPath("nws/" + name));
}

size_t g_sink = 0;

struct Case {
  const char* what;
  std::vector<std::string> files;  // the documents one update reads, in order
  int periods;                     // 12 or 24; 0 for an alert update
  const char* state;
  const char* county;
};

}  // namespace

int main(int argc, char** argv) {
  const std::string only = argc > 1 ? argv[1] : "";
  // A clock that stands still keeps the forecast address (it holds the start time) the same.
  base::FixedClock clock{base::EncodeDateTime(2013, 8, 12, 17, 0, 0, 0), -300};
  base::ScopedClock scoped{clock};
  testsupport::ScratchDir data;
  service::SetDataFolder(data.Path());
  const Case cases[] = {
      {"forecast, 24-hour, with worded texts",
       {"nws-dwml-byday-24hourly-springfield-mo-2013.xml", "nws-mapclick-dwml-worded-ann-arbor-2025.xml"},
       24,
       "",
       ""},
      {"forecast, 12-hour evening, with worded texts",
       {"handmade-dwml-byday-12hourly-night-first.xml", "nws-mapclick-dwml-worded-ann-arbor-2025.xml"},
       12,
       "",
       ""},
      {"alerts, Alaska index and its two alerts",
       {"nws-alerts-atom-index-AK-2012.xml", "nws-cap11-AK-RedFlagWarning-2012.xml",
        "nws-cap11-AK-SpecialWeatherStatement-2012.xml"},
       0,
       "AK",
       ""},
      {"alerts, US index (163 entries), 3 for the county",
       {"nws-alerts-atom-index-US-2018.xml", "nws-cap11-IL-SevereThunderstormWarning-2012.xml",
        "nws-cap11-NM-WindAdvisory-2014.xml", "nws-cap11-NM-WindAdvisory-2014.xml"},
       0,
       "US",
       "Lander"},
  };
  std::printf("%-50s %7s %11s %11s %11s %7s %6s\n", "update", "bytes", "bare parse", "clean+parse", "update", "/parse",
              "items");
  for (const Case& c : cases) {
    if (std::string(c.what).find(only) == std::string::npos) continue;
    std::vector<std::string> documents;
    size_t bytes = 0;
    for (const std::string& f : c.files) {
      documents.push_back(Sample(f));
      if (documents.back().empty()) {
        std::printf("%s missing\n", f.c_str());
        return 1;
      }
      bytes += documents.back().size();
    }

    base::TMemIniFile ini;
    nws::AddNWSService(&ini, 0);
    ini.WriteString("Service0", "httpBase", "http://wx.test");
    ini.WriteString("Service0", "ForecastHost", "http://forecast.test");
    ini.WriteString("Service0", "AlertsHost", "http://alerts.test");
    ini.WriteString("Service0", "Location", "KSGF");
    ini.WriteString("Service0", "Latitude", "37.20");
    ini.WriteString("Service0", "Longitude", "-93.29");
    ini.WriteString("Service0", "StateCode", c.state);
    ini.WriteString("Service0", "CountyCode", c.county);
    ini.WriteInteger("Wx", "Periods", c.periods == 12 ? 12 : 24);
    auto wx = service::TCustomWxService::CreateUnownedService<nws::TNWxService>(0, &ini);
    auto net = std::make_shared<testsupport::TUrlTransport>();
    wx->SetTransport(net);
    wx->CheckOnline();
    // The documents in the order the update asks for them: the first two by address, the alert
    // documents one after the other (until they are known by their addresses, below).
    size_t next = 1;
    net->rule = [&](const std::string&) -> std::optional<std::string> {
      if (next >= documents.size()) next = 1;
      return documents[next++];
    };
    int items = 0;
    if (c.periods) {
      net->answers[wx->GetForecastURL()] = documents[0];
      net->answers[wx->GetWordedForecastURL()] = documents[1];
      wx->OnForecastUpdate = [&](base::TObject*) { items = wx->Forecasts()->Count(); };
    } else {
      net->answers[wx->GetAlertIndexURL()] = documents[0];
      wx->OnAlertsUpdate = [&](base::TObject*) { items = wx->Alerts() ? wx->Alerts()->Count() : 0; };
      // Once one update has asked for the alert documents in turn, each is answered by the
      // address the index gives it, handed out where it lies as a real transport hands out its
      // read buffer, instead of a copy per request from the rule.
      wx->UpdateAlerts();
      std::map<std::string, std::string> byAddress;
      bool fixed = net->requests.size() == documents.size();
      for (size_t r = 1; fixed && r < documents.size(); ++r) {
        const auto [at, added] = byAddress.emplace(net->requests[r].url, documents[r]);
        fixed = added || at->second == documents[r];
      }
      if (fixed) {
        net->answers.insert(byAddress.begin(), byAddress.end());
        net->rule = nullptr;
      }
    }
    // The log of requests is the test transport's own cost, not the product's: the product's
    // transport keeps none.
    net->logRequests = false;
    // The provider's own reading of the same bytes: decoding, cleaning and parsing.
    const double read = MicrosPerCall([&] {
      for (const std::string& bytes : documents) {
        base::TXMLDocument doc;
        g_sink += wx->ReadDocument(bytes, doc) ? 1 : 0;
      }
    });
    // The update beside its floor, in alternating rounds.
    const auto [bare, update] = bench::MicrosPerCallSideBySide(
        [&] {
          for (const std::string& bytes : documents) {
            pugi::xml_document doc;
            g_sink += doc.load_buffer(bytes.data(), bytes.size()) ? 1 : 0;
          }
        },
        [&] {
          next = 1;
          if (c.periods)
            wx->UpdateForecast();
          else
            wx->UpdateAlerts();
        });
    std::printf("%-50s %7zu %9.1fus %9.1fus %9.1fus %6.2fx %6d\n", c.what, bytes, bare, read, update, update / bare,
                items);
  }
  service::SetDataFolder({});
  return g_sink == 0 ? 1 : 0;
}
