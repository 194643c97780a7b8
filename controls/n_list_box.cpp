/*
 * Implements TnListBox, an owner-drawn list of name/value rows: each row shows the part before the
 * separator, optionally after an image, over alternating colour pairs. DrawItem picks the colours,
 * hands the row to OnDrawItem when set, and otherwise fills it, draws the image chosen by
 * GetImageIndex and the caption, and tracks the widest caption to widen the horizontal scroll
 * range. Image indexes come from OnImageIndex or else from the number after the separator. The
 * image list is watched through a free notification, so a destroyed list is dropped.
 */
#include "controls/n_list_box.h"

#include "base/numbers.h"
#include "win/graphics/canvas.h"
#include "win/graphics/font.h"

// Example: "Open=3" with '=' gives "Open"; text without the separator is returned whole.
std::string RowCaption(const std::string& Text, char Separator) {
  size_t p = Text.find(Separator);
  return p == std::string::npos ? Text : Text.substr(0, p);
}

TnListBox::TnListBox(TComponent* AOwner) : TCustomListBox(AOwner) { SetStyle(TListBoxStyle::lbOwnerDrawFixed); }

TnListBox::~TnListBox() {
  // Unregisters first, so the image list never calls back into a destroyed list box.
  if (FImageList) FImageList->RemoveFreeNotify(this);
  DestroyHandle();
}

void TnListBox::SetColor1(TColor Value) {
  FColor1 = Value;
  Invalidate();
}

void TnListBox::SetColor2(TColor Value) {
  FColor2 = Value;
  Invalidate();
}

void TnListBox::SetTextColor1(TColor Value) {
  FTextColor1 = Value;
  Invalidate();
}

void TnListBox::SetTextColor2(TColor Value) {
  FTextColor2 = Value;
  Invalidate();
}

void TnListBox::SetHScrollBar(bool Value) {
  FHScrollBar = Value;
  Invalidate();
}

void TnListBox::SetImages(bool Value) {
  if (StoreChanged(FImages, Value)) Invalidate();
}

void TnListBox::SetImageList(TCustomImageList* Value) {
  if (FImageList == Value) return;
  if (FImageList) FImageList->RemoveFreeNotify(this);
  FImageList = Value;
  if (FImageList)
    FImageList->AddFreeNotify(this, [this] {
      FImageList = nullptr;
      Invalidate();
    });
  // Images switch on only for a list that has at least one image.
  FImages = FImageList && FImageList->Count() > 0;
  Changed();
  Invalidate();
}

void TnListBox::SetOnImageIndex(TImageIndexEvent Value) {
  FOnImageIndex = std::move(Value);
  Invalidate();
}

// Out-of-range rows come back unchanged. Examples with '=': "Open=3" gives 3, "Open=x" gives the
// row index, and "=3", "Open=" or "Open" give -1.
int TnListBox::GetImageIndex(int Index) {
  if (!FImages) return -1;
  if (FOnImageIndex) {
    int result = Index;
    FOnImageIndex(this, result);
    return result;
  }
  if (Index < 0 || Index >= Count()) return Index;
  const std::string& text = Items()[Index];
  size_t p = text.find(Items().NameValueSeparator());
  // No separator, one in front (no name) or one at the end (no number): no image.
  if (p == std::string::npos || p == 0 || p + 1 >= text.size()) return -1;
  return base::TryStrToInt(text.substr(p + 1)).value_or(Index);
}

void TnListBox::DrawImage(int Index, TRect& Rect, TOwnerDrawState State) {
  int image = GetImageIndex(Index);
  if (image < 0 || !FImages || !FImageList || image >= FImageList->Count()) return;
  try {
    bool enabled = !State.Contains(TOwnerDrawStateFlag::odGrayed) && !State.Contains(TOwnerDrawStateFlag::odDisabled);
    // The image is centred vertically, and Rect.Left is moved past it so the caption starts after
    // the picture.
    FImageList->Draw(Canvas(), Rect.Left, Rect.Top + (Rect.Height() - FImageList->Height()) / 2, image, enabled);
    Rect.Left += FImageList->Width();
  } catch (...) {
    // A row without its picture is better than a list that stops painting.
  }
}

std::string TnListBox::GetValue(int Index) {
  if (Index < 0 || Index >= Count()) return {};
  return Items().ValueFromIndex(Index);
}

void TnListBox::SetValue(int Index, const std::string& Value) {
  if (Index < 0 || Index >= Count() || GetValue(Index) == Value) return;
  const std::string text = Items()[Index];
  const char separator = Items().NameValueSeparator();
  size_t p = text.find(separator);
  // Replaces everything after the first separator, or appends one. Example: "Size=10" or "Size"
  // with "12" both become "Size=12".
  Items().SetStrings(Index, p != std::string::npos ? text.substr(0, p + 1) + Value : text + separator + Value);
  // Only the changed row is repainted, and at once.
  if (Style() == TListBoxStyle::lbOwnerDrawFixed && HandleAllocated()) {
    TRect r = ItemRect(Index);
    RECT rr{r.Left, r.Top, r.Right, r.Bottom};
    InvalidateRect(Handle(), &rr, FALSE);
    UpdateWindow(Handle());
  }
}

void TnListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // Row 0 restarts the width tracking at the client width, so the scroll range grows only for
  // captions wider than the view.
  if (Index == 0) FMaxWidth = ClientWidth();
  TCanvas* canvas = Canvas();
  if (State.Contains(TOwnerDrawStateFlag::odSelected)) {
    canvas->Font()->SetColor(clHighlightText);
    canvas->Brush()->SetColor(clHighlight);
  } else {
    // Even rows use Color1/TextColor1 and odd rows Color2/TextColor2; selected rows use the system
    // highlight.
    canvas->Font()->SetColor(Index % 2 == 0 ? FTextColor1 : FTextColor2);
    canvas->Brush()->SetColor(Index % 2 == 0 ? FColor1 : FColor2);
  }
  if (OnDrawItem) {
    OnDrawItem(this, Index, Rect, State);
    return;
  }
  canvas->FillRect(Rect);
  TRect r = Rect;
  DrawImage(Index, r, State);
  if (Index < 0 || Index >= Count()) return;
  const std::string text = RowCaption(Items()[Index], Items().NameValueSeparator());
  // A 2-pixel margin on the reading side keeps the text off the row's edge or the image.
  if (UseRightToLeftAlignment())
    r.Right -= 2;
  else
    r.Left += 2;
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  canvas->DrawText(text, r, DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  if (FHScrollBar) {
    int width = canvas->TextWidth(text);
    if (width > FMaxWidth) {
      FMaxWidth = width;
      // Example: a 250-pixel caption above a 200-pixel maximum sets the scroll width to 254.
      SetScrollWidth(width + 4);
    }
  }
}
