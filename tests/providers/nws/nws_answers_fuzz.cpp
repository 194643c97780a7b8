// Random bytes through what the provider does with a service's answer before and after parsing:
// the cleaning steps, the fault screening, the document load and the getters of the current
// conditions, and the observatory page reader. No exception may come out of any of them, nothing
// may read or write out of bounds, the readings are plausible or their fallbacks, and an answer
// costs a few milliseconds a KiB at most.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/codepage.h"
#include "base/msg_box.h"
#include "base/string_list.h"
#include "base/xml_document.h"
#include "providers/nws/nws_service.h"
#include "providers/nws/nws_sunmoon.h"
#include "providers/nws/nws_text.h"
#include "tests/support/fuzz_readings.h"

namespace {

// Exposes the bound observation as the current update does.
class TFuzzNWx : public nws::TNWxService {
public:
  using TNWxService::TNWxService;
  void Bind(base::TXMLDocument& Document) { FCurrent = nws::GetCurrentObservation(Document); }
};

void ReadConditions(std::string_view bytes) {
  auto wx = base::MakeUnowned<TFuzzNWx>();
  base::TXMLDocument doc;
  if (!wx->ReadDocument(bytes, doc)) return;
  try {
    wx->Bind(doc);
  } catch (const base::Exception&) {
    return;
  }
  (void)wx->GetLocationCaption();
  (void)wx->GetTemperature();
  (void)wx->GetFeelsLike();
  (void)wx->GetHumidity();
  (void)wx->GetDewPoint();
  (void)wx->GetPressure();
  (void)wx->GetWindSpeed();
  (void)wx->GetWindDirection();
  (void)wx->GetWindGust();
  (void)wx->GetConditions();
  (void)wx->GetVisibility();
  (void)wx->GetApparentText();
  (void)wx->GetWindText();
  (void)wx->GetObservationTime();
  (void)wx->GetConditionIcon();
  // What the window shows: plausible readings or the fallbacks for missing ones.
  testsupport::FuzzCheckReadings(*wx);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  testsupport::TFuzzWorkBound work(size, 1000, 5);
  // Fault answers would show a box: answer them without a window.
  base::SetMsgSink([](const base::TMsgRequest&) { return base::TMsgAnswer{}; });

  base::TStringList page;
  page.SetText(bytes);
  std::string text(bytes);
  nws::FixLessThan(text);
  nws::TFaultInfo fault;
  (void)nws::ClassifyAnswer(bytes, &fault);
  for (bool capPrefixes : {false, true}) {
    std::string cleaned(bytes);
    nws::ReplaceHtmlEntities(cleaned, capPrefixes);
    // The one-scan cleaning gives what the steps give one after the other.
    std::string stepped(bytes), scanned(bytes);
    nws::FixLessThan(stepped);
    nws::TFaultInfo steppedFault, scannedFault;
    const nws::TAnswerKind kind = nws::ClassifyAnswer(stepped, &steppedFault);
    if (kind == nws::TAnswerKind::Document) nws::ReplaceHtmlEntities(stepped, capPrefixes);
    if (nws::CleanAnswer(scanned, capPrefixes, &scannedFault) != kind) std::abort();
    if (kind != nws::TAnswerKind::HtmlPage &&
        (scanned != stepped || scannedFault.Code != steppedFault.Code || scannedFault.Reason != steppedFault.Reason ||
         scannedFault.Value != steppedFault.Value))
      std::abort();
    // The ASCII path: the same, or the answer left as it came for a fault or a byte beyond ASCII.
    std::string ascii(bytes);
    const std::optional<nws::TAnswerKind> asciiKind = nws::CleanAsciiAnswer(ascii, capPrefixes);
    if (asciiKind.has_value() != (kind != nws::TAnswerKind::Fault && base::IsAscii(bytes))) std::abort();
    if (!asciiKind && ascii != bytes) std::abort();
    if (asciiKind && (*asciiKind != kind || (kind == nws::TAnswerKind::Document && ascii != stepped))) std::abort();
  }

  ReadConditions(bytes);

  nws::TSunMoonReader reader("", "", "");
  for (const auto& line : page) reader.ReadLine(line.S);
  (void)nws::SunMoonFormFields(0, bytes.substr(0, 12), bytes.substr(size / 2, 12), static_cast<int>(size % 1500) - 750);
  return 0;
}
