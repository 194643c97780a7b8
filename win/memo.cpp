/*
 * Gives the multi-line edit a default size and its window styles (no horizontal auto-scroll;
 * multi-line, vertical auto-scroll, scroll bar), and sets its text with every line break as CR LF.
 */
#include "win/memo.h"

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner) { SetBounds(0, 0, 185, 89); }

void TMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style &= ~static_cast<DWORD>(ES_AUTOHSCROLL);
  Params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
}

void TMemo::SetLines(std::string_view Value) { SetText(CrLfLines(Value)); }

std::string CrLfLines(std::string_view Value) {
  std::string out;
  out.reserve(Value.size() + 16);
  for (size_t i = 0; i < Value.size(); ++i) {
    const char c = Value[i];
    if (c == '\r') {
      out += "\r\n";
      // CR LF counts as one break: skipping the LF avoids writing a second CR LF.
      if (i + 1 < Value.size() && Value[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}
