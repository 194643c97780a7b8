#include "win/rich_edit.h"

#include <richedit.h>

#include <algorithm>
#include <cstring>

#include "base/files.h"
#include "win/graphics/color.h"
#include "win/wide.h"

namespace {

// The rich edit class lives in riched20.dll; it is loaded once and stays for the process.
void EnsureRichEditLibrary() {
  static HMODULE module = LoadLibraryW(L"riched20.dll");
  if (!module) throw base::Exception("The rich edit library cannot be loaded");
}

struct TStreamSource {
  const std::string* Text;
  size_t Offset;
};

DWORD CALLBACK ReadChunk(DWORD_PTR Cookie, LPBYTE Buffer, LONG Size, LONG* Read) {
  auto* source = reinterpret_cast<TStreamSource*>(Cookie);
  const size_t left = source->Text->size() - source->Offset;
  const size_t n = std::min(left, static_cast<size_t>(std::max(Size, 0L)));
  std::memcpy(Buffer, source->Text->data() + source->Offset, n);
  source->Offset += n;
  *Read = static_cast<LONG>(n);
  return 0;
}

}  // namespace

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csSetCaption};
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomRichEdit::~TCustomRichEdit() { DestroyHandle(); }

void TCustomRichEdit::CreateParams(TCreateParams& Params) {
  EnsureRichEditLibrary();
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, RICHEDIT_CLASSW);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL;
  if (ReadOnly) Params.Style |= ES_READONLY;
  if (VerticalScrollBar) Params.Style |= WS_VSCROLL;
  if (!BorderNone) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomRichEdit::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
  // No limit of 32K characters: an agreement is longer than that sometimes.
  SendMessageW(Handle(), EM_EXLIMITTEXT, 0, 0x7FFFFFFF);
}

void TCustomRichEdit::LoadFromFile(const std::string& FileName) {
  std::string bytes;
  if (!base::ReadFileBytes(FileName, bytes)) throw base::Exception("Cannot open file \"" + FileName + "\"");
  LoadFromRtf(bytes);
}

void TCustomRichEdit::LoadFromRtf(const std::string& Rtf) {
  HWND wnd = Handle();
  TStreamSource source{&Rtf, 0};
  EDITSTREAM stream{};
  stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
  stream.pfnCallback = ReadChunk;
  SendMessageW(wnd, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
  if (stream.dwError != 0) throw base::Exception("The document cannot be read as rich text");
  TextFromWindow();
}

std::string TCustomRichEdit::PlainText() {
  if (HandleAllocated()) TextFromWindow();
  // The control ends paragraphs with CR or CR LF depending on its version: one "\n" each.
  std::string out;
  const std::string& text = Text();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

void TCustomRichEdit::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    case WM_GETDLGCODE:
      // Tab moves to the next control, as it leaves a text box in a dialog; the text takes no
      // tab characters (every one of ours is a document to read).
      DefaultHandler(Message);
      Message.Result &= ~static_cast<LRESULT>(DLGC_WANTTAB);
      return;
    default: TWinControl::WndProc(Message); return;
  }
}
