/*
 * An image control that paints its background, picture and caption into an off-screen bitmap and
 * then shows it, with setters that repaint on change. TImageIndexes keeps five image-list indices
 * and fires OnIndexChange, recording which one changed. TImageButton puts the image-list entry for
 * its state into its picture: up, active while the mouse is over a white pixel of the mask image,
 * down while pressed, and disabled. On click it also passes ModalResult to its form.
 */
#include "controls/image_label.h"

#include "controls/caption_text.h"
#include "win/paint_to_bitmap.h"
#include "win/graphics/bitmap.h"
#include "win/hint_window.h"
#include "win/image_list.h"

// ---- TCustomImageLabel

TCustomImageLabel::TCustomImageLabel(TComponent* AOwner) : TImage(AOwner) {}
TCustomImageLabel::~TCustomImageLabel() = default;

void TCustomImageLabel::SetAlignment(TAlignment Value) {
  // Repaints only when StoreChanged reports a change, as with every setter below.
  if (StoreChanged(FAlignment, Value)) Invalidate();
}

void TCustomImageLabel::SetAngle(int Value) {
  if (StoreChanged(FAngle, Value)) Invalidate();
}

void TCustomImageLabel::SetCaptionGlow(bool Value) {
  if (StoreChanged(FCaptionGlow, Value)) Invalidate();
}

void TCustomImageLabel::SetGlowColor(TColor Value) {
  if (StoreChanged(FGlowColor, Value)) Invalidate();
}

void TCustomImageLabel::SetLayout(TTextLayout Value) {
  if (StoreChanged(FLayout, Value)) Invalidate();
}

void TCustomImageLabel::SetMargin(int Value) {
  if (StoreChanged(FMargin, Value)) Invalidate();
}

void TCustomImageLabel::SetWordWrap(bool Value) {
  if (StoreChanged(FWordWrap, Value)) Invalidate();
}

void TCustomImageLabel::SetShowAccelChar(bool Value) {
  if (StoreChanged(FShowAccelChar, Value)) Invalidate();
}

void TCustomImageLabel::PictureChanged(TObject* Sender) {
  // Picture changes made during Paint do not queue another paint.
  if (!FPainting) Invalidate();
}

void TCustomImageLabel::DoMouseEnter() { base::Fire(OnMouseEnter, this); }
void TCustomImageLabel::DoMouseLeave() { base::Fire(OnMouseLeave, this); }

void TCustomImageLabel::Paint() {
  if (FPainting) return;
  const int w = Width(), h = Height();
  if (w <= 0 || h <= 0) return;
  FPainting = true;
  try {
    // The parent's background under the control, the picture, then the caption, composed off-screen.
    TBitmap composed(w, h);
    composed.SetPixelFormat(TPixelFormat::pf32bit);
    // Starts from what the control's canvas holds under it.
    composed.Canvas()->CopyRect({0, 0, w, h}, Canvas(), {0, 0, w, h});
    if (TGraphic* graphic = Picture()->Graphic(); graphic && !graphic->Empty()) {
      // A picture larger than a fitting control is fitted as the image fits one, never cut off.
      const int gw = graphic->Width(), gh = graphic->Height();
      // For example, a 200x80 picture in a stretching 100x50 control goes through DestRectFor,
      // while a 60x40 picture is drawn unscaled at 0,0.
      if ((Proportional() || Stretch()) && (gw > w || gh > h))
        composed.Canvas()->StretchDraw(DestRectFor(gw, gh), graphic);
      else
        composed.Canvas()->Draw(0, 0, graphic);
    }
    DrawCaption(&composed);
    // Shown the way the image shows a picture of the control's size.
    Canvas()->StretchDraw(DestRectFor(w, h), &composed);
    if (FKeyFocus) Canvas()->DrawFocusRect({0, 0, w, h});
  } catch (...) {
    FPainting = false;
    throw;
  }
  FPainting = false;
}

void TCustomImageLabel::SetKeyFocus(bool Value) {
  if (FKeyFocus == Value) return;
  FKeyFocus = Value;
  Invalidate();
}

void TCustomImageLabel::DrawCaption(TBitmap* Bitmap) {
  const std::string text = Caption();
  if (text.empty()) return;
  TCanvas* canvas = Bitmap->Canvas();
  canvas->Font()->Assign(Font());
  TGraphic* graphic = Picture()->Graphic();
  // The background colour is filled only when the control is opaque and shows no picture.
  if (!Transparent() && (!graphic || graphic->Empty())) {
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
    canvas->Brush()->SetColor(Color());
    canvas->FillRect(ClientRect());
  }
  canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  const unsigned flags = (FWordWrap ? DT_WORDBREAK : 0) | DT_EXPANDTABS | DT_NOCLIP;
  const TCaptionStyle style{
      .Angle = FAngle, .ShowAccelChar = FShowAccelChar, .Glow = FCaptionGlow, .GlowColor = FGlowColor};
  TRect measured{0, 0, Width(), Height()};
  // The DT_CALCRECT pass only measures, writing the text's bounds into measured.
  DrawCaptionText(canvas, this, text, measured, flags | DT_CALCRECT, style);
  const base::TCaptionBox box = MeasureCaptionBox(canvas, text, FAngle, FWordWrap, measured);
  // Autosizing adds the margin to the width only.
  if (AutoSize()) ApplyCaptionAutoSize(this, box.Width() + FMargin, box.Height());
  const TPoint d = CaptionOffset(box, measured, FAlignment, FLayout, FMargin, Width(), ClientHeight(), 0);
  TRect r{measured.Left + d.X, measured.Top + d.Y, Width(), Height()};
  DrawCaptionText(canvas, this, text, r, flags, style);
}

void TCustomImageLabel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_MOUSEENTER:
      // DoMouseEnter runs before FMouseInside is set and DoMouseLeave before it is cleared, so
      // handlers see the state from before the move.
      DoMouseEnter();
      FMouseInside = true;
      return;
    case CM_MOUSELEAVE:
      DoMouseLeave();
      FMouseInside = false;
      return;
    case CM_HINTSHOW:
      // On CM_HINTSHOW, LParam points at the hint info being prepared.
      ApplyHintSettings(*reinterpret_cast<THintInfo*>(Message.LParam), HintWindowClass, FHintColor, FHintTimeOut,
                        FHintMaxWidth);
      Message.Result = 0;
      return;
    default: TImage::WndProc(Message); return;
  }
}

// ---- TImageIndexes

int TImageIndexes::Index(TIndexKind Kind) const {
  switch (Kind) {
    case TIndexKind::ikActive: return FActive;
    case TIndexKind::ikDisabled: return FDisabled;
    case TIndexKind::ikDown: return FDown;
    case TIndexKind::ikMask: return FMask;
    case TIndexKind::ikUp: return FUp;
  }
  // Reached only for a value outside the enum; it falls back to the up index.
  return FUp;
}

void TImageIndexes::Set(int& Field, int Value, TIndexKind Kind) {
  if (Field == Value) return;
  Field = Value;
  // Records which index changed, so IndexChanged knows which image to show.
  FLastChanged = Kind;
  base::Fire(OnIndexChange, this);
}

void TImageIndexes::Assign(const TPersistent* Source) {
  if (auto* s = dynamic_cast<const TImageIndexes*>(Source)) {
    FActive = s->FActive;
    FDisabled = s->FDisabled;
    FDown = s->FDown;
    FMask = s->FMask;
    FUp = s->FUp;
    // Copies the last-changed kind too, and fires once even when nothing differed.
    FLastChanged = s->FLastChanged;
    base::Fire(OnIndexChange, this);
    return;
  }
  TPersistent::Assign(Source);
}

// ---- TImageButton

TImageButton::TImageButton(TComponent* AOwner) : TCustomImageLabel(AOwner) {
  FImageIndexes.OnIndexChange = [this](TObject*) { IndexChanged(); };
}

TImageButton::~TImageButton() {
  // Unregisters so the list cannot call back into a destroyed button.
  if (FImages) FImages->RemoveFreeNotify(this);
}

void TImageButton::SetImageIndex(int Value) {
  if (Value == FImageIndex || FImageLock) return;
  FImageIndex = Value;
  // A negative index, the mask index or one past the list still updates FImageIndex but keeps the
  // picture. For example, with Mask 3, SetImageIndex(3) records 3 and changes nothing shown.
  if (Value >= 0 && Value != FImageIndexes.Mask() && FImages && Value < FImages->Count())
    Picture()->SetGraphic(FImages->Image(Value));
}

void TImageButton::SetImages(TCustomImageList* Value) {
  if (FImages == Value) return;
  if (FImages) FImages->RemoveFreeNotify(this);
  FImages = Value;
  if (!FImages) return;
  // The list clears FImages itself when it is freed.
  FImages->AddFreeNotify(this, [this] { FImages = nullptr; });
  if (FImages->Count() > 0) {
    // A new list: show its up image even when the index number stays the same.
    if (FImageIndex == FImageIndexes.Up() && !FImageLock) FImageIndex = -1;
    SetImageIndex(FImageIndexes.Up());
  }
}

void TImageButton::SetEnabled(bool Value) {
  SetImageIndex(Value ? FImageIndexes.Up() : FImageIndexes.Disabled());
  TCustomImageLabel::SetEnabled(Value);
}

void TImageButton::Loaded() {
  TCustomImageLabel::Loaded();
  SetImageIndex(Enabled() ? FImageIndexes.Up() : FImageIndexes.Disabled());
}

// Changing any index shows that image at once; for example, setting Down while up shows the down
// image.
void TImageButton::IndexChanged() { SetImageIndex(FImageIndexes.Index(FImageIndexes.LastChanged())); }

bool TImageButton::HotTest(int X, int Y) const {
  const int mask = FImageIndexes.Mask();
  // Without a usable mask the whole control counts as hot.
  if (mask < 0 || !FImages || mask >= FImages->Count()) return true;
  TBitmap bitmap;
  FImages->GetBitmap(mask, &bitmap);
  if (X < 0 || Y < 0 || X >= bitmap.Width() || Y >= bitmap.Height()) return false;
  // Only white mask pixels are hot, checked with the control's coordinates as the mask bitmap's.
  return BitmapPixel(&bitmap, X, Y) == clWhite;
}

void TImageButton::DoMouseEnter() {
  TCustomImageLabel::DoMouseEnter();
  // FMousePos was taken from CM_MOUSEENTER in WndProc, and MouseInside is still false here on
  // entry.
  if (Enabled() && !MouseInside() && FImageIndex != FImageIndexes.Active() && HotTest(FMousePos.X, FMousePos.Y))
    SetImageIndex(FImageIndexes.Active());
}

void TImageButton::DoMouseLeave() {
  TCustomImageLabel::DoMouseLeave();
  // MouseInside is still true while the leave is handled.
  if (Enabled() && MouseInside()) SetImageIndex(FImageIndexes.Up());
}

void TImageButton::MouseMove(TShiftState Shift, int X, int Y) {
  FMousePos = {X, Y};
  TCustomImageLabel::MouseMove(Shift, X, Y);
  // Moving off a white mask pixel inside the control keeps the active image; only leaving restores
  // the up image.
  if (Enabled() && MouseInside() && FImageIndex != FImageIndexes.Active() && HotTest(X, Y))
    SetImageIndex(FImageIndexes.Active());
}

void TImageButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Enabled()) SetImageIndex(FImageIndexes.Down());
  TCustomImageLabel::MouseDown(Button, Shift, X, Y);
}

void TImageButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Enabled()) SetImageIndex(FImageIndexes.Up());
  TCustomImageLabel::MouseUp(Button, Shift, X, Y);
}

void TImageButton::Click() {
  if (FModalResult != mrNone) {
    // The form's ModalResult is set before the inherited Click runs.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(FModalResult);
  }
  TCustomImageLabel::Click();
}

void TImageButton::WndProc(TMessage& Message) {
  // Stored before dispatch so DoMouseEnter tests the entry point.
  if (Message.Msg == CM_MOUSEENTER) FMousePos = {MsgX(Message.LParam), MsgY(Message.LParam)};
  TCustomImageLabel::WndProc(Message);
}
