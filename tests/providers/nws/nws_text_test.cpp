#include <gtest/gtest.h>

#include "providers/nws/nws_text.h"

namespace nws {
namespace {

TEST(FixLessThan, RewritesABareLessThanInsideASummary) {
  std::vector<std::string> lines = {
      R"(<weather-conditions weather-summary="Chance Rain < 20%"/>)",
      R"(<weather-conditions weather-summary="Sunny"/>)",
      R"(<text>Rain < 20%</text>)",                                  // no summary: untouched
      R"(<weather-conditions weather-summary="<5%"/>)",               // no "< " to replace
  };
  FixLessThan(lines);
  EXPECT_EQ(lines[0], R"(<weather-conditions weather-summary="Chance Rain less than20%"/>)");
  EXPECT_EQ(lines[1], R"(<weather-conditions weather-summary="Sunny"/>)");
  EXPECT_EQ(lines[2], R"(<text>Rain < 20%</text>)");
  EXPECT_EQ(lines[3], R"(<weather-conditions weather-summary="<5%"/>)");
}

TEST(ReplaceHtmlEntities, GivesTheLettersOfTheWordedForecast) {
  EXPECT_EQ(ReplaceHtmlEntities("Ma&ntilde;ana&nbsp;soleado\n&iquest;Lluvia? &Eacute;l &uuml;\n&amp; &lt;stay&gt;"),
            "Ma\u00F1ana soleado\n\u00BFLluvia? \u00C9l \u00FC\n&amp; &lt;stay&gt;");
  EXPECT_EQ(ReplaceHtmlEntities("Pron&eacute;stico"), "Pron\u00E9stico");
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

}  // namespace
}  // namespace nws
