#include "providers/nws/nws_text.h"

#include <cstring>

#include "base/numbers.h"
#include "service/plausible_values.h"
#include "base/strings.h"
#include "base/text_search.h"

namespace nws {
namespace {

// Entities of the worded forecast and the Windows-1252 characters they stand for (the same code
// points in Unicode), replaced in this order.
struct Entity {
  std::string_view Name;
  std::string_view Utf8;
};
constexpr Entity kEntities[] = {
    {"&nbsp;", " "},        {"&Aacute;", "\u00C1"}, {"&aacute;", "\u00E1"}, {"&Eacute;", "\u00C9"},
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

void FixLessThan(std::string& Text) {
  static constexpr std::string_view kMark = "ummary";
  static constexpr std::string_view kBare = "< ", kWords = "less than";
  size_t from = 0;
  for (size_t hit; (hit = base::FindBytes(Text, kMark, from)) != std::string::npos;) {
    const size_t begin = hit == 0 ? 0 : Text.rfind('\n', hit - 1) + 1;  // npos + 1 is 0
    size_t end = base::FindByte(Text, '\n', hit);
    if (end == std::string::npos) end = Text.size();
    const std::string_view line(Text.data() + begin, end - begin);
    const size_t q1 = line.find('"');
    const size_t q2 = line.rfind('"');
    size_t lt = line.find('<');
    if (lt != std::string_view::npos) lt = line.find('<', lt + 1);
    if (q1 != std::string_view::npos && lt != std::string_view::npos && q1 < q2 && q1 < lt && lt < q2) {
      const size_t bare = line.find(kBare);
      if (bare != std::string_view::npos) {
        Text.replace(begin + bare, kBare.size(), kWords);
        end += kWords.size() - kBare.size();
      }
    }
    from = end;
  }
}

void ReplaceHtmlEntities(std::string& Text, bool RemoveCapPrefixes) {
  static constexpr std::string_view kCap = "cap:";
  // One pass from left to right, writing behind the reading position. The replacements hold no
  // "&", ";" or letter, so none can form a name with what follows: the result is the same as
  // replacing each entity over the whole text in turn and then every "cap:".
  char* const data = Text.data();
  const size_t size = Text.size();
  size_t read = 0, write = 0;
  size_t amp = base::FindByte(Text, '&');
  size_t cap = RemoveCapPrefixes ? base::FindBytes(Text, kCap) : std::string::npos;
  while (amp != std::string::npos || cap != std::string::npos) {
    const bool atCap = cap < amp;
    const size_t hit = atCap ? cap : amp;
    std::memmove(data + write, data + read, hit - read);
    write += hit - read;
    read = hit;
    std::string_view replacement;
    size_t skip = 0;
    if (atCap) {
      skip = kCap.size();
    } else {
      const std::string_view rest(data + read, size - read);
      for (const Entity& e : kEntities)
        if (rest.substr(0, e.Name.size()) == e.Name) {
          replacement = e.Utf8;
          skip = e.Name.size();
          break;
        }
    }
    if (skip == 0) {
      data[write++] = data[read++];  // an ampersand of no entity of ours stays
    } else {
      replacement.copy(data + write, replacement.size());
      write += replacement.size();
      read += skip;
    }
    if (amp < read) amp = base::FindByte(Text, '&', read);
    if (cap < read) cap = base::FindBytes(Text, kCap, read);
  }
  std::memmove(data + write, data + read, size - read);
  Text.resize(write + size - read);
}

TAnswerKind ClassifyAnswer(std::string_view Text, TFaultInfo* Fault) {
  const bool fault = base::FindBytes(Text, "faultcode") != std::string_view::npos ||
                     base::FindBytes(Text, "faultstring") != std::string_view::npos;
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

std::string DewPointInScale(std::string_view DewpointString, std::string_view CelsiusText, bool Metric) {
  if (!Metric) {
    // "69.1 F (20.6 C)": the Fahrenheit figure in front is what is shown, and it is checked.
    const std::string text = base::Trim(DewpointString);
    const std::string figure = text.substr(0, text.find(' '));
    return service::PlausibleText(figure, service::PlausibleFahrenheit) ? text : std::string();
  }
  const auto Celsius = [](std::string_view Text) {
    const std::optional<double> value = base::TryStrToFloat(base::Trim(Text));
    return value && service::PlausibleTemperature(*value, true);
  };
  // "69.1 F (20.6 C)": the bracketed part when it is a Celsius figure.
  const size_t open = DewpointString.find('(');
  const size_t close = DewpointString.find(')', open == std::string_view::npos ? 0 : open);
  if (open != std::string_view::npos && close != std::string_view::npos) {
    const std::string inner = base::Trim(DewpointString.substr(open + 1, close - open - 1));
    if (inner.size() > 2 && inner.ends_with(" C") && Celsius(inner.substr(0, inner.size() - 2))) return inner;
  }
  const std::string value = base::Trim(CelsiusText);
  if (Celsius(value)) return value + " C";
  return {};
}

}  // namespace nws
