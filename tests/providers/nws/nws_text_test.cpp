#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/codepage.h"
#include "providers/nws/nws_text.h"
#include "tests/support/test_paths.h"

namespace nws {
namespace {

TEST(FixLessThan, RewritesABareLessThanInsideASummary) {
  struct Case {
    const char *line, *fixed;
  } cases[] = {
      {R"(<weather-conditions weather-summary="Chance Rain < 20%"/>)",
       R"(<weather-conditions weather-summary="Chance Rain less than20%"/>)"},
      {R"(<weather-conditions weather-summary="Sunny"/>)", R"(<weather-conditions weather-summary="Sunny"/>)"},
      {R"(<text>Rain < 20%</text>)", R"(<text>Rain < 20%</text>)"},  // no summary: untouched
      {R"(<weather-conditions weather-summary="<5%"/>)",             // no "< " to replace
       R"(<weather-conditions weather-summary="<5%"/>)"},
      // Once a line, the first "< " of the line: the quotes and the second "<" are line-wide.
      {R"(<a summary="x < 1" summary2="y < 2"/>)", R"(<a summary="x less than1" summary2="y < 2"/>)"},
      {R"(<a x="< 3" summary="y"/>)", R"(<a x="less than3" summary="y"/>)"},
  };
  // Each alone, and all in one text whose lines end in either way: each line is its own case.
  std::string text, expected;
  bool crlf = false;
  for (const Case& c : cases) {
    std::string one = c.line;
    FixLessThan(one);
    EXPECT_EQ(one, c.fixed);
    const char* end = (crlf = !crlf) ? "\r\n" : "\n";
    text += c.line + std::string(end);
    expected += c.fixed + std::string(end);
  }
  FixLessThan(text);
  EXPECT_EQ(text, expected);
}

TEST(ReplaceHtmlEntities, GivesTheLettersOfTheWordedForecast) {
  struct Case {
    const char *text, *replaced;
    bool capPrefixes;
  } cases[] = {
      {"Ma&ntilde;ana&nbsp;soleado\n&iquest;Lluvia? &Eacute;l &uuml;\n&amp; &lt;stay&gt;",
       "Ma\u00F1ana soleado\n\u00BFLluvia? \u00C9l \u00FC\n&amp; &lt;stay&gt;", false},
      {"Pron&eacute;stico", "Pron\u00E9stico", false},
      {"&&nbsp;&nbsp&nbsp;;&", "& &nbsp ;&", false},
      {"<cap:event>cap:x &ordm;</cap:event>", "<cap:event>cap:x \u00BA</cap:event>", false},
      // The alert index loses every "cap:", whatever is around it; nothing new is formed.
      {"<cap:event>cap:x &ordm;</cap:event>", "<event>x \u00BA</event>", true},
      {"ccap:ap:&nb&nbsp;sp; &nbcap:sp;", "cap:&nb sp; &nbsp;", true},
      {"", "", true},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    ReplaceHtmlEntities(text, c.capPrefixes);
    EXPECT_EQ(text, c.replaced) << c.text;
  }
}

TEST(ClassifyAnswer, TellsFaultsHtmlPagesAndDocumentsApart) {
  const std::string fault =
      "<SOAP-ENV:Fault>\n<faultcode xsi:type=\"x\">SOAP-ENV:Server</faultcode>\n"
      "<faultstring>bad input</faultstring>\n<soapVal>lat=999</soapVal>\n</SOAP-ENV:Fault>";
  TFaultInfo info;
  ASSERT_EQ(ClassifyAnswer(fault, &info), TAnswerKind::Fault);
  EXPECT_EQ(info.Code, "type=\"x\">SOAP-ENV:Server</faultcode>");
  EXPECT_EQ(info.Reason, "input</faultstring>");
  EXPECT_EQ(info.Value, "999</soapVal>");
  EXPECT_EQ(FaultMessage(info).rfind("Fault from type=", 0), 0u);

  // An alert about a geological fault is a document.
  EXPECT_EQ(ClassifyAnswer("<alert><event>San Andreas Fault tremor</event></alert>"), TAnswerKind::Document);
  EXPECT_EQ(ClassifyAnswer("<!DOCTYPE HTML PUBLIC><HTML><body>Not found</body>"), TAnswerKind::HtmlPage);
  EXPECT_EQ(ClassifyAnswer(std::string(80, ' ') + "<html>"), TAnswerKind::Document);
  EXPECT_EQ(ClassifyAnswer(""), TAnswerKind::Document);

  // A marker at the very end is read as empty, never past the text.
  ASSERT_EQ(ClassifyAnswer("x faultstring", &info), TAnswerKind::Fault);
  EXPECT_EQ(info.Code, "");
  EXPECT_EQ(info.Reason, "");
  EXPECT_EQ(info.Value, "");
}

// The three steps one after the other, as CleanAnswer must give them.
struct TCleaned {
  TAnswerKind Kind;
  std::string Text;
  TFaultInfo Fault;
};
TCleaned CleanedInSteps(std::string Text, bool Caps) {
  TCleaned out;
  FixLessThan(Text);
  out.Kind = ClassifyAnswer(Text, &out.Fault);
  if (out.Kind == TAnswerKind::Document) ReplaceHtmlEntities(Text, Caps);
  out.Text = std::move(Text);
  return out;
}

// The path of ASCII answers cleans them the same, and leaves a fault or any other byte to the
// decoding path untouched.
void ExpectAsciiPathAsInSteps(const std::string& Answer, bool Caps, const TCleaned& expected) {
  std::string ascii = Answer;
  const std::optional<TAnswerKind> asciiKind = CleanAsciiAnswer(ascii, Caps);
  ASSERT_EQ(asciiKind.has_value(), expected.Kind != TAnswerKind::Fault && base::IsAscii(Answer)) << Answer;
  if (!asciiKind) {
    EXPECT_EQ(ascii, Answer);
    return;
  }
  EXPECT_EQ(*asciiKind, expected.Kind) << Answer;
  if (*asciiKind == TAnswerKind::Document) {
    EXPECT_EQ(ascii, expected.Text) << Answer;
  }
}

void ExpectCleanedAsInSteps(const std::string& Answer, bool Caps) {
  const TCleaned expected = CleanedInSteps(Answer, Caps);
  ExpectAsciiPathAsInSteps(Answer, Caps, expected);
  std::string text = Answer;
  TFaultInfo fault;
  const TAnswerKind kind = CleanAnswer(text, Caps, &fault);
  EXPECT_EQ(kind, expected.Kind) << Answer;
  if (kind == TAnswerKind::HtmlPage) return;  // a page is dropped as it is
  EXPECT_EQ(text, expected.Text) << Answer;
  EXPECT_EQ(fault.Code, expected.Fault.Code);
  EXPECT_EQ(fault.Reason, expected.Fault.Reason);
  EXPECT_EQ(fault.Value, expected.Fault.Value);
}

TEST(CleanAnswer, GivesWhatTheThreeStepsGiveFromOneScan) {
  const std::string summary = R"(<w weather-summary="Rain < 20% &amp; cap:x &nbsp;"/>)";
  // Markers on both sides of the edges of the scan's blocks (16, 32 and 64 places, and the tail
  // the vectors leave), and words that share a marker's first or fourth letter.
  std::string edges(1100, 'x');
  for (size_t at : {0,  13, 14,  15,  16,  29,  30,  31,  32,  33,  60,  61,   62,
                    63, 64, 125, 126, 127, 128, 508, 509, 510, 511, 512, 1023, 1094})
    edges.replace(at, 4, at % 3 == 0 ? "cap:" : at % 3 == 1 ? "&nbs" : "umma");
  edges += "&nbsp; usual fall umbra fail faultcod";
  // A byte that is not ASCII first, on the edges, and in the tail.
  std::vector<std::string> accented;
  for (size_t at : {size_t(0), size_t(31), size_t(32), size_t(63), size_t(64), size_t(127), edges.size() - 1}) {
    accented.push_back(edges);
    accented.back()[at] = '\xE9';
  }
  const std::string cases[] = {
      edges,
      "",
      "&",
      "cap:",
      "ummary",
      "faultcode",
      // Fixes, entities and prefixes on one line, on the lines after a fix, and near the end
      // where no block of sixteen is left.
      summary + "\n<x>Ma&ntilde;ana &iquest;cap:y</x>\n" + summary + "&nbsp;",
      std::string(40, 'a') + summary + std::string(3, '\n') + "ccap:ap:&nb&nbsp;sp; &nbcap:sp;" + summary,
      "<a summary=\"x < 1\" summary2=\"y < 2\"/>&eacute;\r\n<b summary=\"< 3\">&Uuml;</b>",
      // The marker words cut short, and marks that are no markers.
      "ummar summar fault faultcod faultstrin ca: cap &amp ummary",
      // A fault: its parts as the "<" fix leaves them, and nothing replaced.
      "<x summary=\"a < b\"/>\n<faultcode>&nbsp;Server < 1</faultcode>\n<faultstring>cap:bad</faultstring>\n"
      "<soapVal>lat=999</soapVal>",
      std::string(100, ' ') + "x faultstring",
      // HTML pages, and a fix that moves "html" out of the first 80 characters.
      "<!DOCTYPE HTML PUBLIC><HTML><body>Not&nbsp;found</body>",
      "<p summary=\"a < b\" x=\"" + std::string(52, 'x') + "\">html</p>&nbsp;",
      // "html" in any case across and at the end of the first 80 characters, and just past them.
      std::string(76, ' ') + "HtMl&nbsp;",
      std::string(75, ' ') + "hTML" + std::string(20, 'x'),
      std::string(77, ' ') + "html" + std::string(20, 'x'),
      std::string(79, 'h') + "tml",
      "<x>caf\xC3\xA9 &nbsp;cap:</x>",
      "<faultcode>caf\xC3\xA9</faultcode>",
  };
  for (const std::string& c : cases)
    for (bool caps : {false, true}) ExpectCleanedAsInSteps(c, caps);
  for (const std::string& c : accented)
    for (bool caps : {false, true}) ExpectCleanedAsInSteps(c, caps);
}

TEST(CleanAnswer, GivesWhatTheThreeStepsGiveForTheServiceDocuments) {
  const char* const files[] = {
      "nws-dwml-byday-24hourly-springfield-mo-2013.xml",
      "nws-mapclick-dwml-worded-ann-arbor-2025.xml",
      "handmade-dwml-byday-12hourly-night-first.xml",
      "nws-alerts-atom-index-US-2018.xml",
      "nws-cap11-NM-WindAdvisory-2014.xml",
      "nws-current-obs-KSGF-2013.xml",
  };
  for (const char* f : files) {
    const std::string bytes = testsupport::ReadFileBytes(testsupport::TestDataPath(std::string("nws/") + f));
    ASSERT_FALSE(bytes.empty()) << f;
    for (bool caps : {false, true}) ExpectCleanedAsInSteps(bytes, caps);
  }
}

TEST(DewPointInScale, MetricReadsTheCelsiusFigureNeverTheFahrenheitOne) {
  struct Case {
    const char* text;
    const char* celsius;
    bool metric;
    const char* shown;
  } cases[] = {
      {"69.1 F (20.6 C)", "20.6", false, "69.1 F (20.6 C)"},  // imperial: the observation's text
      {"69.1 F (20.6 C)", "20.6", true, "20.6 C"},
      {"9 F (-13 C)", "", true, "-13 C"},
      {"69.1 F", "20.6", true, "20.6 C"},  // no bracket: the Celsius value
      {"", " -3.5 ", true, "-3.5 C"},
      {"NA", "NA", true, ""},  // nothing in Celsius: not received
      {"69.1 F (NA)", "", true, ""},
      {"69.1 F", "", true, ""},          // a Fahrenheit figure never stands in metric
      {"1 F (999 C)", "nan", true, ""},  // no dew point the air can have
      {"(", ")", true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DewPointInScale(c.text, c.celsius, c.metric), c.shown) << c.text << " " << c.metric;
}

}  // namespace
}  // namespace nws
