#pragma once
// A viewer of HTML files. The text form is always there: the file as plain text in a rich edit
// box (tags dropped, references decoded, blocks and <br> as line breaks, script and style left
// out). The system's browser control is laid over it only when it actually loads the document
// within BrowserWait: the engine may be missing or never finish (as under Wine without its engine
// add-on), and a page that never loads must not leave the viewer blank or the program waiting.
#include <memory>
#include <string>
#include <string_view>

#include "win/rich_edit.h"

namespace win {
class TBrowserFrame;
}

class THtmlView : public TCustomRichEdit {
public:
  explicit THtmlView(TComponent* AOwner);
  ~THtmlView() override;

  // The longest wait for the browser control, in milliseconds, while messages are dispatched;
  // 0 or less shows the text form without trying the browser.
  int BrowserWait = 3000;

  // Shows FileName; "about:blank" (or an empty name) empties the view. Raises when the file
  // cannot be read. Messages are dispatched while the browser loads: handlers may run, and may
  // free the view (Navigate then returns at once without touching it).
  void Navigate(const std::string& FileName);
  // Shows a page the caller already holds (a downloaded one), as coming from Location, in the text
  // form. Bytes that are not UTF-8 are read as Windows-1252, the usual code page of such pages.
  void ShowHtml(std::string_view Html, const std::string& Location);
  const std::string& LocationURL() const { return FLocation; }
  // The browser control shows the page (it loaded within the wait); false: the text form shows.
  bool BrowserShown() const { return FBrowser != nullptr; }
  // The browser's window while it shows the page, else null.
  HWND BrowserWindow() const;

  void WndProc(TMessage& Message) override;

protected:
  void CreateHandleDone() override;

private:
  void TryBrowser(const std::string& FileName);
  // Drops the browser control (shown or loading) and ends a wait for it.
  void DropBrowser();
  // Table cells are kept apart by tabs: stops wider than the box's default keep short columns
  // lined up.
  void ApplyTabStops();

  std::string FLocation;
  std::unique_ptr<win::TBrowserFrame> FBrowser;
  std::unique_ptr<win::TBrowserFrame> FLoading;
  // A navigation started later (from a handler run during the wait) makes an earlier wait stop.
  unsigned FNavigation = 0;
  // Expires with the view: a wait that outlives it stops without touching it.
  std::shared_ptr<char> FAlive = std::make_shared<char>();
};
