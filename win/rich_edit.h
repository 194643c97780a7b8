#pragma once
// The rich edit box on the system's rich edit control ("RichEdit20W" of riched20.dll): read-only
// text that can be loaded from an RTF file, plain text, no border and a vertical scroll bar, as a
// document viewer needs.
#include <string>

#include "win/win_control.h"

class TCustomRichEdit : public TWinControl {
public:
  explicit TCustomRichEdit(TComponent* AOwner);
  ~TCustomRichEdit() override;

  bool ReadOnly = true;
  bool BorderNone = true;
  bool VerticalScrollBar = true;

  // Reads FileName as RTF into the box (the window is made when needed). Raises when the file
  // cannot be read.
  void LoadFromFile(const std::string& FileName);
  // Puts RTF text into the box.
  void LoadFromRtf(const std::string& Rtf);
  // The plain text the box holds, each line ending in "\n" alone.
  std::string PlainText();
  void Clear() { SetText(""); }

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
};

class TRichEdit : public TCustomRichEdit {
public:
  using TCustomRichEdit::TCustomRichEdit;
};
