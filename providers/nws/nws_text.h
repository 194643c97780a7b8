#pragma once
// Cleaning and screening of the service's answers before they are parsed as XML.
#include <optional>
#include <string>
#include <string_view>

namespace nws {

// The forecast documents sometimes write a bare "<" inside a quoted summary attribute
// (summary="< 10% chance"), which no XML parser accepts: in every line of Text (lines end at line
// feeds) that holds "ummary" and a second "<" between its first and last double quote, the first
// "< " becomes "less than". Works in Text's own buffer.
void FixLessThan(std::string& Text);

// The worded forecast uses HTML entities that XML does not know: "&nbsp;" becomes a blank and the
// Spanish letters and marks become their characters. With RemoveCapPrefixes, every "cap:" goes
// too (what the alert index's binding needs), in the same pass. Works in Text's own buffer: every
// replacement is shorter than what it replaces.
void ReplaceHtmlEntities(std::string& Text, bool RemoveCapPrefixes = false);

// What an answer turned out to be.
enum class TAnswerKind {
  Document,  // read it
  HtmlPage,  // an error page in place of the document: drop it silently
  Fault,     // a service fault answer: tell the user
};

struct TFaultInfo {
  std::string Code;    // faultcode
  std::string Reason;  // faultstring
  std::string Value;   // soapVal
};

// A fault answer names "faultcode" or "faultstring" (a document that merely holds the word
// "Fault", like an alert about a geological fault, is not one); an answer whose first 80
// characters hold "html" (any case) is an HTML page.
TAnswerKind ClassifyAnswer(std::string_view Text, TFaultInfo* Fault = nullptr);
// What ReadAnswer does with an answer before parsing it, from one scan of the text: FixLessThan,
// then ClassifyAnswer, then (for a document only) ReplaceHtmlEntities, with the same result as
// those three one after the other. Works in Text's own buffer.
TAnswerKind CleanAnswer(std::string& Text, bool RemoveCapPrefixes, TFaultInfo* Fault = nullptr);
// CleanAnswer for an answer of ASCII bytes, which decoding would leave as they are: nothing, with
// Text as it was, when a byte is not ASCII or the answer is a fault (those are decoded first and
// cleaned by CleanAnswer). The same scan tells both, so a plain answer is read once.
std::optional<TAnswerKind> CleanAsciiAnswer(std::string& Text, bool RemoveCapPrefixes);
// "Fault from <code>\nReason: <reason>\nValue: <value>".
std::string FaultMessage(const TFaultInfo& Fault);

// The dew point as the user's scale reads it. Imperial: the observation's own text ("69.1 F
// (20.6 C)"; the page shows what stands before the bracket). Metric: the Celsius part of that
// text ("20.6 C"), else the Celsius value with " C"; empty when the observation has no Celsius
// reading (a Fahrenheit figure must not stand in metric).
std::string DewPointInScale(std::string_view DewpointString, std::string_view CelsiusText, bool Metric);

}  // namespace nws
