// A provider written in the test reaches the fixture server through the real WinHTTP client:
// it probes, downloads, posts and loads icons, and the main window's events see it all.
#include <gtest/gtest.h>

#include "base/files.h"
#include "base/ini_file.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "tests/support/hostile_pictures.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "win/graphics/picture.h"
#include "win/http_client.h"

using namespace service;
using testsupport::FixtureUrl;
using testsupport::ReadFileBytes;
using testsupport::TestDataPath;

namespace {

// The name set here is the folder name the icon tests use under Images in both the data and the
// program folder.
class TFixtureService : public TCustomWxService {
public:
  explicit TFixtureService(base::TComponent* AOwner) : TCustomWxService(AOwner) {
    SetName("NWS");
    SetAvailable(true);
  }
};

// Each test gets its own data and program scratch folders, made the global folders, and a service
// on the WinHTTP transport. Both connect events append "caption|text" to the log, so the log keeps
// the order of events.
class WxServiceWine : public ::testing::Test {
protected:
  void SetUp() override {
    // Every test here needs a live server, so a port of 0 skips the test instead of failing it.
    if (testsupport::FixturePort() == 0) GTEST_SKIP() << "the fixture server is not running";
    SetDataFolder(data.Path());
    SetProgramFolder(program.Path());
    service = base::MakeUnowned<TFixtureService>();
    service->SetTransport(std::make_shared<win::WinHttpTransport>());
    service->SetLocation("KUNV");
    service->OnConnectSuccess = [this](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
    service->OnConnectFailure = [this](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
    // The first probe must succeed so each test starts online. Its log line is then cleared, so
    // each test sees only its own events.
    ASSERT_TRUE(service->CheckHost(FixtureUrl("")));
    log.clear();
  }
  // The service is destroyed first, while the folders it was given are still set. The folders are
  // then cleared so no later test sees this test's scratch paths.
  void TearDown() override {
    service.reset();
    SetDataFolder("");
    SetProgramFolder("");
  }
  // The "Cache\\" folder passed to DownloadToCache lies under the data folder, which is where this
  // helper reads it.
  std::string Cached(const std::string& name) {
    return ReadFileBytes(data.File(base::NativeSeparators("Cache/" + name)));
  }

  testsupport::ScratchDir data, program;
  std::unique_ptr<TFixtureService> service;
  std::vector<std::string> log;
};

// The success line holds host:port/path without the scheme plus ": good", and the failure line
// holds ": fail". Online() follows the latest probe: true after the open port, false after port 1.
TEST_F(WxServiceWine, ProbesAnOpenAndAClosedPort) {
  std::string hostPort = "127.0.0.1:" + std::to_string(testsupport::FixturePort());
  EXPECT_TRUE(service->CheckHost("http://" + hostPort + "/status/200"));
  EXPECT_TRUE(service->Online());
  EXPECT_FALSE(service->CheckHost("http://127.0.0.1:1/x"));
  EXPECT_FALSE(service->Online());
  EXPECT_EQ(log, (std::vector<std::string>{"Connect Success!|" + hostPort + "/status/200: good",
                                           "Connect Failure|127.0.0.1:1/x: fail"}));
}

TEST_F(WxServiceWine, DownloadsWithTheSuiteUserAgentAndFollowsEightRedirects) {
  // The fixture answers "headers" with the request headers it received, so the cached file shows
  // the User-Agent line that was sent.
  ASSERT_TRUE(service->DownloadToCache(FixtureUrl("headers"), "Cache\\", "headers.txt"));
  EXPECT_NE(Cached("headers.txt").find("User-Agent: Mozilla/4.0 (compatible, Orvik Driftel:2.0)\n"), std::string::npos);

  // Eight redirects still end in the body. A ninth fails, creates no file, and logs "url : Too
  // many redirects" with a space before the colon.
  EXPECT_TRUE(service->DownloadToCache(FixtureUrl("redirect/8"), "Cache\\", "r8.txt"));
  EXPECT_EQ(Cached("r8.txt"), "redirects done");
  log.clear();
  EXPECT_FALSE(service->DownloadToCache(FixtureUrl("redirect/9"), "Cache\\", "r9.txt"));
  EXPECT_FALSE(base::FileExists(data.File(base::NativeSeparators("Cache/r9.txt"))));
  EXPECT_EQ(log, std::vector<std::string>{"Connect Failure|" + FixtureUrl("redirect/9") + " : Too many redirects"});
}

TEST_F(WxServiceWine, StatusCodesDecideTheResultAndTheLog) {
  struct Case {
    const char* path;
    bool result;
    const char* logged;
  } cases[] = {{"net/sample.txt", true, "Connect Success!| : OK"},
               {"status/204", false, "Connect Success!| : No Content"},
               {"status/404", false, "Connect Failure| : Not Found"},
               {"status/500", false, "Connect Failure| : Internal Server Error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    log.clear();
    EXPECT_EQ(service->DownloadToCache(FixtureUrl(c.path), "Cache\\", "doc.txt"), c.result);
    std::string expected = c.logged;
    expected.insert(expected.find('|') + 1, FixtureUrl(c.path));
    EXPECT_EQ(log, std::vector<std::string>{expected});
  }
  // Only the first answer replaced the cached copy.
  EXPECT_EQ(Cached("doc.txt"), ReadFileBytes(TestDataPath("net/sample.txt")));
}

// Because the transfer fails, the file from the earlier "status 200" download must stay byte for
// byte. Only the caption prefix of the log line is checked.
TEST_F(WxServiceWine, ATruncatedTransferKeepsThePreviousFile) {
  ASSERT_TRUE(service->DownloadToCache(FixtureUrl("status/200"), "Cache\\", "doc.txt"));
  std::string previous = Cached("doc.txt");
  ASSERT_EQ(previous, "status 200");
  EXPECT_FALSE(service->DownloadToCache(FixtureUrl("truncate/net/sample.txt"), "Cache\\", "doc.txt"));
  EXPECT_EQ(Cached("doc.txt"), previous);
  EXPECT_EQ(log.back().rfind("Connect Failure|", 0), 0u) << log.back();
}

TEST_F(WxServiceWine, TheSettingsBoundTheSizeAndTheTimeOfADownload) {
  // This first download puts "status 200" into doc.txt, so each failing case can show the earlier
  // copy survived.
  ASSERT_TRUE(service->DownloadToCache(FixtureUrl("status/200"), "Cache\\", "doc.txt"));
  struct Case {
    const char* settings;
    const char* path;
    const char* error;
  } cases[] = {{"MaxDownloadMB=1", "big/1048577", "The answer is larger than 1 MB"},
               {"MaxDownloadMB=1", "big/1048577?unsized", "The answer is larger than 1 MB"},
               {"DownloadTimeout=2", "drip/40?every=0.5", "The transfer did not end within 2 s"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    base::TMemIniFile ini;
    // The limits come from the [Wx] section of the settings attached to the service. A fresh ini
    // per case keeps one case's limit out of the next.
    ini.SetText(std::string("[Service0]\nName=NWS\nLocation=KUNV\n[Wx]\n") + c.settings + "\n");
    service->SetIniFile(&ini);
    log.clear();
    EXPECT_FALSE(service->DownloadToCache(FixtureUrl(c.path), "Cache\\", "doc.txt"));
    EXPECT_EQ(log, std::vector<std::string>{"Connect Failure|" + FixtureUrl(c.path) + " : " + c.error});
    EXPECT_EQ(Cached("doc.txt"), "status 200");
    // The ini is local to the loop body, so it is detached before it goes out of scope.
    service->SetIniFile(nullptr);
  }
}

// OnWorkBegin in read mode carries the expected byte count, and OnWork positions never go back and
// end at the file size. There is exactly one OnWorkEnd, and the sender is the service itself. The
// slow fixture path makes more than one step likely.
TEST_F(WxServiceWine, ProgressEventsFollowTheDownload) {
  int64_t expected = -1, last = 0;
  int steps = 0, ends = 0;
  base::TObject* sender = nullptr;
  service->OnWorkBegin = [&](base::TObject* s, TWorkMode m, int64_t n) {
    sender = s;
    if (m == TWorkMode::wmRead) expected = n;
  };
  service->OnWork = [&](base::TObject*, TWorkMode, int64_t n) {
    ++steps;
    EXPECT_GE(n, last);
    last = n;
  };
  service->OnWorkEnd = [&](base::TObject*, TWorkMode) { ++ends; };
  ASSERT_TRUE(service->DownloadToCache(FixtureUrl("slow/net/sample.txt"), "Cache\\", "slow.txt"));
  int64_t size = static_cast<int64_t>(ReadFileBytes(TestDataPath("net/sample.txt")).size());
  EXPECT_EQ(sender, service.get());
  EXPECT_EQ(expected, size);
  EXPECT_GT(steps, 1);
  EXPECT_EQ(last, size);
  EXPECT_EQ(ends, 1);

  // The probe and the HEAD request report no work.
  steps = 0;
  EXPECT_EQ(service->GetContentLength(FixtureUrl("net/sample.txt")), size);
  EXPECT_TRUE(service->URLExists(FixtureUrl("net/sample.txt")));
  EXPECT_FALSE(service->URLExists(FixtureUrl("net/missing.txt")));
  EXPECT_EQ(steps, 0);
}

TEST_F(WxServiceWine, PostsAFormAndGetsTheAnswerBack) {
  base::TStringList list;
  list.Add("city=State College");
  list.Add("state=PA");
  // PostForm sends the list as a form and replaces the list with the answer. The echo shows the
  // space encoded as '+', the pairs joined by '&', and the whole answer as a single line.
  ASSERT_TRUE(service->PostForm(FixtureUrl("echo"), &list));
  EXPECT_EQ(list.Text(), "city=State+College&state=PA\r\n");
}

TEST_F(WxServiceWine, DownloadsToAListAndDeletesTheFile) {
  base::TStringList list;
  // The sample file has 400 lines. The cache copy used to fill the list must be gone afterwards.
  ASSERT_TRUE(service->DownloadToList(FixtureUrl("net/sample.txt"), "sample.txt", &list));
  EXPECT_EQ(list.Count(), 400);
  EXPECT_FALSE(base::FileExists(data.File(base::NativeSeparators("Cache/sample.txt"))));
}

TEST_F(WxServiceWine, LoadsIconsFromTheFoldersTheServerAndThePlaceholder) {
  testsupport::TMsgRecorder boxes;
  TWxPictureOf<TPicture> picture;
  std::string base = FixtureUrl("net/icons/");
  // A served icon, 16 pixels wide, is loaded and also kept under Images/NWS in the data folder.
  ASSERT_TRUE(service->LoadImage(base, "sun.png", &picture));
  EXPECT_EQ(picture.Picture().Width(), 16);
  EXPECT_TRUE(base::FileExists(data.File(base::NativeSeparators("Images/NWS/sun.png"))));

  // A copy in the program folder wins over the server.
  std::string local = program.File(base::NativeSeparators("Images/NWS/day/"));
  base::ForceDirectories(local);
  testsupport::WriteFileBytes(local + "sun.jpg", ReadFileBytes(TestDataPath("net/na.jpg")));
  // The base URL points at a closed port, so the picture can only come from the program folder.
  // "day\\sun.jpg" maps to the day subfolder, and the file written there is a copy of net/na.jpg,
  // 8 pixels wide.
  ASSERT_TRUE(service->LoadImage("http://127.0.0.1:1/none/", "day\\sun.jpg", &picture));
  EXPECT_EQ(picture.Picture().Width(), 8);

  // A file that is no picture: the message box, no copy kept, the placeholder shown.
  testsupport::WriteFileBytes(program.File(base::NativeSeparators("Images/NWS/na.jpg")),
                              ReadFileBytes(TestDataPath("net/na.jpg")));
  // Clearing the picture first means a width of 8 afterwards can only come from the placeholder
  // na.jpg in the program folder.
  picture.Picture().Assign(nullptr);
  EXPECT_FALSE(service->LoadImage(base, "bad.png", &picture));
  // TMsgRecorder collects message boxes instead of showing them. Exactly one box must appear.
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Get Graphic Error");
  EXPECT_FALSE(base::FileExists(data.File(base::NativeSeparators("Images/NWS/bad.png"))));
  EXPECT_EQ(picture.Picture().Width(), 8);
}

// An icon is shown in a few dozen pixels: a served one of 64 megapixels (a file of 8 KB) is refused
// before its pixels are made, as a picture that does not load is, and the placeholder stands.
TEST_F(WxServiceWine, AServedIconOfTensOfMegapixelsIsRefusedBeforeItsPixelsAreMade) {
  const std::string scratch = testsupport::FixtureScratchDir();
  // The fixture serves this folder under "scratch/", so the huge icon can be written there at run
  // time.
  if (scratch.empty()) GTEST_SKIP() << "the fixture server has no scratch folder";
  // 8192 × 8192 is 67108864 pixels, yet a blank palette image compresses to under 16 KB, as the
  // assertion checks.
  const std::string huge = testsupport::BlankPalettePng(8192, 8192);
  ASSERT_LT(huge.size(), 16u * 1024);
  testsupport::WriteFileBytes(scratch + "wx_service_huge_icon.png", huge);
  // The placeholder must exist in the program folder, or the width check would have nothing to
  // fall back to.
  base::ForceDirectories(program.File(base::NativeSeparators("Images/NWS/")));
  testsupport::WriteFileBytes(program.File(base::NativeSeparators("Images/NWS/na.jpg")),
                              ReadFileBytes(TestDataPath("net/na.jpg")));
  testsupport::TMsgRecorder boxes;
  TWxPictureOf<TPicture> picture;
  EXPECT_FALSE(service->LoadImage(FixtureUrl("scratch/"), "wx_service_huge_icon.png", &picture));
  EXPECT_EQ(picture.Picture().Width(), 8) << "the placeholder";
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Caption, "Get Graphic Error");
  EXPECT_FALSE(base::FileExists(data.File(base::NativeSeparators("Images/NWS/wx_service_huge_icon.png"))));
}

}  // namespace
