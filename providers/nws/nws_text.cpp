#include "providers/nws/nws_text.h"

#include "base/strings.h"

namespace nws {
namespace {

// Entities of the worded forecast and the Windows-1252 characters they stand for (the same code
// points in Unicode), replaced in this order.
struct Entity {
  std::string_view Name;
  std::string_view Utf8;
};
constexpr Entity kEntities[] = {
    {"&nbsp;", " "},         {"&Aacute;", "\u00C1"}, {"&aacute;", "\u00E1"}, {"&Eacute;", "\u00C9"},
    {"&eacute;", "\u00E9"}, {"&Iacute;", "\u00CD"}, {"&iacute;", "\u00ED"}, {"&Oacute;", "\u00D3"},
    {"&oacute;", "\u00F3"}, {"&Ntilde;", "\u00D1"}, {"&ntilde;", "\u00F1"}, {"&Uacute;", "\u00DA"},
    {"&uacute;", "\u00FA"}, {"&Uuml;", "\u00DC"},   {"&uuml;", "\u00FC"},   {"&iexcl;", "\u00A1"},
    {"&ordf;", "\u00AA"},   {"&iquest;", "\u00BF"}, {"&ordm;", "\u00BA"},
};

// The text from Skip characters after the start of Marker up to the next line feed; empty when
// the marker is missing or the text ends first.
std::string FaultPart(std::string_view Text, std::string_view Marker, size_t Skip) {
  const size_t at = Text.find(Marker);
  if (at == std::string_view::npos || at + Skip >= Text.size()) return {};
  const size_t from = at + Skip;
  const size_t end = Text.find('\n', from);
  return std::string(Text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
}

}  // namespace

void FixLessThan(std::vector<std::string>& Lines) {
  for (size_t i = Lines.size(); i-- > 0;) {
    std::string& line = Lines[i];
    if (line.find("ummary") == std::string::npos) continue;
    const size_t q1 = line.find('"');
    const size_t q2 = line.rfind('"');
    size_t lt = line.find('<');
    if (lt != std::string::npos) lt = line.find('<', lt + 1);
    if (q1 == std::string::npos || lt == std::string::npos) continue;
    if (q1 < q2 && q1 < lt && lt < q2) {
      const size_t bare = line.find("< ");
      if (bare != std::string::npos) line.replace(bare, 2, "less than");
    }
  }
}

std::string ReplaceHtmlEntities(std::string_view Text) {
  std::string text(Text);
  for (const Entity& e : kEntities) text = base::ReplaceAll(text, e.Name, e.Utf8);
  return text;
}

TAnswerKind ClassifyAnswer(std::string_view Text, TFaultInfo* Fault) {
  const bool fault = Text.find("faultcode") != std::string_view::npos ||
                     Text.find("faultstring") != std::string_view::npos;
  if (!fault) {
    const std::string head = base::LowerCase(Text.substr(0, 80));
    return head.find("html") != std::string::npos ? TAnswerKind::HtmlPage : TAnswerKind::Document;
  }
  if (Fault) {
    Fault->Code = FaultPart(Text, "faultcode", 14);
    Fault->Reason = FaultPart(Text, "faultstring", 16);
    Fault->Value = FaultPart(Text, "soapVal", 12);
  }
  return TAnswerKind::Fault;
}

std::string FaultMessage(const TFaultInfo& Fault) {
  return "Fault from " + Fault.Code + "\nReason: " + Fault.Reason + "\nValue: " + Fault.Value;
}

}  // namespace nws
