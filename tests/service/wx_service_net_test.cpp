// The network half of the weather service with a scripted transport: what it asks for, what it
// logs, what it leaves in the cache.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <map>

#include "base/files.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"

using namespace service;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

// One canned reply: the response Send returns and the body it feeds to the sink.
struct Scripted {
  base::HttpResponse response;
  std::string body;
};

// Records every request and probe, and replays the scripted answers in the order queued; once they
// run out, Send returns a response holding only an error text.
class FakeTransport : public base::IHttpTransport {
public:
  std::vector<base::HttpRequest> requests;
  std::deque<Scripted> answers;
  std::vector<std::pair<std::string, int>> probes;
  bool probeAnswer = true;

  // Status 0 marks that no response arrived (responded is false), which together with error models
  // a network failure; contentLength is the body's size.
  void Answer(int status, const std::string& text, const std::string& body = "", std::string error = "") {
    Scripted s;
    s.response.responded = status != 0;
    s.response.statusCode = status;
    s.response.statusText = text;
    s.response.contentLength = static_cast<int64_t>(body.size());
    s.response.error = std::move(error);
    s.body = body;
    answers.push_back(s);
  }

  base::HttpResponse Send(const base::HttpRequest& request, const base::HttpBodySink& sink,
                          const base::HttpWorkEvents* work) override {
    requests.push_back(request);
    Scripted s;
    if (!answers.empty()) {
      s = answers.front();
      answers.pop_front();
    } else {
      s.response.error = "no answer scripted";
    }
    // Work is reported as begin with the total, progress after each half, then end, so a 12-byte
    // body gives begin 12, 6, 12, end.
    if (work && work->onWorkBegin) work->onWorkBegin(base::TWorkMode::wmRead, static_cast<int64_t>(s.body.size()));
    if (sink && !s.body.empty()) {
      // Half of it, then the rest: a sink sees pieces.
      size_t half = s.body.size() / 2;
      sink(std::string_view(s.body).substr(0, half));
      if (work && work->onWork) work->onWork(base::TWorkMode::wmRead, static_cast<int64_t>(half));
      sink(std::string_view(s.body).substr(half));
      if (work && work->onWork) work->onWork(base::TWorkMode::wmRead, static_cast<int64_t>(s.body.size()));
    }
    if (work && work->onWorkEnd) work->onWorkEnd(base::TWorkMode::wmRead);
    return s.response;
  }

  // Records host and port and answers probeAnswer, whatever the timeout.
  bool Probe(std::string_view host, int port, int timeoutMs, std::string* error) override {
    probes.emplace_back(std::string(host), port);
    return probeAnswer;
  }
};

// The name "Acu" selects the settings section whose Name=Acu and the Images/Acu folder for
// pictures; Available is set so the service acts at all.
class TTestService : public TCustomWxService {
public:
  explicit TTestService(base::TComponent* AOwner) : TCustomWxService(AOwner) {
    SetName("Acu");
    SetAvailable(true);
  }
  // Lets a test put the service online without a probe.
  void SetOnline(bool Value) { FOnline = Value; }
  TWxPicture* Thumbnail() const { return FRadarThumbnail.get(); }
  int searches = 0;
  // Counts searches and adds one fixed result after the base search, so a test can tell whether a
  // new search ran.
  void SearchLocations(const std::string& Query) override {
    ++searches;
    TCustomWxService::SearchLocations(Query);
    AddLocation("State College, PA", "16801");
  }
};

// A picture that "loads" any file not starting with "bad".
class FakePicture : public TWxPicture {
public:
  std::string loaded;
  // Content starting with "bad" throws, which drives LoadImage's error path; anything else records
  // the file name.
  void LoadFromFile(const std::string& FileName) override {
    std::string bytes = ReadFileBytes(FileName);
    if (bytes.rfind("bad", 0) == 0) throw base::Exception("not a picture");
    loaded = FileName;
  }
  // Copies the loaded name from another FakePicture; any other source leaves it empty.
  void Assign(const TWxPicture* Source) override {
    auto* s = dynamic_cast<const FakePicture*>(Source);
    loaded = s ? s->loaded : "";
  }
};

// Joins folder and relative path and converts to the platform's separators, so expected paths
// compare on any system.
std::string Path(const std::string& folder, const std::string& relative) {
  return base::NativeSeparators(folder + relative);
}

class WxServiceNet : public ::testing::Test {
protected:
  // Points the data and program folders at scratch folders, wires the scripted transport, and
  // stores location 16801, which DownloadToCache requires. Both connect events log "caption|text"
  // into one list.
  void SetUp() override {
    SetDataFolder(data.Path());
    SetProgramFolder(program.Path());
    transport = std::make_shared<FakeTransport>();
    service = base::MakeUnowned<TTestService>();
    service->SetTransport(transport);
    service->SetLocation("16801");
    service->OnConnectSuccess = [this](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
    service->OnConnectFailure = [this](const std::string& c, const std::string& t) { log.push_back(c + "|" + t); };
  }
  // The service goes first because destroying it purges the cache, which still needs the data
  // folder.
  void TearDown() override {
    service.reset();
    SetDataFolder("");
    SetProgramFolder("");
  }

  testsupport::ScratchDir data, program;
  std::shared_ptr<FakeTransport> transport;
  std::unique_ptr<TTestService> service;
  std::vector<std::string> log;
};

TEST_F(WxServiceNet, CheckHostProbesTheHostOnTheRightPortAndLogsTheRemainder) {
  // https defaults to port 443, anything else to 80 unless a port is given, and the scheme's case
  // does not matter; the log drops the scheme. A bare "localhost" is neither probed nor logged and
  // leaves the service offline.
  struct Case {
    const char* url;
    bool probes;
    const char* host;
    int port;
    const char* logged;
  } cases[] = {
      {"http://w1.weather.gov/xml/current_obs/", true, "w1.weather.gov", 80, "w1.weather.gov/xml/current_obs/"},
      {"HTTP://Forecast.Weather.gov/", true, "Forecast.Weather.gov", 80, "Forecast.Weather.gov/"},
      {"https://api.example.org/v1", true, "api.example.org", 443, "api.example.org/v1"},
      {"http://127.0.0.1:8080/x", true, "127.0.0.1", 8080, "127.0.0.1:8080/x"},
      {"www.example.org", true, "www.example.org", 80, "www.example.org"},
      {"localhost", false, "", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    transport->probes.clear();
    log.clear();
    bool ok = service->CheckHost(c.url);
    EXPECT_EQ(ok, c.probes);
    EXPECT_EQ(service->Online(), c.probes);
    if (!c.probes) {
      EXPECT_TRUE(transport->probes.empty());
      EXPECT_TRUE(log.empty());
      continue;
    }
    ASSERT_EQ(transport->probes.size(), 1u);
    EXPECT_EQ(transport->probes[0].first, c.host);
    EXPECT_EQ(transport->probes[0].second, c.port);
    // A good probe logs "Connect Success!" with host and path and the word good.
    EXPECT_EQ(log, std::vector<std::string>{std::string("Connect Success!|") + c.logged + ": good"});
  }
}

TEST_F(WxServiceNet, AFailedProbeLogsAndGoesOffline_AnEmptyAddressChangesNothing) {
  service->SetOnline(true);
  transport->probeAnswer = false;
  // A failed probe logs the failure and turns the service offline even though it was online
  // before.
  EXPECT_FALSE(service->CheckHost("http://w1.weather.gov/"));
  EXPECT_FALSE(service->Online());
  EXPECT_EQ(log, std::vector<std::string>{"Connect Failure|w1.weather.gov/: fail"});

  service->SetOnline(true);
  // An empty address returns false, sends no probe and leaves the online state as it was.
  EXPECT_FALSE(service->CheckHost(""));
  EXPECT_TRUE(service->Online());
  EXPECT_EQ(transport->probes.size(), 1u);
}

TEST_F(WxServiceNet, CheckOnlineProbesTheStoredBase) {
  base::TMemIniFile ini;
  ini.SetText("[Service0]\nName=Acu\nhttpBase=http://www.example.com/weather/\nLocation=16801\n");
  service->SetIniFile(&ini);
  // CheckOnline takes httpBase from the section whose Name matches the service and probes its
  // host.
  EXPECT_TRUE(service->CheckOnline());
  ASSERT_EQ(transport->probes.size(), 1u);
  EXPECT_EQ(transport->probes[0].first, "www.example.com");
}

TEST_F(WxServiceNet, GetContentLengthSkipsDynamicAddressesAndReadsTheHeadAnswer) {
  // Empty addresses, Current_obs and SOAP paths, and anything with a query string answer -1
  // without any request; URLExists follows the same rule.
  for (const char* url : {"", "http://h/xml/Current_obs/KUNV.xml", "http://h/SOAP/server", "http://h/a?b=1"})
    EXPECT_EQ(service->GetContentLength(url), -1) << url;
  EXPECT_FALSE(service->URLExists("http://h/a?b=1"));
  EXPECT_TRUE(transport->requests.empty());

  transport->Answer(200, "OK", "12345");
  // Otherwise one HEAD request without user agent or redirects; the length comes from the
  // response, and its status text is put in ResponseText.
  EXPECT_EQ(service->GetContentLength("http://h/radar.gif"), 5);
  ASSERT_EQ(transport->requests.size(), 1u);
  const base::HttpRequest& head = transport->requests[0];
  EXPECT_EQ(head.method, base::THttpMethod::Head);
  EXPECT_EQ(head.userAgent, "");
  EXPECT_EQ(head.maxRedirects, 0);
  EXPECT_EQ(service->ResponseText().Text(), "OK\r\n");

  transport->Answer(404, "Not Found");
  EXPECT_FALSE(service->URLExists("http://h/missing.gif"));
  transport->Answer(204, "No Content");
  // A 204 logs as success yet answers -1, and a transport error is logged with its own text.
  EXPECT_EQ(service->GetContentLength("http://h/empty"), -1);
  transport->Answer(0, "", "", "The server name could not be resolved");
  EXPECT_EQ(service->GetContentLength("http://nowhere/x"), -1);
  EXPECT_EQ(log, (std::vector<std::string>{
                     "Connect Success!|http://h/radar.gif : OK", "Connect Failure|http://h/missing.gif : Not Found",
                     "Connect Success!|http://h/empty : No Content",
                     "Connect Failure|http://nowhere/x : The server name could not be resolved"}));
}

TEST_F(WxServiceNet, DownloadToCacheNeedsOnlineAndALocation) {
  // Offline, and then online with an empty location, both refuse before any request is made.
  EXPECT_FALSE(service->DownloadToCache("http://h/a.xml", "Cache\\", "a.xml"));  // offline
  service->SetOnline(true);
  service->SetLocation("");
  EXPECT_FALSE(service->DownloadToCache("http://h/a.xml", "Cache\\", "a.xml"));
  EXPECT_TRUE(transport->requests.empty());
}

TEST_F(WxServiceNet, DownloadToCacheFollowsTheRequestConventionsAndReportsWork) {
  service->SetOnline(true);
  std::vector<std::string> work;
  service->OnWorkBegin = [&](base::TObject* s, TWorkMode, int64_t n) { work.push_back("begin " + std::to_string(n)); };
  service->OnWork = [&](base::TObject*, TWorkMode, int64_t n) { work.push_back(std::to_string(n)); };
  service->OnWorkEnd = [&](base::TObject*, TWorkMode) { work.push_back("end"); };
  transport->Answer(200, "OK", "<xml>1</xml>");
  EXPECT_TRUE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));
  EXPECT_EQ(ReadFileBytes(Path(data.Path(), "Cache/AcuCurrent.xml")), "<xml>1</xml>");
  const base::HttpRequest& r = transport->requests.at(0);
  EXPECT_EQ(r.method, base::THttpMethod::Get);
  // Every GET carries the fixed user agent, follows up to 8 redirects, and waits 9 s to connect
  // and 60 s to receive.
  EXPECT_EQ(r.userAgent, "Mozilla/4.0 (compatible, Orvik Driftel:2.0)");
  EXPECT_EQ(r.maxRedirects, 8);
  EXPECT_EQ(r.connectTimeoutMs, 9000);
  EXPECT_EQ(r.receiveTimeoutMs, 60000);
  // The transport's work events reach the service's handlers unchanged.
  EXPECT_EQ(work, (std::vector<std::string>{"begin 12", "6", "12", "end"}));
  EXPECT_EQ(log, std::vector<std::string>{"Connect Success!|http://h/a.xml : OK"});
}

TEST_F(WxServiceNet, RequestsCarryTheSizeLimitAndTheDeadlineOfTheSettings) {
  // MaxDownloadMB and DownloadTimeout from the [Wx] section become maxBodyBytes and deadlineMs,
  // the timeout in seconds. Empty, zero, negative or non-numeric values fall back to 16 MB and 120
  // s, and a huge timeout is capped at 86400000 ms.
  struct Case {
    const char* settings;
    int64_t maxBytes;
    int deadlineMs;
  } cases[] = {
      {"", 16 << 20, 120000},
      {"[Wx]\nMaxDownloadMB=1\nDownloadTimeout=5\n", 1 << 20, 5000},
      // A slip never lifts the bound: nothing, zero, negative and text take the defaults.
      {"[Wx]\nMaxDownloadMB=0\nDownloadTimeout=-4\n", 16 << 20, 120000},
      {"[Wx]\nMaxDownloadMB=lots\nDownloadTimeout=\n", 16 << 20, 120000},
      {"[Wx]\nMaxDownloadMB=4096\nDownloadTimeout=999999999\n", int64_t{4096} << 20, 86400000},
  };
  service->SetOnline(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings);
    base::TMemIniFile ini;
    ini.SetText(std::string("[Service0]\nName=Acu\nLocation=16801\n") + c.settings);
    service->SetIniFile(&ini);
    transport->requests.clear();
    // Both answers are queued first because the transport replays them in order to the GET and
    // then the POST.
    transport->Answer(200, "OK", "x");
    base::TStringList list;
    transport->Answer(200, "OK", "y");
    service->DownloadToCache("http://h/a.xml", "Cache\\", "a.xml");
    service->PostForm("http://h/find", &list);
    ASSERT_EQ(transport->requests.size(), 2u);
    for (const base::HttpRequest& r : transport->requests) {
      EXPECT_EQ(r.maxBodyBytes, c.maxBytes);
      EXPECT_EQ(r.deadlineMs, c.deadlineMs);
    }
    // Detached so the service holds no pointer to the loop's ini once it goes out of scope.
    service->SetIniFile(nullptr);
  }
}

TEST_F(WxServiceNet, RequestsOfOneSequenceEndByItsDeadlineAndNoneStartsAfterIt) {
  base::TMemIniFile ini;
  ini.SetText("[Service0]\nName=Acu\nLocation=16801\n[Wx]\nDownloadTimeout=120\n");
  service->SetIniFile(&ini);
  service->SetOnline(true);
  std::string bytes;
  {
    // The scope bounds every request inside it to what is left of 4000 ms, and the connect and
    // receive timeouts are cut to fit as well.
    TRequestDeadlineScope sequence(*service, 4000);
    transport->Answer(200, "OK", "x");
    EXPECT_TRUE(service->FetchDocument("http://h/a.xml", "a.xml", false, bytes));
    {
      // A later deadline inside does not lift the sequence's.
      TRequestDeadlineScope inner(*service, 60000);
      transport->Answer(200, "OK", "y");
      base::TStringList list;
      EXPECT_TRUE(service->PostForm("http://h/find", &list));
    }
    ASSERT_EQ(transport->requests.size(), 2u);
    for (const base::HttpRequest& r : transport->requests) {
      EXPECT_GT(r.deadlineMs, 0);
      EXPECT_LE(r.deadlineMs, 4000);
      EXPECT_LE(r.connectTimeoutMs, 4000);
      EXPECT_LE(r.receiveTimeoutMs, 4000);
    }
  }
  {
    // Its time is up: the request is not sent, and fails with the sequence's deadline.
    TRequestDeadlineScope passed(*service, 0);
    log.clear();
    EXPECT_FALSE(service->FetchDocument("http://h/b.xml", "b.xml", false, bytes));
    EXPECT_EQ(transport->requests.size(), 2u);
    ASSERT_EQ(log.size(), 1u);
    // The failure is logged with the text base::DeadlineError gives for the sequence's deadline.
    EXPECT_EQ(log[0], "Connect Failure|http://h/b.xml : " + base::DeadlineError(0));
  }
  // Outside any sequence a request has the settings' whole deadline again.
  transport->Answer(200, "OK", "z");
  EXPECT_TRUE(service->FetchDocument("http://h/c.xml", "c.xml", false, bytes));
  ASSERT_EQ(transport->requests.size(), 3u);
  // Once the scopes end, the settings' 120 s deadline and the 9 s connect timeout apply again.
  EXPECT_EQ(transport->requests[2].deadlineMs, 120000);
  EXPECT_EQ(transport->requests[2].connectTimeoutMs, 9000);
  service->SetIniFile(nullptr);
}

TEST_F(WxServiceNet, AnAnswerBeyondTheLimitFailsAndIsNeverStored) {
  base::TMemIniFile ini;
  ini.SetText("[Service0]\nName=Acu\nLocation=16801\n[Wx]\nMaxDownloadMB=1\n");
  service->SetIniFile(&ini);
  service->SetOnline(true);
  std::string target = Path(data.Path(), "Cache/AcuCurrent.xml");
  transport->Answer(200, "OK", "good copy");
  ASSERT_TRUE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));

  // Exactly the limit is still taken; one byte more is not, whatever the transport does.
  const std::string limit(1 << 20, 'a');
  transport->Answer(200, "OK", limit);
  EXPECT_TRUE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));
  EXPECT_EQ(ReadFileBytes(target).size(), limit.size());
  transport->Answer(200, "OK", "good copy");
  ASSERT_TRUE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));

  log.clear();
  transport->Answer(200, "OK", limit + "b");
  // One byte over the limit fails, the cached file keeps the previous copy, and the logged error
  // names the limit in MB.
  EXPECT_FALSE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));
  EXPECT_EQ(ReadFileBytes(target), "good copy");
  base::TStringList list;
  list.Add("q=1");
  transport->Answer(200, "OK", limit + "b");
  EXPECT_FALSE(service->PostForm("http://h/find", &list));
  // A failed post leaves the list's lines as they were.
  EXPECT_EQ(list.Text(), "q=1\r\n");
  EXPECT_EQ(log, (std::vector<std::string>{"Connect Failure|http://h/a.xml : The answer is larger than 1 MB",
                                           "Connect Failure|http://h/find : The answer is larger than 1 MB"}));
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(Path(data.Path(), "Cache"))) ++files;
  // Only the one cache file exists: a refused answer leaves no partial or extra file behind.
  EXPECT_EQ(files, 1u);
  service->SetIniFile(nullptr);
}

TEST_F(WxServiceNet, FetchDocumentWritesTheCacheFileOnlyWhenItIsKept) {
  std::string bytes;
  // Offline, nothing is requested.
  EXPECT_FALSE(service->FetchDocument("http://h/a.xml", "a.xml", false, bytes));  // offline
  EXPECT_TRUE(transport->requests.empty());
  service->SetOnline(true);
  // An empty 200 body fails though the log reports success; bytes is empty whenever the result is
  // false.
  struct Case {
    bool keep;
    int status;
    const char* body;
    bool result;
    const char* logged;
  } cases[] = {
      {false, 200, "<a/>", true, "Connect Success!|http://h/a.xml : OK"},
      {true, 200, "<b/>", true, "Connect Success!|http://h/a.xml : OK"},
      {false, 404, "gone", false, "Connect Failure|http://h/a.xml : Not Found"},
      {true, 404, "gone", false, "Connect Failure|http://h/a.xml : Not Found"},
      {false, 200, "", false, "Connect Success!|http://h/a.xml : OK"},
      {true, 200, "", false, "Connect Success!|http://h/a.xml : OK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.body) + (c.keep ? " kept" : ""));
    log.clear();
    transport->requests.clear();
    base::DeleteFile(Path(data.Path(), "Cache/a.xml"));
    transport->Answer(c.status, c.status == 200 ? "OK" : "Not Found", c.body);
    EXPECT_EQ(service->FetchDocument("http://h/a.xml", "a.xml", c.keep, bytes), c.result);
    EXPECT_EQ(bytes, c.result ? c.body : "");
    EXPECT_EQ(log, std::vector<std::string>{c.logged});
    ASSERT_EQ(transport->requests.size(), 1u);
    EXPECT_EQ(transport->requests[0].userAgent, "Mozilla/4.0 (compatible, Orvik Driftel:2.0)");
    // The cache file exists only when keep is asked and the fetch succeeded.
    EXPECT_EQ(base::FileExists(Path(data.Path(), "Cache/a.xml")), c.keep && c.result);
  }
}

TEST_F(WxServiceNet, AFailedRefreshKeepsTheLastGoodCopyAndLeavesNoPartialFile) {
  service->SetOnline(true);
  std::string target = Path(data.Path(), "Cache/AcuCurrent.xml");
  transport->Answer(200, "OK", "good copy");
  ASSERT_TRUE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));

  // Each failing answer, a 204 with no body included, returns false and leaves the last good copy
  // in place.
  struct Case {
    int status;
    const char* text;
    const char* error;
    const char* logged;
  } cases[] = {
      {404, "Not Found", "", "Connect Failure|http://h/a.xml : Not Found"},
      {500, "Internal Server Error", "", "Connect Failure|http://h/a.xml : Internal Server Error"},
      {200, "OK", "The connection closed before the whole answer arrived",
       "Connect Failure|http://h/a.xml : The connection closed before the whole answer arrived"},
      {302, "Found", "Too many redirects", "Connect Failure|http://h/a.xml : Too many redirects"},
      {204, "No Content", "", "Connect Success!|http://h/a.xml : No Content"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    log.clear();
    transport->Answer(c.status, c.text, c.status == 204 ? "" : "partial", c.error);
    EXPECT_FALSE(service->DownloadToCache("http://h/a.xml", "Cache\\", "AcuCurrent.xml"));
    EXPECT_EQ(ReadFileBytes(target), "good copy");
    EXPECT_EQ(log, std::vector<std::string>{c.logged});
  }
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(Path(data.Path(), "Cache"))) ++files;
  EXPECT_EQ(files, 1u);
}

TEST_F(WxServiceNet, A404LeavesNoEmptyFile_AnEmptySuccessIsDeleted) {
  service->SetOnline(true);
  transport->Answer(404, "Not Found");
  // A 404 leaves no file at all.
  EXPECT_FALSE(service->DownloadToCache("http://h/x.xml", "Cache\\", "x.xml"));
  EXPECT_FALSE(base::FileExists(Path(data.Path(), "Cache/x.xml")));
  transport->Answer(200, "OK", "");
  // An empty 200 counts as success, but the empty file is removed.
  EXPECT_TRUE(service->DownloadToCache("http://h/x.xml", "Cache\\", "x.xml"));
  EXPECT_FALSE(base::FileExists(Path(data.Path(), "Cache/x.xml")));
}

TEST_F(WxServiceNet, NamesFromDocumentsCannotLeaveTheDataFolder) {
  service->SetOnline(true);
  // Leading path parts and ".." are dropped from the name and the folder alike, the colon is
  // removed from "C:evil3.txt", and control bytes vanish, so each file lands under the data
  // folder.
  struct Case {
    const char *folder, *name, *landsAt;
  } cases[] = {
      {"Cache\\", "..\\..\\evil.exe", "Cache/evil.exe"},
      {"Cache\\", "../../evil2.exe", "Cache/evil2.exe"},
      {"..\\..\\", "C:evil3.txt", "Cevil3.txt"},
      {"Images\\..\\..\\Acu\\",
       "a\x01"
       "b.png",
       "Images/Acu/ab.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    transport->Answer(200, "OK", "x");
    EXPECT_TRUE(service->DownloadToCache("http://h/f", c.folder, c.name));
    EXPECT_TRUE(base::FileExists(Path(data.Path(), c.landsAt)));
  }
  transport->requests.clear();
  // A name that reduces to nothing is refused before any request.
  EXPECT_FALSE(service->DownloadToCache("http://h/f", "Cache\\", ".."));
  EXPECT_TRUE(transport->requests.empty());
}

TEST_F(WxServiceNet, DownloadToListLoadsTheLinesAndDeletesTheFileUnlessKept) {
  base::TStringList list;
  // An empty URL or a null list fails at once.
  EXPECT_FALSE(service->DownloadToList("", "a.txt", &list));
  EXPECT_FALSE(service->DownloadToList("http://h/a", "a.txt", nullptr));
  service->SetOnline(true);
  transport->Answer(200, "OK", "one\r\ntwo\r\n");
  EXPECT_TRUE(service->DownloadToList("http://h/a", "a.txt", &list));
  EXPECT_EQ(list.CommaText(), "one,two");
  // After loading the lines the downloaded file is deleted unless KeepFiles is set.
  EXPECT_FALSE(base::FileExists(Path(data.Path(), "Cache/a.txt")));

  service->SetKeepFiles(true);
  transport->Answer(200, "OK", "three\n");
  EXPECT_TRUE(service->DownloadToList("http://h/a", "a.txt", &list));
  EXPECT_EQ(list.CommaText(), "three");
  EXPECT_TRUE(base::FileExists(Path(data.Path(), "Cache/a.txt")));

  transport->Answer(500, "Internal Server Error", "oops");
  EXPECT_FALSE(service->DownloadToList("http://h/a", "a.txt", &list));
  // A failed download leaves the list with its previous lines.
  EXPECT_EQ(list.CommaText(), "three");
}

TEST_F(WxServiceNet, PostFormEncodesTheLinesAndReplacesThemWithTheAnswer) {
  base::TStringList list;
  list.Add("city=State College");
  list.Add("zip=16801");
  EXPECT_FALSE(service->PostForm("http://h/find", &list));  // offline
  EXPECT_TRUE(transport->requests.empty());
  service->SetOnline(true);
  transport->Answer(200, "OK", "line 1\nline 2\n");
  EXPECT_TRUE(service->PostForm("http://h/find", &list));
  const base::HttpRequest& r = transport->requests.at(0);
  EXPECT_EQ(r.method, base::THttpMethod::Post);
  // Lines are joined with '&' and spaces encoded as '+'; the answer's lines then replace the list.
  EXPECT_EQ(r.body, "city=State+College&zip=16801");
  EXPECT_EQ(r.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(r.userAgent, "Mozilla/4.0 (compatible, Orvik Driftel:2.0)");
  EXPECT_EQ(list.CommaText(), "\"line 1\",\"line 2\"");

  transport->Answer(0, "", "", "The operation timed out");
  EXPECT_FALSE(service->PostForm("http://h/find", &list));
  // On failure the list still holds the two lines of the previous answer.
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(log.back(), "Connect Failure|http://h/find : The operation timed out");
}

// With KeepFiles nothing is purged; otherwise cache files go, but NWSStations.xml, subfolders and
// files outside the cache stay.
TEST_F(WxServiceNet, PurgeCacheKeepsTheStationListSubFoldersAndKeptFiles) {
  std::string cache = Path(data.Path(), "Cache/");
  base::ForceDirectories(cache + "sub");
  WriteFileBytes(cache + "AcuCurrent.xml", "x");
  WriteFileBytes(cache + "NWSStations.xml", "x");
  WriteFileBytes(Path(cache, "sub/inner.txt"), "x");
  WriteFileBytes(Path(data.Path(), "Images/keep.png"), "x");

  service->SetKeepFiles(true);
  service->PurgeCache();
  EXPECT_TRUE(base::FileExists(cache + "AcuCurrent.xml"));
  service->SetKeepFiles(false);
  service->PurgeCache();
  EXPECT_FALSE(base::FileExists(cache + "AcuCurrent.xml"));
  EXPECT_TRUE(base::FileExists(cache + "NWSStations.xml"));
  EXPECT_TRUE(base::FileExists(Path(cache, "sub/inner.txt")));

  // Destroying the service purges too.
  WriteFileBytes(cache + "AcuAlerts.htm", "x");
  service.reset();
  EXPECT_FALSE(base::FileExists(cache + "AcuAlerts.htm"));
}

class WxServiceImages : public WxServiceNet {
protected:
  // Creates the file's folders first, so a test can place a picture anywhere.
  void Put(const std::string& folder, const std::string& relative, const std::string& bytes) {
    std::string path = Path(folder, relative);
    base::ForceDirectories(base::ExtractFilePath(path));
    WriteFileBytes(path, bytes);
  }
  FakePicture picture;
  testsupport::TMsgRecorder boxes;
};

TEST_F(WxServiceImages, LooksInTheProgramFolderThenTheDataFolderThenDownloads) {
  service->SetOnline(true);
  Put(program.Path(), "Images/Acu/icons/01.png", "p");
  Put(data.Path(), "Images/Acu/icons/01.png", "d");
  Put(data.Path(), "Images/Acu/icons/02.png", "d");

  // A picture is looked up under Images/<service name>/ first in the program folder and then in
  // the data folder, and neither lookup makes a request.
  EXPECT_TRUE(service->LoadImage("http://h/i/", "icons\\01.png", &picture));
  EXPECT_EQ(picture.loaded, Path(program.Path(), "Images/Acu/icons/01.png"));
  EXPECT_TRUE(service->LoadImage("http://h/i/", "icons\\02.png", &picture));
  EXPECT_EQ(picture.loaded, Path(data.Path(), "Images/Acu/icons/02.png"));
  EXPECT_TRUE(transport->requests.empty());

  transport->Answer(200, "OK", "png bytes");
  // Only then is it downloaded from the base address plus the bare file name, without "icons",
  // into the data folder's copy of the path.
  EXPECT_TRUE(service->LoadImage("http://h/i/", "icons\\03.png", &picture));
  EXPECT_EQ(transport->requests.at(0).url, "http://h/i/03.png");
  EXPECT_EQ(picture.loaded, Path(data.Path(), "Images/Acu/icons/03.png"));
  EXPECT_TRUE(boxes.Shown.empty());
}

TEST_F(WxServiceImages, FallsBackToThePlaceholderAndReportsBadPictures) {
  service->SetOnline(true);
  Put(program.Path(), "Images/Acu/na.jpg", "placeholder");
  transport->Answer(404, "Not Found");
  // After a 404 the call fails but loads the placeholder na.jpg from the program folder, without a
  // box.
  EXPECT_FALSE(service->LoadImage("http://h/i/", "04.png", &picture));
  EXPECT_EQ(picture.loaded, Path(program.Path(), "Images/Acu/na.jpg"));
  EXPECT_TRUE(boxes.Shown.empty());

  // A downloaded copy that is no picture: the box, the copy deleted, then the placeholder.
  picture.loaded.clear();
  transport->Answer(200, "OK", "bad bytes");
  EXPECT_FALSE(service->LoadImage("http://h/i/", "05.png", &picture));
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "An error occured loading an Image.");
  EXPECT_EQ(boxes.Shown[0].Caption, "Get Graphic Error");
  EXPECT_EQ(boxes.Shown[0].Icon, base::MsgIconError);
  EXPECT_EQ(boxes.Shown[0].Button2, "btnHidden");
  EXPECT_FALSE(base::FileExists(Path(data.Path(), "Images/Acu/05.png")));
  EXPECT_EQ(picture.loaded, Path(program.Path(), "Images/Acu/na.jpg"));

  // Offline, nothing local and no placeholder: nothing at all.
  service->SetOnline(false);
  std::filesystem::remove(Path(program.Path(), "Images/Acu/na.jpg"));
  picture.loaded.clear();
  EXPECT_FALSE(service->LoadImage("http://h/i/", "06.png", &picture));
  EXPECT_EQ(picture.loaded, "");
  // A null picture fails as well.
  EXPECT_FALSE(service->LoadImage("http://h/i/", "06.png", nullptr));
}

// A settings file or a document may hold names in another encoding than UTF-8: they become the
// same names read as Windows-1252, and the data folder itself gives a clear failure.
TEST_F(WxServiceImages, NamesThatAreNotUtf8AreReadAsWindows1252) {
  service->SetOnline(true);
  // A name in Windows-1252 becomes its UTF-8 form in folder names, and so do the relative folder
  // and the file name.
  service->SetName("Z\xFCrich");
  transport->Answer(200, "OK", "png bytes");
  EXPECT_TRUE(service->LoadImage("http://h/i/", "sub\xE9\\n\xFC.png", &picture));
  EXPECT_EQ(picture.loaded, Path(data.Path(), "Images/Z\u00FCrich/sub\u00E9/n\u00FC.png"));
  transport->Answer(200, "OK", "x");
  EXPECT_TRUE(service->DownloadToCache("http://h/f", "Cache\\\xC0\\", "\xFF.txt"));
  EXPECT_TRUE(base::FileExists(Path(data.Path(), "Cache/\u00C0/\u00FF.txt")));

  // A data folder that is not valid UTF-8 is not converted: the download fails with "Invalid file
  // name" logged, and LoadImage fails too.
  SetDataFolder(data.Path() + "\xFF");
  log.clear();
  transport->Answer(200, "OK", "x");
  EXPECT_FALSE(service->DownloadToCache("http://h/f", "Cache\\", "a.txt"));
  ASSERT_FALSE(log.empty());
  EXPECT_NE(log.back().find("Invalid file name"), std::string::npos) << log.back();
  EXPECT_FALSE(service->LoadImage("http://h/i/", "b.png", &picture));
}

TEST_F(WxServiceImages, RadarThumbnailIsACopyMadeOnFirstUse) {
  FakePicture source;
  source.loaded = "radar.gif";
  // Without a picture factory there is nothing to copy into, so no thumbnail is made.
  service->SetRadarThumbnail(&source);  // no factory: nothing to copy into
  EXPECT_EQ(service->Thumbnail(), nullptr);
  {
    // The factory is only needed for the first copy; the thumbnail outlives the scope.
    TWxPictureFactoryScope pictures([] { return std::make_unique<FakePicture>(); });
    service->SetRadarThumbnail(&source);
  }
  auto* thumb = dynamic_cast<FakePicture*>(service->Thumbnail());
  ASSERT_NE(thumb, nullptr);
  EXPECT_EQ(thumb->loaded, "radar.gif");
  source.loaded = "other.gif";
  service->SetRadarThumbnail(&source);  // the same picture, copied again
  // Later calls reuse the same object and assign the new source into it.
  EXPECT_EQ(service->Thumbnail(), thumb);
  EXPECT_EQ(thumb->loaded, "other.gif");
  // GetRadarThumbnail of the base answers null whatever thumbnail is stored.
  EXPECT_EQ(service->GetRadarThumbnail(), nullptr);  // the base shows none
}

TEST_F(WxServiceNet, SearchListsStayParallel) {
  // The lists exist only after the first search.
  EXPECT_EQ(service->LocationNames(), nullptr);
  service->SearchLocations("State College");
  ASSERT_NE(service->LocationNames(), nullptr);
  service->AddLocation("State College, PA", "16802");
  // Entries with an empty name or an empty ID are skipped, while a repeated name with a new ID is
  // kept.
  service->AddLocation("", "1");
  service->AddLocation("Nowhere", "");
  EXPECT_EQ(service->LocationNames()->Count(), 2);
  EXPECT_EQ(service->LocationIDs()->CommaText(), "16801,16802");
  EXPECT_EQ(service->searches, 1);

  // Lists that came apart are filled again by a new search for the city.
  service->LocationNames()->Add("stray");
  EXPECT_EQ(service->LocationIDs()->CommaText(), "16801");
  EXPECT_EQ(service->searches, 2);
}

TEST_F(WxServiceNet, BaseOperationsAnswerTheirDefaults) {
  TCustomWxService& s = *service;
  // Without a place name of its own the caption is the stored location.
  EXPECT_EQ(s.GetLocationCaption(), "16801");  // the stored place, without a name of its own
  EXPECT_EQ(s.GetConditionIcon(), nullptr);
  EXPECT_EQ(s.GetLogo(), nullptr);
  EXPECT_EQ(s.GetTemperature(), 0);
  EXPECT_EQ(s.GetPrecipitation(), "0.00");
  EXPECT_EQ(s.GetSunrise(), "0:00 am");
  EXPECT_EQ(s.GetSunset(), "0:00 pm");
  EXPECT_EQ(s.GetMoonPhase(), "Waxing Gibbous");
  EXPECT_EQ(s.GetObservationTime(), "00:00:00");
  EXPECT_EQ(s.GetForecastTime(), "00:00:00");
  EXPECT_EQ(s.GetMaxDays(), 7);
  EXPECT_EQ(s.GetApparentText(), "0");
  EXPECT_EQ(s.GetCacheFolder(), "Cache\\");
  std::string language;
  EXPECT_TRUE(s.CheckLanguage(language));
  EXPECT_EQ(language, "ENU");
  TWxLocationRec rec;
  rec.Code = "x";
  s.GetLocationInfo("anything", rec);
  // GetLocationInfo resets the record to its defaults, clearing Code, and names the place "Invalid
  // location".
  EXPECT_EQ(rec.Name, "Invalid location");
  EXPECT_EQ(rec.Code, "");
  EXPECT_EQ(rec.City, "N/A");
  EXPECT_EQ(rec.ZipCode, "0");
  s.Forecasts()->Add();
  s.LoadForecasts();
  // LoadForecasts in the base empties the list.
  EXPECT_EQ(s.Forecasts()->Count(), 0);
  s.LoadAlerts();  // no alert list yet: nothing to empty
}

class TApparent : public TTestService {
public:
  using TTestService::TTestService;
  int32_t GetTemperature() override { return -7; }
  int32_t GetFeelsLike() override { return -12; }
};

TEST(WxServiceOps, ApparentTextTruncatesTowardZeroThroughTheOverrides) {
  auto s = base::MakeUnowned<TApparent>();
  // With temperature -7 and feels-like -12 the text is "-9" and not "-10": the overrides are used,
  // and the negative result is truncated toward zero.
  EXPECT_EQ(s->GetApparentText(), "-9");
}

TEST_F(WxServiceNet, UpdatesFireTheirEventsAndARedirectOnlyForwards) {
  std::vector<std::string> fired;
  service->OnCurrentUpdate = [&](base::TObject*) { fired.push_back("current"); };
  service->OnForecastUpdate = [&](base::TObject*) { fired.push_back("forecast"); };
  service->OnAlertsUpdate = [&](base::TObject*) { fired.push_back("alerts"); };
  service->UpdateCurrent();
  service->UpdateForecast();
  service->UpdateAlerts();
  EXPECT_EQ(fired, (std::vector<std::string>{"current", "forecast", "alerts"}));

  base::TMemIniFile ini;
  ini.SetText("[Service0]\nName=Acu\nhttpBase=http://old.example/data/\nXML=http://old.example/data/x.asp\n");
  service->SetIniFile(&ini);
  std::string before = ini.Text();
  std::string dest = "http://new.example/data/x.asp", method = "GET";
  int count = 1;
  bool handled = false;
  // With no handler a redirect changes nothing, the settings file included; with one, the
  // handler's changes to the destination and to handled come back, and the settings stay
  // untouched.
  service->HTTPRedirect(service.get(), dest, count, handled, method);
  EXPECT_EQ(ini.Text(), before);
  service->OnRedirect = [](base::TObject*, std::string& d, int&, bool& h, std::string&) {
    d = "changed";
    h = true;
  };
  service->HTTPRedirect(service.get(), dest, count, handled, method);
  EXPECT_EQ(dest, "changed");
  EXPECT_TRUE(handled);
  EXPECT_EQ(ini.Text(), before);
}

// Only the part after the last separator is kept, with colons and control bytes removed; names
// made only of dots and colons become empty, and Windows-1252 bytes become UTF-8.
TEST(WxFolders, SafeNames) {
  struct Case {
    const char *in, *out;
  } names[] = {{"a.png", "a.png"},
               {"..\\..\\x", "x"},
               {"a/b", "b"},
               {"c:d", "cd"},
               {"..", ""},
               {".", ""},
               {"x\ty", "xy"},
               {"", ""},
               {"...", ""},
               {"..:.", ""},
               {"a..", "a.."},
               {"Z\xFCrich", "Z\u00FCrich"},
               {"Z\u00FCrich", "Z\u00FCrich"}};
  for (const Case& c : names) EXPECT_EQ(SafeBaseName(c.in), c.out) << c.in;
  // Folders lose ".." and dot-only parts, take '\' for '/', and always end with '\'.
  EXPECT_EQ(SafeRelativeFolder("Images\\NWS\\"), "Images\\NWS\\");
  EXPECT_EQ(SafeRelativeFolder("..\\Images\\..\\x/y"), "Images\\x\\y\\");
  EXPECT_EQ(SafeRelativeFolder(""), "");
  EXPECT_EQ(SafeRelativeFolder("Images\\...\\x"), "Images\\x\\");
  std::string root = base::NativeSeparators("/tmp/data/");
  // PathInside is true only for paths strictly below the root: a ".." part, a sibling sharing the
  // root's prefix, or the root itself all fail.
  EXPECT_TRUE(PathInside(base::NativeSeparators("/tmp/data/Cache/a"), root));
  EXPECT_FALSE(PathInside(base::NativeSeparators("/tmp/data/../x"), root));
  EXPECT_FALSE(PathInside(base::NativeSeparators("/tmp/database/x"), root));
  EXPECT_FALSE(PathInside(root, root));
}

}  // namespace
