#pragma once
// A viewer of HTML files. It shows the page in its text form: the file as plain text in a rich
// edit box (tags dropped, references decoded, blocks and <br> as line breaks, script and style
// left out), which works wherever the program runs. The system's browser engine is not used: it
// cannot be relied on (it may be missing, as under Wine without its engine add-on), and a page
// that never loads would leave the viewer blank.
#include <string>
#include <string_view>

#include "win/rich_edit.h"

class THtmlView : public TCustomRichEdit {
public:
  explicit THtmlView(TComponent* AOwner);

  // Shows FileName; "about:blank" (or an empty name) empties the view. Raises when the file
  // cannot be read.
  void Navigate(const std::string& FileName);
  // Shows a page the caller already holds (a downloaded one), as coming from Location. Bytes that
  // are not UTF-8 are read as Windows-1252, the usual code page of such pages.
  void ShowHtml(std::string_view Html, const std::string& Location);
  const std::string& LocationURL() const { return FLocation; }

protected:
  void CreateHandleDone() override;

private:
  // Table cells are kept apart by tabs: stops wider than the box's default keep short columns
  // lined up.
  void ApplyTabStops();
  std::string FLocation;
};
