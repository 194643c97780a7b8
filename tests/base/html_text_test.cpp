// The text form of an HTML page: what a reader sees when no browser engine shows the page.
#include <gtest/gtest.h>

#include <string>

#include "base/html_text.h"

namespace {

TEST(HtmlToText, TableOfPages) {
  struct Case {
    const char* html;
    const char* text;
  } cases[] = {
      {"<html><head><title>Licence</title><style>p { color: red }</style></head>"
       "<body><h1>Agreement</h1><p>First   line\n of text.</p><p>Second.</p></body></html>",
       "Agreement\n\nFirst line of text.\n\nSecond."},
      {"one<br>two<br/><br />three", "one\ntwo\n\nthree"},
      {"a &amp; b &lt;c&gt; &quot;d&quot; &#65;&#x42; &copy; &nbsp;x", "a & b <c> \"d\" AB \xC2\xA9 \xC2\xA0x"},
      {"<script type=\"text/javascript\">if (a < b) document.write('<p>no</p>');</SCRIPT>kept", "kept"},
      {"before<!-- <p>hidden</p> -->after", "beforeafter"},
      {"<ul><li>one</li><li>two</li></ul>", "one\ntwo"},
      // Table cells keep apart by a tab; a row is a line; an empty last cell leaves no tab.
      {"<table><tr><th>Time</th><th> Temp </th></tr><tr><td>12:53</td><td>74</td><td></td></tr></table>",
       "Time\tTemp\n12:53\t74"},
      {"<a href=\"x>y\">link</a> text", "link text"},
      {"3 < 4 && 5 > 2", "3 < 4 && 5 > 2"},
      {"&bogus; &#xZZ; &#0; &#1114112;", "&bogus; &#xZZ; \xEF\xBF\xBD \xEF\xBF\xBD"},
      // A reference is read up to 13 characters long, in any case of tag names around it.
      {"&#0000000065;|&#00000000065;", "A|&#00000000065;"},
      {"<TiTlE>t</tItLe>x<StYlE>s</STYLE >y", "xy"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(base::HtmlToText(c.html), c.text) << c.html;
}

TEST(HtmlToText, BrokenPagesEndWithoutFault) {
  for (const char* html :
       {"<p", "<script>never closed", "<!-- open comment", "&", "&#", "<a href=\"unclosed>x", "</", "<\xFF\xFE>"})
    EXPECT_NO_THROW(base::HtmlToText(html)) << html;
  EXPECT_EQ(base::HtmlToText("text<p"), "text");
  // Openings without their ends hide the rest of the page, as they always did.
  EXPECT_EQ(base::HtmlToText("a<title>b<title>c</titl"), "a");
  EXPECT_EQ(base::HtmlToText(std::string(5000, '&') + ";x"), std::string(5000, '&') + ";x");
}

}  // namespace
