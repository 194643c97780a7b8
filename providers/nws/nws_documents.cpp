// Loading the service's documents and the current update.
#include "base/files.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "providers/nws/nws_service.h"
#include "providers/nws/nws_sunmoon.h"
#include "providers/nws/nws_text.h"

namespace nws {
namespace {

// A history page is opened in the user's browser: only a web address will do.
bool IsWebAddress(std::string_view Url) {
  return base::StartsText("http://", Url) || base::StartsText("https://", Url);
}

}  // namespace

bool TNWxService::CheckFault(TAnswerKind Kind, const TFaultInfo& Fault) {
  switch (Kind) {
    case TAnswerKind::Document: return false;
    case TAnswerKind::HtmlPage: return true;
    case TAnswerKind::Fault:
      base::ShowMsg(this, FaultMessage(Fault), Description(), "", base::MsgButtonHidden, base::MsgIconError);
      return true;
  }
  return false;
}

bool TNWxService::LoadDocument(const std::string& URL, const std::string& FileName, base::TXMLDocument& Document,
                               bool AlertIndex, TKeptAnswer* Source) {
  // Only a file that stays is written to the cache; the others would be deleted right after.
  std::string bytes;
  if (!FetchDocument(URL, FileName, KeepFiles() || FileName == service::kStationsFile, bytes)) return false;
  std::string error;
  const auto loaded = [&](bool read) {
    if (read) return true;
    // A complete transfer of a text that does not parse (a server that cut its answer without
    // having announced its length) is a failed load too, and the user's log must say so.
    if (!error.empty()) LogFailure(URL + " : " + error);
    return false;
  };
  // The answer is cleaned and parsed in its own buffer: a copy is kept unless Source has it. The
  // same answer again (an alert in force stays the same text update after update) cleans to the
  // same text: that is parsed instead, in the same buffer.
  if (Source && Source->Bytes && *Source->Bytes == bytes) {
    if (Source->Clean) {
      bytes.assign(*Source->Clean);
      return loaded(ParseAnswer(std::move(bytes), Document, &error));
    }
  } else if (Source) {
    *Source = {std::make_shared<const std::string>(bytes), nullptr};
  }
  return loaded(ReadAnswer(std::move(bytes), Document, AlertIndex, &error, Source ? &Source->Clean : nullptr));
}

bool TNWxService::ReadDocument(std::string_view Bytes, base::TXMLDocument& Document) {
  std::string text = base::TakeDocumentBuffer();
  text.assign(Bytes);
  return ReadAnswer(std::move(text), Document);
}

bool TNWxService::ReadAnswer(std::string Bytes, base::TXMLDocument& Document, bool AlertIndex, std::string* ParseError,
                             std::shared_ptr<const std::string>* Clean) {
  // One buffer from the file to the tree: decoded (in place when it is UTF-8 already), cleaned
  // in place, and parsed in place.
  Document.SetXml({});
  Document.SetActive(false);
  std::string text = std::move(Bytes);
  TFaultInfo fault;
  std::optional<TAnswerKind> kind = CleanAsciiAnswer(text, AlertIndex);
  if (!kind) {
    text = base::DecodeXmlBuffer(std::move(text));
    kind = CleanAnswer(text, AlertIndex, &fault);
  }
  if (CheckFault(*kind, fault)) {
    Document.SetXml({});
    return false;
  }
  if (Clean) *Clean = std::make_shared<const std::string>(text);
  return ParseAnswer(std::move(text), Document, ParseError);
}

bool TNWxService::ParseAnswer(std::string Text, base::TXMLDocument& Document, std::string* ParseError) {
  Document.SetXml({});
  Document.SetActive(false);
  try {
    Document.LoadInPlace(std::move(Text));
    return Document.Active();
  } catch (const base::Exception& e) {
    if (ParseError) *ParseError = e.what();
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
  } catch (const base::Exception& e) {
    // Not a current observation: a failed load, no event, and the log says why.
    LogFailure(url + " : " + e.what());
    return;
  }
  CheckSunMoon();
  TCustomWxService::UpdateCurrent();
}

}  // namespace nws
