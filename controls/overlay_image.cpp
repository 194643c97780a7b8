/*
 * Implements the image control with a background picture and paint events raised in stages. Paint
 * raises OnPaint for phase 0 and then the descendant's DrawBackground. It then draws the
 * background picture where the main picture goes, raises phase 1, lets TImage paint the main
 * picture and raises phase 2. A failure to draw the background is shown once per background,
 * through a message posted to a utility window and handled after the paint returns.
 */
#include "controls/overlay_image.h"

#include "base/msg_box.h"
#include "controls/gradients.h"
#include "win/graphics/bitmap.h"
#include "win/utility_window.h"

namespace {
// A private message ID in the application range, used to ask the reporter window to show the
// error.
constexpr UINT kReportBackgroundError = WM_APP + 1;
}

TOverlayImage::TOverlayImage(TComponent* AOwner) : TImage(AOwner), FBackground(std::make_unique<TPicture>()) {
  FBackground->OnChange = [this](TObject* sender) { BackgroundChanged(sender); };
}

// The change handler is unhooked so that the background member, destroyed after this body, cannot
// call back into the control.
TOverlayImage::~TOverlayImage() { FBackground->OnChange = nullptr; }

void TOverlayImage::SetBackground(const TPicture* Value) {
  // Assigning the held picture to itself is skipped, but transparency is turned on either way, so
  // the background shows through the main picture.
  if (Value != FBackground.get()) FBackground->Assign(Value);
  SetTransparent(true);
}

bool TOverlayImage::TransparentBack() const {
  TGraphic* g = FBackground->Graphic();
  return !g || g->Transparent();
}

void TOverlayImage::SetTransparentBack(bool Value) {
  TGraphic* g = FBackground->Graphic();
  if (g && g->Transparent() != Value) g->SetTransparent(Value);
}

void TOverlayImage::BackgroundChanged(TObject* Sender) {
  // A new background gets its own chance to draw, and its own report when it cannot.
  FBackgroundErrorReported = false;
  PictureChanged(Sender);
}

void TOverlayImage::DoChange() { base::Fire(OnChange, this); }

void TOverlayImage::DoPaint(TCanvas* ACanvas, int Phase) {
  // A null canvas skips the event, but phase 0 still draws the background.
  if (ACanvas) base::Fire(OnPaint, this, ACanvas, Phase);
  if (Phase == 0) DrawBackground();
}

void TOverlayImage::Paint() {
  TCanvas* canvas = Canvas();
  canvas->SetFont(Font());
  DoPaint(canvas, 0);
  // A missing or empty background is skipped, and phase 1 is still raised.
  if (TGraphic* back = FBackground->Graphic(); back && !back->Empty()) {
    try {
      // Uses the same destination and stretch setting as the main image, so the background lies
      // under it.
      const TRect dest = DestRect();
      if (Stretch())
        canvas->StretchDraw(dest, back);
      else
        canvas->Draw(dest.Left, dest.Top, back);
    } catch (const std::exception& e) {
      // Only the error is reported; painting goes on with the later phases.
      ReportBackgroundError(e.what());
    }
  }
  DoPaint(canvas, 1);
  TImage::Paint();
  DoPaint(canvas, 2);
}

void TOverlayImage::ReportBackgroundError(const std::string& Text) {
  // A modal box inside a paint would paint again beneath it, fail again and stack boxes: the
  // error is posted and shown once when the paint is over.
  if (FBackgroundErrorReported) return;
  // Set before the window is made or the message posted, so a failure in either still counts as
  // reported.
  FBackgroundErrorReported = true;
  FBackgroundError = Text;
  try {
    if (!FReporter) {
      FReporter = std::make_unique<TUtilityWindow>([this](TMessage& m) {
        if (m.Msg != kReportBackgroundError) return false;
        std::string text = FBackgroundError;
        base::ShowMsg(Owner(), text, "Warning", "", std::string(base::MsgButtonHidden), base::MsgIconWarning);
        return true;
      });
    }
    // Posting returns at once, so the box appears from the message loop once the paint is over.
    PostMessageW(FReporter->Handle(), kReportBackgroundError, 0, 0);
  } catch (const std::exception&) {
    // No window to post through: the picture stays undrawn without a report.
  }
}

void TOverlayImage::DrawGradient(const TRect& Rect, TColor Color2, unsigned long Mode) {
  TCanvas* canvas = Canvas();
  if (!canvas->HandleAllocated() || Rect.Right <= 0 || Rect.Bottom <= 0) return;
  TBitmap bmp(Rect.Right, Rect.Bottom);
  // For example, (10,10,110,60) draws a 110x60 gradient at (10,10) that reaches (120,70). Any Mode
  // other than the vertical constant draws horizontally.
  GradientRect(bmp.Canvas()->Handle(), {0, 0, Rect.Right, Rect.Bottom}, Color(), Color2, Mode == GRADIENT_FILL_RECT_V);
  canvas->Draw(Rect.Left, Rect.Top, &bmp);
}

void TOverlayImage::FillBack(const TRect& Rect) {
  TCanvas* canvas = Canvas();
  if (!canvas->HandleAllocated()) return;
  // Sets the style as well as the colour, so the fill does not depend on the brush's earlier
  // state.
  canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(Rect);
}
