#include "win/html_view.h"

#include <richedit.h>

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
  ApplyTabStops();
}

void THtmlView::CreateHandleDone() {
  TCustomRichEdit::CreateHandleDone();
  ApplyTabStops();
}

void THtmlView::ApplyTabStops() {
  if (!HandleAllocated()) return;
  PARAFORMAT format{};
  format.cbSize = sizeof(format);
  format.dwMask = PFM_TABSTOPS;
  format.cTabCount = MAX_TAB_STOPS;
  for (int i = 0; i < MAX_TAB_STOPS; ++i) format.rgxTabs[i] = (i + 1) * 1800;  // 1.25 inch
  SendMessageW(Handle(), EM_SETSEL, 0, -1);
  SendMessageW(Handle(), EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
  SendMessageW(Handle(), EM_SETSEL, 0, 0);
}
