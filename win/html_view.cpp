#include "win/html_view.h"

#include "base/codepage.h"
#include "base/component.h"
#include "base/files.h"
#include "base/html_text.h"

THtmlView::THtmlView(TComponent* AOwner) : TCustomRichEdit(AOwner) {}

void THtmlView::Navigate(const std::string& FileName) {
  if (FileName.empty() || FileName == "about:blank") {
    FLocation = "about:blank";
    SetText("");
    return;
  }
  std::string bytes;
  if (!base::ReadFileBytes(FileName, bytes)) throw base::Exception("Cannot open file \"" + FileName + "\"");
  ShowHtml(bytes, FileName);
}

void THtmlView::ShowHtml(std::string_view Html, const std::string& Location) {
  FLocation = Location;
  const std::string bytes = base::IsValidUtf8(Html) ? std::string(Html) : base::Windows1252ToUtf8(Html);
  // The rich edit box wants Windows line ends to break lines.
  std::string text = base::HtmlToText(bytes), crlf;
  crlf.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  SetText(crlf);
}
