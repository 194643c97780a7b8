// The imagery's downloads: the host probe, the size question and the download of a frame or map
// layer to a temporary name that replaces the file only when the answer was complete.

#include "base/files.h"
#include "base/http_util.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "service/file_replace.h"
#include "service/rx_image.h"
#include "service/wx_folders.h"

namespace service {

namespace {
constexpr int kMaxRedirects = 8;
constexpr int kConnectTimeoutMs = 9000;
constexpr int kProbeTimeoutMs = 9000;

std::string ServerName(const std::string& URL) {
  base::UrlParts parts;
  return base::SplitUrl(URL, parts) ? parts.host : URL;
}
}  // namespace

std::shared_ptr<base::IHttpTransport> TCustomRxImage::Transport() {
  if (!FTransport) FTransport = base::DefaultHttpTransport();
  return FTransport;
}

void TCustomRxImage::ShowError(const std::string& URL, const std::string& Message, const std::string& Caption) {
  if (!ShowErrors) return;
  base::ShowMsg(nullptr, ServerName(URL) + " - " + Message, Caption, "", "btnHidden", base::MsgIconWarning);
}

bool TCustomRxImage::CheckHost(const std::string& URL) {
  base::UrlParts parts;
  std::string address = URL;
  if (address.find("://") == std::string::npos) address = "http://" + address;
  FOnline = !URL.empty() && base::SplitUrl(address, parts) && !parts.host.empty() &&
            Transport()->Probe(parts.host, parts.port, kProbeTimeoutMs, nullptr);
  return FOnline;
}

int64_t TCustomRxImage::GetFileSize(const std::string& URL) {
  if (URL.empty() || URL.find('?') != std::string::npos) return -1;
  base::HttpRequest request;
  request.method = base::THttpMethod::Head;
  request.url = URL;
  FLoadDeadline.Bound(request);
  // The load's time is up: the request would only fail later.
  if (FLoadDeadline.Passed()) return -1;
  auto transport = Transport();
  base::HttpResponse response = transport->Send(request, nullptr, nullptr);
  if (response.Failed()) {
    ShowError(URL, response.error.empty() ? response.statusText : response.error, "Get File Size");
    return -1;
  }
  return response.Succeeded() ? response.contentLength : -1;
}

bool TCustomRxImage::DownloadFile(const std::string& BaseURL, const std::string& Folder, const std::string& FileName,
                                  const std::string& UserAgent, const std::string& UserName, std::string* Body) {
  if (Body) Body->clear();
  if (!FOnline) return false;
  // Names come from directory pages and image-set rows: only a plain name inside the data
  // folder is ever written.
  std::string root = DataRoot();
  std::string folder = root + base::NativeSeparators(SafeRelativeFolder(Folder));
  std::string name = SafeBaseName(FileName);
  std::string target = folder + name;
  if (name.empty() || !PathInside(target, root)) return false;
  base::ForceDirectories(folder);

  std::string url = FileName.find("Index.") != std::string::npos ? BaseURL : BaseURL + FileName;
  FExpectedSize = GetFileSize(BaseURL + FileName);

  base::HttpRequest request;
  request.url = url;
  request.userAgent = UserAgent;
  request.userName = UserName;
  request.maxRedirects = kMaxRedirects;
  request.connectTimeoutMs = kConnectTimeoutMs;
  FLoadDeadline.Bound(request);
  if (FLoadDeadline.Passed()) {
    FExpectedSize = 0;
    const base::HttpResponse late = FLoadDeadline.Late(request);
    ShowError(url, late.error, "Get Data");
    return false;
  }

  bool began = false;
  base::HttpWorkEvents work;
  work.onWorkBegin = [&](base::TWorkMode Mode, int64_t) {
    if (Mode != base::TWorkMode::wmRead || began || !ShowProgress || FExpectedSize <= kProgressThreshold) return;
    began = true;
    if (OnProgressBegin) OnProgressBegin(this, Mode, FExpectedSize);
  };
  work.onWork = [&](base::TWorkMode Mode, int64_t Count) {
    if (began && OnProgress) OnProgress(this, Mode, Count);
    Pump();
  };

  std::string temp = TemporaryName(target);
  base::HttpResponse response;
  {
    base::FileWriter out(temp);
    if (!out.IsOpen()) return false;
    int64_t received = 0;
    bool tooLarge = false;
    auto transport = Transport();
    response = transport->Send(
        request,
        [&](std::string_view chunk) {
          received += static_cast<int64_t>(chunk.size());
          if (request.maxBodyBytes > 0 && received > request.maxBodyBytes) {
            tooLarge = true;
            return false;
          }
          if (Body) Body->append(chunk);
          return out.Write(chunk);
        },
        &work);
    if (tooLarge) {
      response.error = base::TooLargeError(request.maxBodyBytes);
      response.exceededLimit = request.maxBodyBytes;
    }
    if (!out.Close() && response.error.empty())
      response.error = "Cannot write " + target + (out.Reason().empty() ? "" : ": " + out.Reason());
  }
  bool ok = response.Succeeded();
  // Only a complete answer replaces the file: a broken map layer must not stay for ever.
  if (ok) ok = ReplaceFile(temp, target);
  if (!ok && Body) Body->clear();
  // The newest frame keeps its name from one download to the next: the picture read from the file
  // before is out of date, and the next paint reads it again.
  if (ok && base::SameText(target, FLoadedFile)) FLoadedFile.clear();
  // A file renamed to its name is gone from the temporary one.
  if (!ok) base::DeleteFile(temp);
  if (response.Failed()) ShowError(url, response.error.empty() ? response.statusText : response.error, "Get Data");
  if (began && OnProgressEnd) OnProgressEnd(this, base::TWorkMode::wmRead);
  FExpectedSize = 0;
  return ok;
}

}  // namespace service
