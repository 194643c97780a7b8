// The weather service's network half: the host probe, the requests that fetch documents into the
// download cache, and the cache itself. Failures never raise: they end in LogFailure and a false,
// -1 or empty result.

#include <algorithm>
#include <cstdint>

#include "base/files.h"
#include "base/http_util.h"
#include "base/strings.h"
#include "base/xml_memory.h"
#include "service/file_replace.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"

namespace service {

namespace {

constexpr char kUserAgent[] = "Mozilla/4.0 (compatible, Orvik Driftel:2.0)";
constexpr int kMaxRedirects = 8;
constexpr int kConnectTimeoutMs = 9000;
constexpr int kReceiveTimeoutMs = 60000;
constexpr int kProbeTimeoutMs = 9000;

std::string NativePath(const std::string& Path) { return base::NativeSeparators(Path); }

// Why an answer of Text's lines is refused ("" when it is not): more than a positive MaxLines.
std::string TooManyLines(std::string_view Text, size_t MaxLines) {
  if (MaxLines == 0 || base::LineCount(Text) <= MaxLines) return {};
  return "more than " + std::to_string(MaxLines) + " lines";
}

}  // namespace

base::IHttpTransport& TCustomWxService::Transport() {
  if (!FTransport) FTransport = base::DefaultHttpTransport();
  return *FTransport;
}

base::HttpRequest TCustomWxService::NetRequest(base::THttpMethod Method, const std::string& URL) const {
  base::HttpRequest r;
  r.method = Method;
  r.url = URL;
  r.userAgent = kUserAgent;
  r.maxRedirects = kMaxRedirects;
  r.connectTimeoutMs = kConnectTimeoutMs;
  r.receiveTimeoutMs = kReceiveTimeoutMs;
  r.maxBodyBytes = GetMaxDownloadBytes();
  r.deadlineMs = GetDownloadDeadlineMs();
  // Within a sequence of requests the user waits for as one, each gets only the time left.
  FRequestDeadline.Bound(r);
  return r;
}

base::HttpResponse TCustomWxService::SendLimited(const base::HttpRequest& Request, const base::HttpBodySink& Store) {
  // The sequence's time is up: the request would only fail later.
  if (FRequestDeadline.Passed()) return FRequestDeadline.Late(Request);
  // The sink holds one pointer, which the function object keeps without a heap block of its own.
  struct TCounted {
    const base::HttpRequest& request;
    const base::HttpBodySink& store;
    int64_t received = 0;
    bool tooLarge = false;
  } counted{Request, Store};
  base::HttpWorkEvents work = WorkEvents();
  base::HttpResponse response = Transport().Send(
      Request,
      [c = &counted](std::string_view chunk) {
        c->received += static_cast<int64_t>(chunk.size());
        if (c->request.maxBodyBytes > 0 && c->received > c->request.maxBodyBytes) {
          c->tooLarge = true;
          return false;
        }
        return c->store(chunk);
      },
      &work);
  if (counted.tooLarge) {
    response.error = base::TooLargeError(Request.maxBodyBytes);
    response.exceededLimit = Request.maxBodyBytes;
  }
  return response;
}

base::HttpWorkEvents TCustomWxService::WorkEvents() {
  // The events are read when they fire, so a handler assigned during a transfer is used.
  base::HttpWorkEvents work;
  work.onWorkBegin = [this](TWorkMode Mode, int64_t Max) { base::Fire(OnWorkBegin, this, Mode, Max); };
  work.onWork = [this](TWorkMode Mode, int64_t Count) { base::Fire(OnWork, this, Mode, Count); };
  work.onWorkEnd = [this](TWorkMode Mode) { base::Fire(OnWorkEnd, this, Mode); };
  return work;
}

bool TCustomWxService::LogResult(const std::string& URL, const base::HttpResponse& Response) {
  if (Response.Failed()) {
    // The reason phrase when the server refused; the client's own message when the transfer
    // itself broke (no answer, a time-out, a truncated body, too many redirects).
    // The user's words for an answer that came but is of no use; none for a failed connection.
    FLastServerFailure = base::ServerFailureText(Response);
    LogFailure(URL + " : " + (Response.error.empty() ? Response.statusText : Response.error));
    return false;
  }
  FLastServerFailure.clear();
  // Made only for a listener: the line of every document of every update would go nowhere.
  if (OnConnectSuccess) LogSuccess(URL + " : " + Response.statusText);
  return Response.Succeeded();
}

// --- host probe ---

bool TCustomWxService::CheckHost(const std::string& URL) {
  if (URL.empty()) return false;
  std::string remainder = URL;
  bool https = false;
  if (base::StartsText("http://", remainder)) {
    remainder.erase(0, 7);
  } else if (base::StartsText("https://", remainder)) {
    remainder.erase(0, 8);
    https = true;
  }
  size_t slash = remainder.find('/');
  std::string hostPort;
  if (slash != std::string::npos)
    hostPort = remainder.substr(0, slash);
  else if (remainder.find('.') != std::string::npos)
    hostPort = remainder;
  if (hostPort.empty()) {
    FOnline = false;
    return false;
  }
  // The probe goes to the port the address names, else the scheme's: an https host must not
  // be reported offline because port 80 is closed.
  base::UrlParts parts;
  bool ok = base::SplitUrl((https ? "https://" : "http://") + hostPort, parts) &&
            Transport().Probe(parts.host, parts.port, kProbeTimeoutMs, nullptr);
  if (ok)
    LogSuccess(remainder + ": good");
  else
    LogFailure(remainder + ": fail");
  FOnline = ok;
  return ok;
}

bool TCustomWxService::CheckOnline() { return CheckHost(GetHttpBase()); }

// --- requests ---

int64_t TCustomWxService::GetContentLength(const std::string& URL) {
  if (URL.empty()) return -1;
  std::string lower = base::LowerCase(URL);
  for (const char* skip : {"current_", "soap", "?"})
    if (lower.find(skip) != std::string::npos) return -1;
  // The client's defaults: no user agent, no redirects followed.
  base::HttpRequest request;
  request.method = base::THttpMethod::Head;
  request.url = URL;
  base::HttpResponse response = Transport().Send(request, nullptr, nullptr);
  if (response.responded) FResponseText.SetText(response.statusText);
  if (!LogResult(URL, response)) return -1;
  return response.contentLength;
}

bool TCustomWxService::URLExists(const std::string& URL) { return GetContentLength(URL) >= 0; }

bool TCustomWxService::DownloadToCache(const std::string& URL, const std::string& Folder, const std::string& FileName,
                                       std::string* Path) {
  if (!FOnline || FLocation.empty()) return false;
  std::string dataFolder = GetDataFolder();
  std::string targetFolder = NativePath(dataFolder + SafeRelativeFolder(Folder));
  std::string name = SafeBaseName(FileName);
  std::string target = targetFolder + name;
  if (name.empty() || !PathInside(target, dataFolder)) {
    LogFailure(URL + " : " + "Invalid file name");
    return false;
  }
  base::ForceDirectories(targetFolder);
  std::string temp = TemporaryName(target);
  base::HttpResponse response;
  {
    base::FileWriter out(temp);
    if (!out.IsOpen()) {
      LogFailure(URL + " : " + "Cannot create " + target);
      return false;
    }
    response = SendLimited(NetRequest(base::THttpMethod::Get, URL),
                           [&out](std::string_view chunk) { return out.Write(chunk); });
    if (!out.Close() && response.error.empty())
      response.error = "Cannot write " + target + (out.Reason().empty() ? "" : ": " + out.Reason());
  }
  // Only a complete answer replaces the cached copy: a failed refresh keeps the last good file,
  // and a truncated file is never taken for a document.
  bool ok = LogResult(URL, response);
  if (ok) ok = ReplaceFile(temp, target);
  base::DeleteFile(temp);
  if (base::FileSize(target) == 0) base::DeleteFile(target);
  if (ok && Path) *Path = target;
  return ok;
}

bool TCustomWxService::DownloadToList(const std::string& URL, const std::string& FileName, base::TStringList* List,
                                      size_t MaxLines) {
  if (URL.empty() || !List) return false;
  std::string path;
  if (!DownloadToCache(URL, GetCacheFolder(), FileName, &path)) return false;
  // An empty answer leaves no file (an empty download is deleted): that is what happened, not a
  // file that could not be opened.
  if (!base::FileExists(path)) {
    LogFailure(URL + " : " + "Empty answer");
    return false;
  }
  std::string bytes;
  const bool loaded = base::ReadFileBytes(path, bytes);
  if (!FKeepFiles) base::DeleteFile(path);
  if (!loaded) throw base::Exception("Cannot open file \"" + path + "\"");
  if (const std::string why = TooManyLines(bytes, MaxLines); !why.empty()) {
    LogFailure(URL + " : " + why);
    return false;
  }
  List->LoadFromBytes(bytes);
  return true;
}

bool TCustomWxService::FetchDocument(const std::string& URL, const std::string& FileName, bool Keep,
                                     std::string& Bytes) {
  // The answer goes into a buffer kept from an earlier document: under Wine, growing a fresh one
  // for a large answer costs more than parsing it.
  if (Bytes.capacity() < base::TBufferShelf::kMinKept) Bytes = base::TakeDocumentBuffer();
  Bytes.clear();
  if (Keep) {
    std::string path;
    // An empty answer leaves no file to read.
    return DownloadToCache(URL, GetCacheFolder(), FileName, &path) && base::ReadFileBytes(path, Bytes) &&
           !Bytes.empty();
  }
  if (!FOnline || FLocation.empty()) return false;
  base::HttpResponse response = SendLimited(NetRequest(base::THttpMethod::Get, URL), [&Bytes](std::string_view chunk) {
    Bytes += chunk;
    return true;
  });
  const bool ok = LogResult(URL, response);
  if (!ok) Bytes.clear();
  return ok && !Bytes.empty();
}

bool TCustomWxService::PostForm(const std::string& URL, base::TStringList* List, size_t MaxLines) {
  if (!FOnline || !List) return false;
  std::vector<std::string> fields;
  for (const auto& item : *List) fields.push_back(item.S);
  base::HttpRequest request = NetRequest(base::THttpMethod::Post, URL);
  request.contentType = "application/x-www-form-urlencoded";
  request.body = base::EncodeFormFields(fields);
  std::string answer;
  base::HttpResponse response = SendLimited(request, [&answer](std::string_view chunk) {
    answer += chunk;
    return true;
  });
  if (!LogResult(URL, response)) return false;
  if (const std::string why = TooManyLines(answer, MaxLines); !why.empty()) {
    LogFailure(URL + " : " + why);
    return false;
  }
  List->SetText(answer);
  return true;
}

// --- folders and cache ---

std::string TCustomWxService::GetCacheFolder() { return "Cache\\"; }
std::string TCustomWxService::GetDataFolder() { return DataFolder(); }
std::string TCustomWxService::GetProgramFolder() { return ProgramFolder(); }

void TCustomWxService::PurgeCache() {
  if (FKeepFiles) return;
  const std::string folder = base::IncludeTrailingPathDelimiter(NativePath(GetDataFolder() + GetCacheFolder()));
  for (const std::string& name : base::FilesInFolder(folder))
    if (!base::SameText(name, kStationsFile)) base::DeleteFile(folder + name);
}

}  // namespace service
