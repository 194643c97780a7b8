// The setup dialog's location search with the AccuWeather provider against the fixture server:
// the results list, and the chosen result's fields through the provider's location lookup.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "app/setup/wx_setup_dlg_win.h"
#include "base/ini_file.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "service/wx_folders.h"
#include "tests/support/box_picture_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/combo_box.h"
#include "win/edit.h"
#include "win/http_client.h"
#include "win/page_control.h"
#include "controls/g_label.h"

namespace {

// The real transport, except that from the request numbered StallFrom on every request goes to a
// server that accepts and never answers, as a name whose resolution hangs would: each such request
// ends only by its own time-outs and deadline.
class TStallingTransport final : public base::IHttpTransport {
public:
  explicit TStallingTransport(int StallFrom) : stallFrom_(StallFrom) {}
  base::HttpResponse Send(const base::HttpRequest& Request, const base::HttpBodySink& Body,
                          const base::HttpWorkEvents* Work) override {
    base::HttpRequest r = Request;
    if (sent_++ >= stallFrom_) r.url = testsupport::FixtureUrl("/hang");
    return real_.Send(r, Body, Work);
  }
  bool Probe(std::string_view Host, int Port, int TimeoutMs, std::string* Error) override {
    return real_.Probe(Host, Port, TimeoutMs, Error);
  }
  int Sent() const { return sent_; }

private:
  win::WinHttpTransport real_;
  int stallFrom_;
  int sent_ = 0;
};

TEST(SetupDlgSearch, AccuWeatherResultsFromTheServerFillTheLocationFields) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  testsupport::ScratchDir data;
  service::SetDataFolder(data.Path());
  base::TMemIniFile ini;
  ASSERT_TRUE(acu::EnsureServiceSection(&ini));
  ini.WriteString("Service0", "httpBase", testsupport::FixtureUrl(""));
  ini.WriteString("Service0", "XML", testsupport::FixtureUrl("/widget/aplus/"));
  ini.WriteString("Service0", "IconHost", testsupport::FixtureUrl("/"));
  ini.WriteString("Services", "Service0", "AccuWeather");
  auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
  wx->SetTransport(std::make_shared<win::WinHttpTransport>());
  wx->CheckOnline();
  {
    auto dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(wx.get());
    EXPECT_EQ(dialog->Model().DaysMinimum(), 5);
    dialog->Search->SetText("vancouver");
    dialog->SearchClick();
    ASSERT_EQ(dialog->cbLocations->Items().Count(), 2);
    EXPECT_EQ(dialog->cbLocations->Items()[1], "Vancouver, Washington");
    dialog->cbLocations->SetItemIndex(1);
    SendMessageW(dialog->LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(dialog->cbLocations->Handle()));
    EXPECT_FALSE(dialog->Location->Text().empty());
    EXPECT_EQ(wx->GetLocation(), dialog->Location->Text());
    EXPECT_FALSE(dialog->CityName->Text().empty());
    std::string lon = dialog->Longitude->Text();
    ASSERT_NE(lon.find('.'), std::string::npos) << lon;
    EXPECT_GT(lon.size() - lon.find('.') - 1, 3u) << lon;
    EXPECT_TRUE(dialog->Flags().LocationModified);
  }
  wx.reset();
  service::SetDataFolder({});
}

TEST(SetupDlgSearch, ACitySearchThatReachesNoServerSaysSo) {
  testsupport::ScratchDir data;
  service::SetDataFolder(data.Path());
  base::TMemIniFile ini;
  ASSERT_TRUE(acu::EnsureServiceSection(&ini));
  // Nothing answers on the discard port of the test bed.
  ini.WriteString("Service0", "httpBase", "http://127.0.0.1:9/");
  ini.WriteString("Service0", "XML", "http://127.0.0.1:9/widget/aplus/");
  ini.WriteString("Services", "Service0", "AccuWeather");
  auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
  wx->SetTransport(std::make_shared<win::WinHttpTransport>());
  EXPECT_FALSE(wx->CheckOnline());
  {
    testsupport::TMsgRecorder boxes;
    auto dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(wx.get());
    boxes.Shown.clear();
    dialog->Search->SetText("vancouver");
    dialog->SearchClick();
    EXPECT_EQ(dialog->cbLocations->Items().Count(), 0);
    ASSERT_EQ(boxes.Shown.size(), 1u);
    EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::SERVER_NO_CON));
    EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::SETUP_LOCATION));
  }
  wx.reset();
  service::SetDataFolder({});
}

// A search whose server answers names what came, not a failed connection: an error answer says
// so with the server's status, and a list without places says that no place was found.
TEST(SetupDlgSearch, ASearchWhoseServerAnsweredSaysWhatCame) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  const struct {
    const char* xml;  // the search's base on the fixture server
    std::string message;
  } cases[] = {
      {"/status/404/", "The server answered with an error: 404 Not Found"},
      {"/status/500/", "The server answered with an error: 500 Internal Server Error"},
      {"/nomatch/widget/aplus/", "No place found for \"Xyzzyville\"."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    testsupport::ScratchDir data;
    service::SetDataFolder(data.Path());
    base::TMemIniFile ini;
    ASSERT_TRUE(acu::EnsureServiceSection(&ini));
    ini.WriteString("Service0", "httpBase", testsupport::FixtureUrl(""));
    ini.WriteString("Service0", "XML", testsupport::FixtureUrl(c.xml));
    ini.WriteString("Services", "Service0", "AccuWeather");
    auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
    wx->SetTransport(std::make_shared<win::WinHttpTransport>());
    ASSERT_TRUE(wx->CheckOnline());
    {
      testsupport::TMsgRecorder boxes;
      auto dialog = base::MakeUnowned<TWxSetupDlg>();
      dialog->SetService(wx.get());
      boxes.Shown.clear();
      dialog->Search->SetText("Xyzzyville");
      dialog->SearchClick();
      EXPECT_EQ(dialog->cbLocations->Items().Count(), 0);
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_EQ(boxes.Shown[0].Message, c.message);
      EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::SETUP_LOCATION));
    }
    wx.reset();
    service::SetDataFolder({});
  }
}

// The city search's failure message as the user sees it (shots/setup_city_search_unreachable.png).
TEST(SetupDlgSearch, PictureOfTheFailureMessage) {
  testsupport::ScratchDir data;
  service::SetDataFolder(data.Path());
  base::TMemIniFile ini;
  ASSERT_TRUE(acu::EnsureServiceSection(&ini));
  ini.WriteString("Service0", "httpBase", "http://127.0.0.1:9/");
  ini.WriteString("Service0", "XML", "http://127.0.0.1:9/widget/aplus/");
  ini.WriteString("Services", "Service0", "AccuWeather");
  auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
  wx->SetTransport(std::make_shared<win::WinHttpTransport>());
  EXPECT_FALSE(wx->CheckOnline());
  {
    auto dialog = base::MakeUnowned<TWxSetupDlg>();
    dialog->SetService(wx.get());
    dialog->Show();
    dialog->Search->SetText("vancouver");
    testsupport::TBoxPicture picture("setup_city_search_unreachable.png");
    dialog->SearchClick();
    EXPECT_TRUE(testsupport::TBoxPicture::Saved);
    dialog->Hide();
  }
  wx.reset();
  service::SetDataFolder({});
}

// A search whose requests hang (the city search itself, or the lookup of the place picked from its
// list) ends within the transfer deadline, says once that the server could not be reached, and
// leaves the location fields as they were.
TEST(SetupDlgSearch, ASearchWhoseRequestsHangEndsWithinTheTransferDeadlineAndSaysSo) {
  ASSERT_NE(testsupport::FixturePort(), 0) << "the test bed's fixture server is not running";
  constexpr int kDeadlineSeconds = 3;
  struct Case {
    const char* what;
    int stallFrom;  // the first request that hangs
  } cases[] = {{"the city search", 0}, {"the lookup of the picked place", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::ScratchDir data;
    service::SetDataFolder(data.Path());
    base::TMemIniFile ini;
    ASSERT_TRUE(acu::EnsureServiceSection(&ini));
    ini.WriteString("Service0", "httpBase", testsupport::FixtureUrl(""));
    ini.WriteString("Service0", "XML", testsupport::FixtureUrl("/widget/aplus/"));
    ini.WriteString("Service0", "IconHost", testsupport::FixtureUrl("/"));
    ini.WriteString("Service0", "Location", "347805");
    ini.WriteString("Services", "Service0", "AccuWeather");
    ini.WriteInteger("Wx", "DownloadTimeout", kDeadlineSeconds);
    auto wx = service::TCustomWxService::CreateUnownedService<acu::TAcuService>(0, &ini);
    auto transport = std::make_shared<TStallingTransport>(c.stallFrom);
    wx->SetTransport(transport);
    ASSERT_TRUE(wx->CheckOnline());
    {
      testsupport::TMsgRecorder boxes;
      auto dialog = base::MakeUnowned<TWxSetupDlg>();
      dialog->SetService(wx.get());
      dialog->Location->SetText("347805");
      dialog->Latitude->SetText("39.89");
      dialog->Longitude->SetText("-105.76");
      boxes.Shown.clear();
      dialog->Search->SetText("vancouver");
      const auto start = std::chrono::steady_clock::now();
      dialog->SearchClick();
      if (c.stallFrom > 0) {
        ASSERT_EQ(dialog->cbLocations->Items().Count(), 2);
        ASSERT_TRUE(boxes.Shown.empty());
        dialog->cbLocations->SetItemIndex(1);
        SendMessageW(dialog->LocationPage->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(dialog->cbLocations->Handle()));
      }
      const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      EXPECT_GT(transport->Sent(), c.stallFrom);
      // Well beyond the deadline, for a loaded machine; the hang itself would last ten minutes.
      EXPECT_LT(seconds, kDeadlineSeconds + 6.0);
      ASSERT_EQ(boxes.Shown.size(), 1u);
      EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::SERVER_NO_CON));
      EXPECT_EQ(boxes.Shown[0].Caption, base::UIText(base::TUIText::SETUP_LOCATION));
      EXPECT_EQ(dialog->Location->Text(), "347805");
      EXPECT_EQ(dialog->Latitude->Text(), "39.89");
      EXPECT_EQ(dialog->Longitude->Text(), "-105.76");
    }
    wx.reset();
    service::SetDataFolder({});
  }
}

}  // namespace
