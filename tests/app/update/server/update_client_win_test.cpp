/*
 * Runs the update client over real HTTP against the test bed's fixture server, and checks both
 * what the server receives and what ends up on disk. Each test publishes a control file with
 * Publish, points the client at it, runs a check, then reads the server's log from the last
 * MarkLog on. LogEntry cuts single requests out of that log, so a test can check their headers,
 * the location sent as the user name, and cookies. TTestHost starts the downloaded updater through
 * the shell and waits for it, so the marker file the updater leaves beside itself shows whether it
 * ran.
 */
#include "app/update/update_client.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/files.h"
#include "base/http_util.h"
#include "base/signature_format.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/msg_dialog.h"
#include "tests/support/control_driver.h"
#include "tests/support/fixture_log_win.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/ecdsa_verify.h"
#include "win/http_client.h"
#include "win/shell_launch.h"
#include "win/std_controls.h"
#include "win/timer.h"
#include "win/wide.h"

namespace {

// The main window as the update check sees it; the updater is started through the shell.
class TTestHost : public app::TUpdateHost {
public:
  explicit TTestHost(std::string folder) : folder_(std::move(folder)) {}

  // Fixed answers: the host is never closing, always online, and has a known version and location,
  // so every check in this file gets as far as the server.
  bool Closing() const override { return false; }
  bool Terminated() const override { return false; }
  bool HasProvider() const override { return true; }
  bool ProbeHost() override { return true; }
  std::string Location() const override { return "Springfield, IL"; }
  std::optional<std::string> FileVersion() const override { return "2.1.0.7"; }
  std::string LanguageCode() const override { return "ENU"; }
  std::string ProfileFolder() const override { return folder_; }
  bool UpdateEnabled() const override { return update; }
  void SetUpdateEnabled(bool Value) override { update = Value; }
  base::TComponent* BoxOwner() const override { return nullptr; }
  bool SplashShown() const override { return splash; }
  void ShowPromotion(const std::string& Picture, const std::string&, const std::string&) override {
    promotion = Picture;
  }
  // Returns the shell's code as the verdict on the start. Waiting up to ten seconds for the
  // started process gives the updater time to write its marker before the test looks for it.
  // started counts every call, even one where the shell failed.
  int OpenUpdater(const std::string& Path) override {
    if (beforeStart) beforeStart(Path);
    win::TShellResult r = win::ShellOpenTracked(nullptr, Path, SW_SHOWNORMAL);
    if (r.Process) WaitForSingleObject(r.Process.Get(), 10000);
    ++started;
    return static_cast<int>(r.Code);
  }
  void CloseForUpdate() override { closed = true; }

  // Runs between the verification and the start.
  std::function<void(const std::string& Path)> beforeStart;
  bool update = true;
  bool splash = false;
  std::string promotion;
  int started = 0;
  bool closed = false;

private:
  std::string folder_;
};

// The log entry (request line and headers) of the first request whose line contains Part.
std::string LogEntry(const std::string& log, const std::string& part) {
  const size_t at = log.find(part);
  if (at == std::string::npos) return {};
  // Entries are separated by a blank line, so the entry runs from the blank line before Part to
  // the one after it. With no blank line before Part, it starts at the top of the log.
  const size_t start = log.rfind("\n\n", at);
  const size_t end = log.find("\n\n", at);
  // The length end - start reaches two bytes past end, so the entry keeps its closing newline. For
  // example, with start 10 and end 40 it covers bytes 12 to 41. From the top of the log, end -
  // npos wraps to end + 1 bytes, which again ends on a newline. Either way every header line, the
  // last one included, ends in the \n the tests search for. With no blank line after Part, the
  // entry takes the rest of the log.
  return log.substr(start == std::string::npos ? 0 : start + 2,
                    end == std::string::npos ? std::string::npos : end - start);
}

// Members are built in declaration order: the host needs the profile's path and the client needs
// the host, so this order must stay.
struct UpdateWinTest : ::testing::Test {
  testsupport::ScratchDir profile;
  TTestHost host{profile.Path()};
  app::TUpdateClient client{host};
  // A file written at scratch + "update\\x" is fetched at /scratch/update/x, as Publish pairs
  // them.
  const std::string scratch = testsupport::FixtureScratchDir();
  // The header the update server is expected to get: the user name is & followed by the host's
  // location, and the password after the colon is empty.
  const std::string auth = "Authorization: Basic " + base::Base64Encode("&Springfield, IL:");

  void SetUp() override {
    // An ASSERT in SetUp ends the test before its body runs, so no test body runs without the
    // fixture server or a scratch folder.
    ASSERT_NE(testsupport::FixturePort(), 0) << "needs the test bed's fixture server";
    ASSERT_FALSE(scratch.empty());
    client.SetTransport(std::make_shared<win::WinHttpTransport>());
    // value_or("") turns a key file that cannot be parsed into an empty key, which the size check
    // below then rejects.
    const std::string key =
        base::EcdsaP256KeyFromSpki(
            testsupport::ReadFileBytes(testsupport::BuildPath("tests/app/update/server/keys/public.der")))
            .value_or("");
    ASSERT_EQ(key.size(), 64u) << "the key is made by the update_test_files test";
    // The real verifier is used, so only an updater whose signature matches this public key
    // passes.
    client.SetUpdaterCheck(key, win::VerifyEcdsaP256Sha256);
    // Everything the server logged before this point, including earlier tests' requests, is left
    // out of FixtureLog.
    MarkLog();
  }
  // The log from the last mark on.
  void MarkLog() { mark = testsupport::FixtureServerLog().size(); }
  std::string FixtureLog() const {
    const std::string log = testsupport::FixtureServerLog();
    // std::min keeps substr from throwing out_of_range if the log is now shorter than the mark.
    return log.substr(std::min(mark, log.size()));
  }
  size_t mark = 0;
  // A folder of the scratch folder with the given control file, as an update base.
  std::string Publish(const std::string& folder, const std::string& version) {
    // Publish writes only Version.txt. Any other file a test needs, such as Message.txt or an
    // updater with its signature, must be written by the test or already be in the folder.
    base::ForceDirectories(scratch + "update\\" + folder);
    EXPECT_TRUE(base::WriteFileAtomic(scratch + "update\\" + folder + "\\Version.txt", version));
    return testsupport::FixtureUrl("/scratch/update/" + folder + "/");
  }
};

TEST_F(UpdateWinTest, ServerMessageWithTheExactHeaders) {
  // Code 21 makes the client fetch Message.txt and show its three lines as the caption, message
  // and detail.
  const std::string base = Publish("msg", "1.0.0.21 message\r\n");
  ASSERT_TRUE(
      base::WriteFileAtomic(scratch + "update\\msg\\Message.txt", "From the server\r\nA message\r\nIts detail\r\n"));
  client.SetUpdateBase(base);
  testsupport::TMsgRecorder boxes;
  client.CheckForUpdate(false);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "From the server");
  EXPECT_EQ(boxes.Shown[0].Message, "A message");
  EXPECT_EQ(boxes.Shown[0].Detail, "Its detail");

  const std::string log = FixtureLog();
  // The control file's request carries the language code after the version and C; the message's
  // request carries only C.
  const std::string version = LogEntry(log, "GET /scratch/update/msg/Version.txt");
  EXPECT_NE(version.find("User-Agent: Mozilla/3.0 (compatible; Brisa:2.1.0.7CENU)\n"), std::string::npos) << version;
  EXPECT_NE(version.find(auth + "\n"), std::string::npos) << version;
  const std::string message = LogEntry(log, "GET /scratch/update/msg/Message.txt");
  EXPECT_NE(message.find("User-Agent: Mozilla/3.0 (compatible; Brisa:2.1.0.7C)\n"), std::string::npos) << message;
  EXPECT_NE(message.find(auth + "\n"), std::string::npos) << message;
}

TEST_F(UpdateWinTest, TheLocationGoesNowhereElse) {
  // A redirect to another host (the same server by another name) carries no location.
  Publish("moved", "1.0.0.70 none\r\n");
  // localhost is the same fixture server under another name, so the client must treat it as
  // another host.
  const std::string other = "http://localhost:" + std::to_string(testsupport::FixturePort()) + "/scratch/update/moved/";
  client.SetUpdateBase(testsupport::FixtureUrl("/goto?to=" + other));
  testsupport::TMsgRecorder boxes;
  client.CheckForUpdate(false);
  ASSERT_EQ(boxes.Shown.size(), 1u) << "the control file arrived through the redirect";
  std::string log = FixtureLog();
  // The first hop goes to the update server's own host, so the location is sent there but not past
  // the redirect.
  EXPECT_NE(LogEntry(log, "GET /goto").find(auth), std::string::npos);
  const std::string moved = LogEntry(log, "GET /scratch/update/moved/Version.txt");
  ASSERT_FALSE(moved.empty()) << log;
  EXPECT_EQ(moved.find("Authorization:"), std::string::npos) << moved;

  // Nor to the promotion's address.
  MarkLog();
  base::ForceDirectories(scratch + "update\\promo");
  ASSERT_TRUE(base::WriteFileAtomic(scratch + "update\\promo\\Promo.png", "\x89PNG not really"));
  client.SetUpdateBase(Publish("promo", "1.0.0.10 promo\r\n" +
                                            testsupport::FixtureUrl("/scratch/update/promo/Promo.png") +
                                            "\r\nNews=http://example.com/\r\n"));
  host.splash = true;
  client.CheckForUpdate(true);
  // The picture is saved in the profile folder under its own file name.
  EXPECT_EQ(host.promotion, profile.File("Promo.png"));
  log = FixtureLog();
  const std::string promo = LogEntry(log, "GET /scratch/update/promo/Promo.png");
  ASSERT_FALSE(promo.empty()) << log;
  EXPECT_EQ(promo.find("Authorization:"), std::string::npos) << promo;
  // The picture's request carries neither the location nor the C and language code.
  EXPECT_NE(promo.find("User-Agent: Mozilla/3.0 (compatible; Brisa:2.1.0.7)\n"), std::string::npos) << promo;
}

TEST_F(UpdateWinTest, CookiesGoBackToTheHostAndPathThatSetThem) {
  // The control file's answer sets cookies; the server message asked for next carries back those
  // that apply to it, and no others.
  const std::string base = Publish("cookie", "1.0.0.21 message\r\n");
  ASSERT_TRUE(base::WriteFileAtomic(scratch + "update\\cookie\\Message.txt", "From the server\r\nA message\r\n"));
  // The headers file gives the answer to Version.txt these Set-Cookie lines.
  ASSERT_TRUE(base::WriteFileAtomic(scratch + "update\\cookie\\Version.txt.headers",
                                    "Set-Cookie: visit=1; Path=/scratch/update/cookie\n"
                                    "Set-Cookie: wide=2; Path=/\n"
                                    "Set-Cookie: narrow=3; Path=/scratch/update/cookie/Version.txt\n"
                                    "Set-Cookie: elsewhere=4; Domain=example.com\n"
                                    "Set-Cookie: secure=5; Secure\n"));
  client.SetUpdateBase(base);
  testsupport::TMsgRecorder boxes;
  client.CheckForUpdate(false);
  ASSERT_EQ(boxes.Shown.size(), 1u);
  std::string log = FixtureLog();
  const std::string version = LogEntry(log, "GET /scratch/update/cookie/Version.txt");
  // A fresh client has no cookies, so the first request carries none.
  EXPECT_EQ(version.find("Cookie:"), std::string::npos) << version;
  const std::string message = LogEntry(log, "GET /scratch/update/cookie/Message.txt");
  // Message.txt falls under the paths of visit and wide. narrow's path is Version.txt itself, so
  // narrow is not sent here.
  EXPECT_NE(message.find("\nCookie: visit=1; wide=2\n"), std::string::npos) << message;
  // The three kept are visit, wide and narrow.
  EXPECT_EQ(client.CookieManager()->Count(), 3u) << "the other host's and the secure one were refused";

  // A cookie set by a redirect goes with the next hop to the same host...
  MarkLog();
  Publish("hop", "1.0.0.70 none\r\n");
  // The goto endpoint sets the URL-encoded cookie hop=6 with Path=/ in its redirect and sends the
  // client on to the hop folder.
  client.SetUpdateBase(testsupport::FixtureUrl("/goto?cookie=hop%3D6%3B%20Path%3D%2F&to=" +
                                               testsupport::FixtureUrl("/scratch/update/hop/")));
  client.CheckForUpdate(true);
  log = FixtureLog();
  // visit's path covers neither /goto nor the hop folder, so only wide goes to /goto, and hop
  // joins it on the next hop.
  EXPECT_NE(LogEntry(log, "GET /goto").find("\nCookie: wide=2\n"), std::string::npos) << log;
  EXPECT_NE(LogEntry(log, "GET /scratch/update/hop/Version.txt").find("\nCookie: wide=2; hop=6\n"), std::string::npos)
      << log;

  // ...and none goes to another host (the same server by another name).
  MarkLog();
  const std::string other = "http://localhost:" + std::to_string(testsupport::FixturePort()) + "/scratch/update/hop/";
  client.SetUpdateBase(testsupport::FixtureUrl("/goto?to=" + other));
  client.CheckForUpdate(true);
  log = FixtureLog();
  const std::string moved = LogEntry(log, "GET /scratch/update/hop/Version.txt");
  ASSERT_FALSE(moved.empty()) << log;
  // The Host header proves the request really went to the other name.
  EXPECT_NE(moved.find("Host: localhost:"), std::string::npos) << moved;
  EXPECT_EQ(moved.find("Cookie:"), std::string::npos) << moved;
}

TEST_F(UpdateWinTest, FailedAndEmptyAnswersLeaveNoFile) {
  base::ForceDirectories(scratch + "update\\files");
  // An empty file makes the server give a successful but empty answer.
  ASSERT_TRUE(base::WriteFileAtomic(scratch + "update\\files\\empty.txt", ""));
  EXPECT_FALSE(client.DownloadFile(testsupport::FixtureUrl("/status/404"), "", "", "agent", "A.txt"));
  EXPECT_FALSE(base::FileExists(profile.File("A.txt")));
  EXPECT_FALSE(client.DownloadFile(testsupport::FixtureUrl("/status/500"), "", "", "agent", "A.txt"));
  EXPECT_FALSE(base::FileExists(profile.File("A.txt")));
  // DownloadFile reports success here, yet an empty answer leaves no file behind.
  EXPECT_TRUE(
      client.DownloadFile(testsupport::FixtureUrl("/scratch/update/files/empty.txt"), "", "", "agent", "A.txt"));
  EXPECT_FALSE(base::FileExists(profile.File("A.txt")));
  // The truncate endpoint cuts the answer short, which fails the download.
  EXPECT_FALSE(client.DownloadFile(testsupport::FixtureUrl("/truncate/net/sample.txt"), "", "", "agent", "A.txt"));
  EXPECT_FALSE(base::FileExists(profile.File("A.txt")));
}

TEST_F(UpdateWinTest, OnlyASignedUpdaterRuns) {
  struct Case {
    const char* folder;
    bool runs;
  } cases[] = {{"unsigned", false}, {"forged", false}, {"signed", true}};
  for (const Case& c : cases) {
    // The counters and the marker are reset for each case, so one case's run cannot count for the
    // next.
    host.started = 0;
    host.closed = false;
    base::DeleteFile(profile.File("updater-ran.txt"));
    client.SetUpdateBase(Publish(c.folder, "2.0.0.1 offer\r\n"));
    testsupport::TMsgRecorder boxes;
    // OK accepts the offer. For a refused updater, a second box follows it.
    boxes.Answer(base::MsgOk);
    client.CheckForUpdate(true);
    EXPECT_EQ(base::FileExists(profile.File("updater-ran.txt")), c.runs) << c.folder;
    EXPECT_EQ(host.closed, c.runs) << c.folder;
    EXPECT_EQ(host.started, c.runs ? 1 : 0) << c.folder;
    if (!c.runs) {
      // A refused updater is not left in the profile.
      EXPECT_FALSE(base::FileExists(profile.File("Update.exe"))) << c.folder;
      ASSERT_EQ(boxes.Shown.size(), 2u) << c.folder;
      EXPECT_EQ(boxes.Shown[1].Message, base::UIText(base::TUIText::UPDATE_NOT)) << c.folder;
      EXPECT_EQ(boxes.Shown[1].Detail, base::UIText(base::TUIText::UPDATE_UNVERIFIED)) << c.folder;
    }
  }
}

// The offer as the user meets it in the real box: it names the version, and "No Thanks!" clicked
// as the box comes declines this offer only; the next check offers again.
TEST_F(UpdateWinTest, NoThanksOnTheOfferAsItComesDeclinesOnlyThisOffer) {
  client.SetUpdateBase(Publish("offer-only", "2.0.0.1 New version\r\n"));
  // For this scope, boxes go to the real dialog window instead of a recorder.
  base::TMsgSinkScope realBoxes(controls::ShowMsgDialogWindow);
  struct Seen {
    int boxes = 0;
    bool askShown = false, askTicked = true;
    std::string detail;
  } seen;
  TTimer clicker(nullptr);
  clicker.SetInterval(50);
  // Each tick does nothing until a box with a visible second button is up. It then notes what the
  // user would see and clicks that button, the No Thanks! of the test's name.
  clicker.SetOnTimer([&](base::TObject*) {
    TMsgDialog* box = TMsgDialog::Current();
    if (!box || !box->Visible() || !box->Button2->Visible()) return;
    ++seen.boxes;
    seen.askShown = box->cbAsk->Visible();
    seen.askTicked = box->cbAsk->Checked();
    seen.detail = box->Detail->Caption();
    MouseClick(box->Button2, 10, 10);
  });
  clicker.SetEnabled(true);
  client.CheckForUpdate(true);
  EXPECT_EQ(seen.boxes, 1);
  EXPECT_TRUE(seen.askShown);
  EXPECT_FALSE(seen.askTicked) << "the box would turn the offers off without the user seeing it";
  EXPECT_NE(seen.detail.find("2.0.0.1"), std::string::npos) << seen.detail;
  EXPECT_TRUE(host.update);
  // Declining means the updater is never requested.
  EXPECT_EQ(FixtureLog().find("/scratch/update/offer-only/Update.exe"), std::string::npos);
  // The next check offers again.
  client.CheckForUpdate(true);
  // The timer stays on through the second check, so the second box is clicked too.
  clicker.SetEnabled(false);
  EXPECT_EQ(seen.boxes, 2);
}

// Between the verification and the start, the updater is written to, deleted, moved away and
// replaced by another program: none of it may succeed, and what starts is what was verified.
TEST_F(UpdateWinTest, OnlyTheVerifiedUpdaterStartsWhateverHappensToItsFile) {
  const std::wstring other = win::Wide(profile.File("Other.exe"));
  const std::string signedExe = testsupport::ReadFileBytes(scratch + "update\\signed\\Update.exe");
  ASSERT_FALSE(signedExe.empty());
  struct Attempts {
    bool written = false, deleted = false, moved = false, replaced = false;
    std::string bytesAtStart;
  } got;
  // Runs just before the shell start and tries each way of changing the file. Each outcome is
  // recorded rather than asserted, so every attempt is made.
  host.beforeStart = [&](const std::string& path) {
    const std::wstring exe = win::Wide(path);
    // If the file cannot even be opened for update, written stays false.
    if (FILE* f = _wfopen(exe.c_str(), L"r+b")) {
      std::fseek(f, 0x100, SEEK_SET);
      got.written = std::fwrite("\xCC\xCC\xCC\xCC", 1, 4, f) == 4;
      std::fclose(f);
    }
    got.deleted = DeleteFileW(exe.c_str()) != 0;
    const std::wstring away = win::Wide(profile.File("Away.exe"));
    got.moved = MoveFileExW(exe.c_str(), away.c_str(), 0) != 0;
    // A successful move is undone, so the later attempts act on the path the client will start.
    if (got.moved) MoveFileExW(away.c_str(), exe.c_str(), 0);
    // Inside this lambda, ASSERT_TRUE only returns from the lambda. FALSE lets the copy overwrite
    // an Other.exe left from before.
    ASSERT_TRUE(CopyFileW(win::Wide(testsupport::BuildPath("tests/app/update/server/swapped_updater.exe")).c_str(),
                          other.c_str(), FALSE));
    got.replaced = MoveFileExW(other.c_str(), exe.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
    // The bytes at the path right before the shell start are what the comparison below checks
    // against the signed updater.
    got.bytesAtStart = testsupport::ReadFileBytes(path);
  };
  client.SetUpdateBase(Publish("signed", "2.0.0.1 offer\r\n"));
  testsupport::TMsgRecorder boxes;
  boxes.Answer(base::MsgOk);
  client.CheckForUpdate(true);
  EXPECT_FALSE(got.written);
  EXPECT_FALSE(got.deleted);
  EXPECT_FALSE(got.moved);
  EXPECT_FALSE(got.replaced);
  EXPECT_TRUE(got.bytesAtStart == signedExe) << "the file changed between the verification and the start";
  // swapped_updater is the marker program built with another marker name, so swapped-ran.txt
  // beside the updater means it ran.
  EXPECT_FALSE(base::FileExists(profile.File("swapped-ran.txt"))) << "another program was started";
  EXPECT_TRUE(base::FileExists(profile.File("updater-ran.txt")));
  EXPECT_EQ(host.started, 1);
  EXPECT_TRUE(host.closed);
}

}  // namespace
