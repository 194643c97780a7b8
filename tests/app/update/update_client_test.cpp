/*
 * Drives the update client with no network and no window. A TUrlTransport answers each URL from
 * its answers table and records every request, TFakeHost records what the main window was asked to
 * do, and a TMsgRecorder takes the message boxes and returns the answers queued on it. Each test
 * publishes files under kBase, runs CheckForUpdate, DailyUpdateCheck or DownloadFile, then checks
 * the requests, the boxes, the host's record and the files left in the scratch folder. The
 * verifier is a stub whose verdict is signatureGood.
 */
#include "app/update/update_client.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "base/datetime.h"
#include "base/files.h"
#include "base/msg_box.h"
#include "base/http_transport.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

// Every published file lives under this base, and the fixture points the client at it.
constexpr const char* kBase = "http://update.example/brisa/";

// The main window as the update check sees it, with what it was asked to do.
class TFakeHost : public app::TUpdateHost {
public:
  explicit TFakeHost(std::string folder) : folder_(std::move(folder)) {}

  // Closing, ProbeHost, Location and FileVersion read the fields below, so a test can make the
  // host closing, offline, without a location or without a version.
  bool Closing() const override { return closing; }
  bool Terminated() const override { return false; }
  bool HasProvider() const override { return true; }
  bool ProbeHost() override { return online; }
  std::string Location() const override { return location; }
  std::optional<std::string> FileVersion() const override { return version; }
  std::string LanguageCode() const override { return "ENU"; }
  std::string ProfileFolder() const override { return folder_; }
  bool UpdateEnabled() const override { return update; }
  void SetUpdateEnabled(bool Value) override { update = Value; }
  base::TComponent* BoxOwner() const override { return nullptr; }
  // The picture's name goes into the box request as is, so a test can any_cast it back to a
  // string.
  std::any BuiltInPicture(const std::string& Name) const override { return Name; }
  bool SplashShown() const override { return splash; }
  void StopSplashTimer() override { ++splashStops; }
  void StartSplashTimer() override { ++splashStarts; }
  void ShowPromotion(const std::string& Picture, const std::string& Caption, const std::string& Target) override {
    promotion = {Picture, Caption, Target};
  }
  // Records the path and returns openResult. The tests treat 42 as a start and 5 as a failure the
  // client reports.
  int OpenUpdater(const std::string& Path) override {
    opened.push_back(Path);
    return openResult;
  }
  void CloseForUpdate() override { closedForUpdate = true; }

  bool closing = false;
  bool online = true;
  std::string location = "Springfield, IL";
  std::optional<std::string> version = "2.1.0.7";
  bool update = true;
  bool splash = false;
  int splashStops = 0;
  int splashStarts = 0;
  // Picture path, caption and target of the last promotion; empty if none was shown.
  std::vector<std::string> promotion;
  std::vector<std::string> opened;
  int openResult = 42;
  bool closedForUpdate = false;

private:
  std::string folder_;
};

// Built in declaration order: the host needs dir and the client needs the host.
struct UpdateFixture : ::testing::Test {
  testsupport::ScratchDir dir;
  TFakeHost host{dir.Path()};
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  app::TUpdateClient client{host};
  testsupport::TMsgRecorder boxes;
  // The stub verifier's verdict for every signature.
  bool signatureGood = true;

  UpdateFixture() {
    client.SetTransport(net);
    // A 64-byte key, the size the client hands to the verifier. The stub ignores it and answers
    // signatureGood.
    client.SetUpdateBase(kBase);
    client.SetUpdaterCheck(std::string(64, 'k'),
                           [this](std::string_view, std::string_view, std::string_view) { return signatureGood; });
  }
  // Adds or replaces the answer for a file under kBase. A URL with no answer fails, which the
  // tests use for a missing file.
  void Publish(const std::string& file, const std::string& body) { net->answers[std::string(kBase) + file] = body; }
  // A DER signature of the right shape (its verdict is the stub's).
  static std::string SignatureFile() {
    std::string der = "\x30\x44\x02\x20" + std::string(32, '\x11') + "\x02\x20" + std::string(32, '\x22');
    return der;
  }
};

TEST_F(UpdateFixture, RequestsCarryTheAgentAndUserNameOfEachFile) {
  // Code 21 asks for the server message, so exactly two requests go out.
  Publish("Version.txt", "1.0.0.21 message\n");
  Publish("Message.txt", "From the server\nA message for you\nWith its detail\n");
  client.CheckForUpdate(true);
  ASSERT_EQ(net->requests.size(), 2u);
  EXPECT_EQ(net->requests[0].url, std::string(kBase) + "Version.txt");
  // The control file's agent carries C and the language code, the message's agent only C. The user
  // name is & followed by the location, with an empty password.
  EXPECT_EQ(net->requests[0].userAgent, "Mozilla/3.0 (compatible; Brisa:2.1.0.7CENU)");
  EXPECT_EQ(net->requests[0].userName, "&Springfield, IL");
  EXPECT_EQ(net->requests[0].password, "");
  // The redirect limit and connect timeout set on the control file's request.
  EXPECT_EQ(net->requests[0].maxRedirects, 8);
  EXPECT_EQ(net->requests[0].connectTimeoutMs, 9000);
  EXPECT_EQ(net->requests[1].userAgent, "Mozilla/3.0 (compatible; Brisa:2.1.0.7C)");
  // One cookie manager for all of them: what one answer sets goes back with the next request.
  ASSERT_NE(client.CookieManager(), nullptr);
  EXPECT_EQ(net->requests[0].cookies, client.CookieManager());
  EXPECT_EQ(net->requests[1].cookies, client.CookieManager());
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "From the server");
  EXPECT_EQ(boxes.Shown[0].Message, "A message for you");
  EXPECT_EQ(boxes.Shown[0].Detail, "With its detail");
  EXPECT_FALSE(base::FileExists(dir.File("Message.txt"))) << "the message is read into memory only";

  // With no location, the user name falls back to a fixed text after the &.
  host.location.clear();
  // Cleared so that requests[0] is this check's first request.
  net->requests.clear();
  client.CheckForUpdate(true);
  EXPECT_EQ(net->requests[0].userName, "&Location not Assigned");
}

TEST_F(UpdateFixture, CodesDoWhatTheyAskAndNothingElse) {
  struct Case {
    const char* line1;
    bool silent;
    int boxes;
    // The last field of line1's version picks the action. 15 and 50 show nothing, 70 and 0 show
    // the no-update box, and 1 shows the offer. silent hides the box for 70. Every case makes one
    // request: only the control file is fetched.
    int requests;
  } cases[] = {
      {"1.0.0.15 nothing", false, 0, 1}, {"1.0.0.50 nothing", false, 0, 1}, {"1.0.0.70 unknown", false, 1, 1},
      {"1.0.0.70 unknown", true, 0, 1},  {"1.0.0.0 none", false, 1, 1},     {"2.0.0.1 offer", true, 1, 1},
  };
  for (const Case& c : cases) {
    testsupport::TMsgRecorder recorded;
    // Cancel with Don't ask ticked declines and turns updates off. The offer case is last, so no
    // case after it runs with updates off.
    recorded.Answer(base::MsgCancel, true);
    net->requests.clear();
    Publish("Version.txt", std::string(c.line1) + "\n");
    client.CheckForUpdate(c.silent);
    EXPECT_EQ(static_cast<int>(recorded.Shown.size()), c.boxes) << c.line1;
    EXPECT_EQ(static_cast<int>(net->requests.size()), c.requests) << c.line1;
    // The no-update box, for each case that shows a box other than the offer.
    if (c.boxes == 1 && std::string(c.line1).find("offer") == std::string::npos) {
      EXPECT_EQ(recorded.Shown[0].Caption, base::UIText(base::TUIText::VERSION_UPDATE));
      EXPECT_EQ(recorded.Shown[0].Message, base::UIText(base::TUIText::UPDATE_NOT));
    }
  }
}

TEST_F(UpdateFixture, TheNoUpdateAndOfferBoxesShowTheirOwnPictures) {
  auto pictureOf = [](const base::TMsgRequest& r) {
    const auto* name = std::any_cast<std::string>(&r.Picture);
    return name ? *name : std::string("(none)");
  };
  Publish("Version.txt", "1.0.0.70 unknown\n");
  client.CheckForUpdate(false);
  Publish("Version.txt", "2.0.0.1 offer\n");
  // The offer is declined, so no updater is fetched.
  boxes.Answer(base::MsgCancel, true);
  client.CheckForUpdate(false);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  // First the no-update box for code 70, then the offer's box.
  EXPECT_EQ(pictureOf(boxes.Shown[0]), "DOWNLOAD01.PNG");
  EXPECT_EQ(pictureOf(boxes.Shown[1]), "DOWNLOAD00.PNG");
}

TEST_F(UpdateFixture, ACheckThatReachesNoServerTellsTheUserWhoAskedAndOnlyThem) {
  // The daily check stays silent; "Update Now" says what failed, once per check.
  struct Case {
    const char* what;
    std::function<void()> arrange;
  } cases[] = {
      {"host offline", [&] { host.online = false; }},
      {"own version unknown", [&] { host.version.reset(); }},
      {"ftp address", [&] { client.SetUpdateBase("ftp://update.example/"); }},
      {"file address", [&] { client.SetUpdateBase("file:///C:/update/"); }},
      {"no scheme", [&] { client.SetUpdateBase("update.example/"); }},
  };
  for (auto& c : cases) {
    // Each case starts from a host and base that reach the server, then breaks one thing.
    host.online = true;
    host.version = "2.1.0.7";
    client.SetUpdateBase(kBase);
    c.arrange();
    net->requests.clear();
    boxes.Shown.clear();
    // The silent check shows nothing. The check that follows, asked for by the user, shows one
    // SERVER_NO_CON box.
    client.CheckForUpdate(true);
    EXPECT_TRUE(boxes.Shown.empty()) << c.what;
    client.CheckForUpdate(false);
    ASSERT_EQ(boxes.Shown.size(), 1u) << c.what;
    EXPECT_EQ(boxes.Shown[0].Message, base::UIText(base::TUIText::SERVER_NO_CON)) << c.what;
    EXPECT_EQ(boxes.Shown[0].Detail, base::UIText(base::TUIText::SERVER_NO_DETAIL)) << c.what;
    // A failed check never writes the control file into the profile.
    EXPECT_FALSE(base::FileExists(dir.File("Version.txt"))) << c.what;
    // A base that is not an http address is refused before any request.
    if (std::string(c.what).find("address") != std::string::npos || std::string(c.what) == "no scheme") {
      EXPECT_TRUE(net->requests.empty()) << c.what;
    }
  }
}

// A server that answered, with an error or with more than an answer may hold, is no failed
// connection: the box says what came, in the user's words, and the daily check stays silent.
TEST_F(UpdateFixture, AnAnswerOfNoUseSaysWhatItWas) {
  // One byte over the default body limit.
  const std::string overLimit(static_cast<size_t>(base::kDefaultMaxBodyBytes) + 1, '1');
  // The check itself: Version.txt missing (404) or over the limit.
  const struct {
    const char* what;
    std::optional<std::string> version;
    std::string message;
  } checks[] = {
      {"no Version.txt", std::nullopt, "The server answered with an error: 404 Not Found"},
      {"Version.txt over the limit", overLimit, "The server's answer is larger than 16 MB and was not taken."},
  };
  for (const auto& c : checks) {
    SCOPED_TRACE(c.what);
    testsupport::TMsgRecorder recorded;
    // Erasing the answer makes the transport answer 404 Not Found, as the expected text shows.
    if (c.version)
      Publish("Version.txt", *c.version);
    else
      net->answers.erase(std::string(kBase) + "Version.txt");
    client.CheckForUpdate(true);
    EXPECT_TRUE(recorded.Shown.empty());
    client.CheckForUpdate(false);
    ASSERT_EQ(recorded.Shown.size(), 1u);
    EXPECT_EQ(recorded.Shown[0].Message, c.message);
    EXPECT_EQ(recorded.Shown[0].Caption, base::UIText(base::TUIText::VERSION_UPDATE));
    EXPECT_FALSE(base::FileExists(dir.File("Version.txt")));
  }

  // The updater the user accepted is over the limit: the box says so instead of nothing.
  Publish("Version.txt", "2.0.0.1 offer\n");
  Publish("Update.exe", overLimit);
  Publish("Update.exe.sig", SignatureFile());
  testsupport::TMsgRecorder recorded;
  recorded.Answer(base::MsgOk);
  client.CheckForUpdate(false);
  ASSERT_EQ(recorded.Shown.size(), 2u);
  EXPECT_EQ(recorded.Shown[1].Message, base::UIText(base::TUIText::UPDATE_NOT));
  EXPECT_EQ(recorded.Shown[1].Detail, "The server's answer is larger than 16 MB and was not taken.");
  EXPECT_TRUE(host.opened.empty());
  EXPECT_FALSE(base::FileExists(dir.File("Update.exe")));
}

// A server message of megabytes (ten here, under the answer's limit) is no message: the box shows
// its beginning, whole characters.
TEST_F(UpdateFixture, AHugeServerMessageShowsItsBeginning) {
  Publish("Version.txt", "2.0.0.21 message\n");
  const std::string words = "Caf\xC3\xA9 ";
  std::string huge;
  while (huge.size() < 5 * 1024 * 1024) huge += words;
  // The first line is the caption, the second the message, and the rest the detail.
  Publish("Message.txt", "Notice\r\n" + huge + "\r\nDetail " + huge);
  testsupport::TMsgRecorder recorded;
  client.CheckForUpdate(false);
  ASSERT_EQ(recorded.Shown.size(), 1u);
  const base::TMsgRequest& box = recorded.Shown[0];
  EXPECT_EQ(box.Caption, "Notice");
  for (const std::string* text : {&box.Message, &box.Detail}) {
    // The limit plus the three bytes of the appended ellipsis.
    EXPECT_LE(text->size(), base::kMsgTextLimit + 3);
    EXPECT_TRUE(base::EndsText("\xE2\x80\xA6", *text));
    // No character is cut: every "\xC3" keeps its second byte.
    const std::string body = text->substr(0, text->size() - 3);
    // A cut inside a character would leave the lead byte \xC3 right before the ellipsis.
    EXPECT_FALSE(!body.empty() && static_cast<unsigned char>(body.back()) == 0xC3);
  }
  // rfind at position 0 tests for a prefix, so the message starts at the start of the text.
  EXPECT_EQ(box.Message.rfind("Caf\xC3\xA9 Caf", 0), 0u);
}

TEST_F(UpdateFixture, TheOfferKeepsOrDropsTheSettingAsAnswered) {
  Publish("Version.txt", "2.0.0.1 offer\n");
  // No Thanks as the box comes ("Don't ask again." unticked): this offer only is declined.
  boxes.Answer(base::MsgCancel);
  client.CheckForUpdate(true);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_TRUE(boxes.Shown[0].ShowDontAsk);
  EXPECT_FALSE(boxes.Shown[0].DontAskChecked);
  EXPECT_TRUE(host.update);
  // The offer says which version it is for.
  EXPECT_EQ(boxes.Shown[0].Detail.rfind("Version 2.0.0.1 is offered. ", 0), 0u) << boxes.Shown[0].Detail;
  EXPECT_NE(boxes.Shown[0].Detail.find(base::UIText(base::TUIText::VERSION_NEW_DETAIL)), std::string::npos);

  // No Thanks with "Don't ask again." ticked by the user: no more offers.
  boxes.Shown.clear();
  boxes.Answer(base::MsgCancel, true);
  client.CheckForUpdate(true);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Button1, base::UIText(base::TUIText::BTN_YES));
  EXPECT_EQ(boxes.Shown[0].Button2, base::UIText(base::TUIText::BTN_NO_THANK));
  EXPECT_NE(boxes.Shown[0].AutoCloseResult, base::MsgOk) << "the automatic close never accepts";
  EXPECT_FALSE(host.update);
  client.CheckForUpdate(true);
  EXPECT_EQ(boxes.Shown.size(), 1u) << "code 1 counts as 0 while updates are off";

  // Nobody answered: the box closed itself, and the setting stays as it was.
  host.update = true;
  client.CheckForUpdate(true);
  ASSERT_EQ(boxes.Shown.size(), 2u);
  EXPECT_TRUE(host.update);
  // No Update.exe request was made in the whole test, since no answer accepted the offer.
  EXPECT_EQ(net->Count("Update.exe"), 0);
}

TEST_F(UpdateFixture, OnlyAVerifiedUpdaterIsStarted) {
  Publish("Version.txt", "2.0.0.1 offer\n");
  Publish("Update.exe", "MZ the updater");
  Publish("Update.exe.sig", SignatureFile());
  const std::string exe = dir.File("Update.exe");

  boxes.Answer(base::MsgOk);
  // Accepted and verified: the updater's path in the profile is opened, and the window closes for
  // the update.
  client.CheckForUpdate(true);
  ASSERT_EQ(host.opened, std::vector<std::string>{exe});
  EXPECT_TRUE(host.closedForUpdate);
  EXPECT_EQ(boxes.Shown.size(), 1u);

  struct Case {
    const char* what;
    // nullopt leaves no answer for that file.
    std::optional<std::string> updater;
    std::optional<std::string> signature;
    bool good;
    const char* message;
  } cases[] = {
      {"bad signature", "MZ the updater", SignatureFile(), false, "UPDATE_UNVERIFIED"},
      {"no signature", "MZ the updater", std::nullopt, true, "UPDATE_UNVERIFIED"},
      {"empty updater", "", SignatureFile(), true, "UPDATE_NOT"},
      {"no updater", std::nullopt, SignatureFile(), true, "UPDATE_NOT"},
  };
  for (const Case& c : cases) {
    testsupport::TMsgRecorder recorded;
    recorded.Answer(base::MsgOk);
    host.opened.clear();
    host.closedForUpdate = false;
    // Both answers are erased in each case, so one case's files do not carry over into the next.
    net->answers.erase(std::string(kBase) + "Update.exe");
    net->answers.erase(std::string(kBase) + "Update.exe.sig");
    if (c.updater) Publish("Update.exe", *c.updater);
    if (c.signature) Publish("Update.exe.sig", *c.signature);
    signatureGood = c.good;
    client.CheckForUpdate(true);
    // Whatever failed, the host was not asked to open or close, and both downloaded files are
    // gone.
    EXPECT_TRUE(host.opened.empty()) << c.what;
    EXPECT_FALSE(host.closedForUpdate) << c.what;
    EXPECT_FALSE(base::FileExists(exe)) << c.what;
    EXPECT_FALSE(base::FileExists(dir.File("Update.exe.sig"))) << c.what;
    ASSERT_EQ(recorded.Shown.size(), 2u) << c.what;
    // Nothing was run: the box says the download was refused, never that a program failed to run
    // (nor names the file, which is gone).
    EXPECT_EQ(recorded.Shown[1].Message, base::UIText(base::TUIText::UPDATE_NOT)) << c.what;
    // Only signature failures give the unverified detail with an error icon. An empty or missing
    // updater gives UPDATE_NOT without that detail check.
    if (std::string(c.message) == "UPDATE_UNVERIFIED") {
      EXPECT_EQ(recorded.Shown[1].Detail, base::UIText(base::TUIText::UPDATE_UNVERIFIED)) << c.what;
      EXPECT_EQ(recorded.Shown[1].Icon, base::MsgIconError);
    }
    EXPECT_EQ(recorded.Shown[1].Detail.find(exe), std::string::npos) << c.what;
  }

  // The shell could not start a verified updater: the program stays.
  testsupport::TMsgRecorder recorded;
  recorded.Answer(base::MsgOk);
  Publish("Update.exe", "MZ the updater");
  Publish("Update.exe.sig", SignatureFile());
  signatureGood = true;
  // A shell code of 5 is a failed start. The updater is opened once, but the window stays, and the
  // box reports UPDATE_ERR.
  host.openResult = 5;
  client.CheckForUpdate(true);
  EXPECT_EQ(host.opened.size(), 1u);
  EXPECT_FALSE(host.closedForUpdate);
  ASSERT_EQ(recorded.Shown.size(), 2u);
  EXPECT_EQ(recorded.Shown[1].Message, base::UIText(base::TUIText::UPDATE_ERR));
}

TEST_F(UpdateFixture, PromotionGoesOnTheSplashWithoutTheLocation) {
  // Code 10: line two is the picture URL, and line three is split at the = into caption and
  // target.
  Publish("Version.txt",
          "1.0.0.10 promo\nhttp://promo.example/pic/Promo.png\nSee the news=http://promo.example/news\n");
  net->answers["http://promo.example/pic/Promo.png"] = "\x89PNG picture";
  // Without the splash, the picture is not even fetched.
  client.CheckForUpdate(true);
  EXPECT_TRUE(host.promotion.empty()) << "only while the splash is shown";
  EXPECT_EQ(net->Count("promo.example"), 0);

  host.splash = true;
  client.CheckForUpdate(true);
  ASSERT_EQ(host.promotion.size(), 3u);
  EXPECT_EQ(host.promotion[0], dir.File("Promo.png"));
  EXPECT_EQ(host.promotion[1], "See the news");
  EXPECT_EQ(host.promotion[2], "http://promo.example/news");
  // The picture's request is the last one. It carries no user name, and its agent has no C or
  // language code.
  const base::HttpRequest& promo = net->requests.back();
  EXPECT_EQ(promo.url, "http://promo.example/pic/Promo.png");
  EXPECT_EQ(promo.userName, "") << "the location goes only to the update server";
  EXPECT_EQ(promo.userAgent, "Mozilla/3.0 (compatible; Brisa:2.1.0.7)");
  // The splash timer is stopped once and started once around the promotion.
  EXPECT_EQ(host.splashStops, 1);
  EXPECT_EQ(host.splashStarts, 1);

  host.promotion.clear();
  Publish("Version.txt", "1.0.0.10 promo\nfile:///C:/windows/evil.png\nx=y\n");
  client.CheckForUpdate(true);
  EXPECT_TRUE(host.promotion.empty());
  EXPECT_EQ(client.Version().Line2, "file:///C:/windows/evil.png");
}

TEST_F(UpdateFixture, DownloadsLeaveNoFileForAFailureOrAnEmptyAnswer) {
  const std::string target = dir.File("sub\\Kept.txt");
  net->answers["http://x.example/full"] = "whole";
  net->answers["http://x.example/empty"] = "";
  // The second argument is a subfolder of the profile, which holds the saved file.
  EXPECT_TRUE(client.DownloadFile("http://x.example/full", "sub", "", "agent", "Kept.txt"));
  std::string bytes;
  EXPECT_TRUE(base::ReadFileBytes(base::NativeSeparators(target), bytes));
  EXPECT_EQ(bytes, "whole");
  EXPECT_FALSE(client.DownloadFile("http://x.example/missing", "sub", "", "agent", "Kept.txt"));
  EXPECT_TRUE(base::FileExists(base::NativeSeparators(target))) << "a failure leaves the last good file";
  EXPECT_TRUE(client.DownloadFile("http://x.example/empty", "sub", "", "agent", "Kept.txt"));
  // An empty answer counts as success and removes the file kept before.
  EXPECT_FALSE(base::FileExists(base::NativeSeparators(target)));
  // A failure with no earlier file leaves none behind.
  EXPECT_FALSE(client.DownloadFile("http://x.example/missing", "", "", "agent", "New.txt"));
  EXPECT_FALSE(base::FileExists(dir.File("New.txt")));

  // A closing host makes even a good download fail and write nothing.
  host.closing = true;
  EXPECT_FALSE(client.DownloadFile("http://x.example/full", "", "", "agent", "Closing.txt"));
  EXPECT_FALSE(base::FileExists(dir.File("Closing.txt")));
}

TEST_F(UpdateFixture, TheDailyCheckRunsOncePerDay) {
  // A fixed clock at midday. The second time below is a little past midday on the next day, more
  // than a day after the first check.
  base::FixedClock clock(base::EncodeDate(2024, 3, 1) + 0.5, 0);
  base::ScopedClock scoped(clock);
  Publish("Version.txt", "1.0.0.0 none\n");
  client.DailyUpdateCheck();
  // A second call on the same day sends no request.
  client.DailyUpdateCheck();
  EXPECT_EQ(net->Count("Version.txt"), 1);
  clock.SetNowUtc(base::EncodeDate(2024, 3, 2) + 0.51);
  client.DailyUpdateCheck();
  EXPECT_EQ(net->Count("Version.txt"), 2);
  EXPECT_TRUE(boxes.Shown.empty()) << "the daily check never says that nothing is new";
}

}  // namespace
