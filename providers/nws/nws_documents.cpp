// Loading the service's documents and the current update.
#include "base/files.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "providers/nws/nws_service.h"
#include "providers/nws/nws_sunmoon.h"
#include "providers/nws/nws_text.h"

namespace nws {
namespace {

// Deletes a downloaded file when the load ends, unless it is to be kept.
class TCacheFileGuard {
public:
  TCacheFileGuard(std::string Path, bool Keep) : path_(std::move(Path)), keep_(Keep) {}
  ~TCacheFileGuard() {
    if (!keep_) base::DeleteFile(path_);
  }
  TCacheFileGuard(const TCacheFileGuard&) = delete;
  TCacheFileGuard& operator=(const TCacheFileGuard&) = delete;

private:
  std::string path_;
  bool keep_;
};

// A history page is opened in the user's browser: only a web address will do.
bool IsWebAddress(std::string_view Url) {
  return base::StartsText("http://", Url) || base::StartsText("https://", Url);
}

}  // namespace

bool TNWxService::CheckFault(std::string_view Text) {
  TFaultInfo fault;
  switch (ClassifyAnswer(Text, &fault)) {
    case TAnswerKind::Document:
      return false;
    case TAnswerKind::HtmlPage:
      return true;
    case TAnswerKind::Fault:
      base::ShowMsg(this, FaultMessage(fault), Description(), "", base::MsgButtonHidden, base::MsgIconError);
      return true;
  }
  return false;
}

bool TNWxService::LoadDocument(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document) {
  if (!DownloadToCache(URL, GetCacheFolder(), FileName)) return false;
  const std::string path = base::NativeSeparators(GetDataFolder() + GetCacheFolder() + FileName);
  const TCacheFileGuard cleanup(path, KeepFiles() || FileName == service::kStationsFile);

  std::string bytes;
  return base::ReadFileBytes(path, bytes) && ReadDocument(bytes, Document);
}

bool TNWxService::ReadDocument(std::string_view Bytes, base::TXMLDocument& Document) {
  // The document holds the answer's text as lines while it is cleaned.
  Document.SetXml(base::DecodeXmlBytes(Bytes));
  std::vector<std::string> lines = Document.XmlLines();
  FixLessThan(lines);
  Document.SetXmlLines(lines);
  if (CheckFault(Document.Xml())) {
    Document.SetXml({});
    return false;
  }
  try {
    Document.SetXml(ReplaceHtmlEntities(Document.Xml()));
    Document.SetActive(true);
    return Document.Active();
  } catch (const base::Exception&) {
    Document.SetXml({});
    return false;
  }
}

void TNWxService::FreeDocument(std::unique_ptr<base::TXMLDocument>& Document) {
  if (!Document) return;
  Document->SetXml({});
  Document->SetActive(false);
  Document.reset();
}

std::string StripLastUpdated(std::string_view Text) {
  static constexpr std::string_view kPhrase = "last updated on";
  std::string text(Text);
  const size_t at = base::FindText(text, kPhrase);
  if (at != std::string::npos) text.erase(at, kPhrase.size());
  return text;
}

void TNWxService::UpdateCurrent() {
  const std::string url = GetCurrentURL();
  if (url.empty()) return;
  FCurrentDoc = std::make_unique<base::TXMLDocument>();
  // The document and its bound root go on every path: an error page, a document of another kind
  // or a failing handler must not keep them alive until the next tick.
  struct TRelease {
    TNWxService& self;
    ~TRelease() {
      self.FCurrent.reset();
      FreeDocument(self.FCurrentDoc);
    }
  } release{*this};

  if (!LoadDocument(url, "NWSCurrent.xml", *FCurrentDoc) || FCurrentDoc->IsEmptyDoc()) return;
  try {
    FCurrent = GetCurrentObservation(*FCurrentDoc);
    FObservationTime = StripLastUpdated(FCurrent->observation_time());
    const std::string history = FCurrent->two_day_history_url();
    FHistoryURL = IsWebAddress(history) ? history : std::string();
  } catch (const base::Exception&) {
    // Not a current observation: a failed load, no event.
    return;
  }
  CheckSunMoon();
  TCustomWxService::UpdateCurrent();
}

}  // namespace nws
