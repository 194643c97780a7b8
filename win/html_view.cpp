#include "win/html_view.h"

#include <richedit.h>

#include "base/codepage.h"
#include "base/component.h"
#include "base/files.h"
#include "base/html_text.h"
#include "base/http_util.h"
#include "win/browser_frame.h"
#include "win/pump_wait.h"

THtmlView::THtmlView(TComponent* AOwner) : TCustomRichEdit(AOwner) {}

THtmlView::~THtmlView() {
  // The browser windows are children of the box: released before it goes.
  DropBrowser();
}

HWND THtmlView::BrowserWindow() const { return FBrowser ? FBrowser->Window() : nullptr; }

void THtmlView::DropBrowser() {
  ++FNavigation;
  FLoading.reset();
  FBrowser.reset();
}

void THtmlView::Navigate(const std::string& FileName) {
  DropBrowser();
  if (FileName.empty() || FileName == "about:blank") {
    FLocation = "about:blank";
    SetText("");
    return;
  }
  std::string bytes;
  if (!base::ReadFileBytes(FileName, bytes)) throw base::Exception("Cannot open file \"" + FileName + "\"");
  ShowHtml(bytes, FileName);
  if (BrowserWait > 0) TryBrowser(FileName);
}

void THtmlView::ShowHtml(std::string_view Html, const std::string& Location) {
  DropBrowser();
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

void THtmlView::TryBrowser(const std::string& FileName) {
  HandleNeeded();
  FLoading = std::make_unique<win::TBrowserFrame>(Handle(), base::FileUrl(FileName));
  if (!FLoading->Created()) {
    FLoading.reset();
    return;
  }
  const std::weak_ptr<char> alive = FAlive;
  const unsigned navigation = FNavigation;
  // Only this object's state is asked, and only while it lives and no later navigation replaced
  // the browser being loaded.
  auto current = [this, &alive, navigation] { return !alive.expired() && FNavigation == navigation && FLoading; };
  win::WaitPumpingUntil([&] { return !current() || FLoading->Loaded(); }, BrowserWait);
  if (!current()) return;
  if (FLoading->Loaded()) {
    FBrowser = std::move(FLoading);
    FBrowser->Show();
  } else {
    FLoading.reset();
  }
}

void THtmlView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      TCustomRichEdit::WndProc(Message);
      if (FBrowser) FBrowser->FitParent();
      return;
    case WM_DESTROY:
      // The box's window goes (its handle is made again later): the browser goes with it.
      DropBrowser();
      TCustomRichEdit::WndProc(Message);
      return;
    default: TCustomRichEdit::WndProc(Message); return;
  }
}
