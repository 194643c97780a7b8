/*
 * Keeps range and position in fields, clamps every change through SetParams and copies them to the
 * system scroll bar when its window exists; arrow, channel and thumb notifications become
 * positions in Scroll and take the same path.
 */
#include "win/scroll_bar.h"

#include <algorithm>

TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
  SetBounds(0, 0, 121, GetSystemMetrics(SM_CYHSCROLL));
  SetTabStop(true);
}

TScrollBar::~TScrollBar() { DestroyHandle(); }

void TScrollBar::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"SCROLLBAR");
  Params.Style |= FKind == TScrollBarKind::sbVertical ? SBS_VERT : SBS_HORZ;
}

void TScrollBar::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  Apply();
}

void TScrollBar::Apply() {
  if (!HandleAllocated()) return;
  // A page of 0 gives the thumb a fixed size rather than one proportional to the range.
  SCROLLINFO si{sizeof(si), SIF_RANGE | SIF_POS, FMin, FMax, 0, FPosition, 0};
  SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void TScrollBar::SetKind(TScrollBarKind Value) {
  if (FKind == Value) return;
  FKind = Value;
  // Width and height swap, and the window is made again because SBS_VERT and SBS_HORZ only take
  // effect at creation.
  SetBounds(Left(), Top(), Height(), Width());  // a horizontal bar turned upright
  RecreateWnd();
}

void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
  if (AMax < AMin) AMax = AMin;
  APosition = std::clamp(APosition, AMin, AMax);
  bool moved = APosition != FPosition;
  if (!moved && AMin == FMin && AMax == FMax) return;
  FMin = AMin;
  FMax = AMax;
  FPosition = APosition;
  Apply();
  // OnChange only for a moved position: SetParams(150, 0, 100) at position 100 changes nothing,
  // and a range change alone raises nothing.
  if (moved) Change();
}

void TScrollBar::Change() { base::Fire(OnChange, this); }

void TScrollBar::Scroll(int Code, int TrackPosition) {
  int position = FPosition;
  switch (Code) {
    case SB_LINEUP: position -= FSmallChange; break;
    case SB_LINEDOWN: position += FSmallChange; break;
    case SB_PAGEUP: position -= FLargeChange; break;
    case SB_PAGEDOWN: position += FLargeChange; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: position = TrackPosition; break;
    case SB_TOP: position = FMin; break;
    case SB_BOTTOM: position = FMax; break;
    default: return;  // SB_ENDSCROLL
  }
  // SetPosition clamps: at 95 with LargeChange 10 in 0..100, a page down lands on 100.
  SetPosition(position);
}

void TScrollBar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_HSCROLL:
    case CN_VSCROLL: {
      int track = FPosition;
      int code = LOWORD(Message.WParam);
      if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
        // The 16-bit position of the message is not enough for large ranges.
        SCROLLINFO si{sizeof(si), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        // If the track position cannot be read, the 16-bit one is cast to short so it keeps its
        // sign.
        track = GetScrollInfo(Handle(), SB_CTL, &si) ? si.nTrackPos : static_cast<short>(HIWORD(Message.WParam));
      }
      Scroll(code, track);
      Message.Result = 0;
      return;
    }
    default: TWinControl::WndProc(Message); return;
  }
}
