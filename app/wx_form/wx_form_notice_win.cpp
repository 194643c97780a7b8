// The notice pop-up near the tray: connection failures, new advisories and the weather notice,
// each with its own colours, fonts and time on screen.
#include "app/current/forecast_balloon_win.h"
#include "app/current/current_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "base/event_sounds.h"
#include "controls/popup.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/image.h"

namespace {

struct TNoticeLook {
  TColor Background, Frame, HeaderColor, BodyColor, Glow;
  int HeaderSize, BodySize;
  bool BodyBold;
  int ShownMs;  // 0: until closed
};

TNoticeLook LookOf(base::TIconKind Style, const app::TPopupColors& c) {
  switch (Style) {
    case base::ikNone: return {c.ePopUp, 0x494949, c.Header, c.Body, c.HeaderGlow, 10, 8, true, 6000};
    case base::ikError: return {c.ePopUp, 0x494949, c.eHeader, c.eBody, c.eHeaderGlow, 11, 8, false, 6000};
    // The advisory's headline: at 9 points (12 pixels) Wine's Tahoma, with its hand-made small
    // sizes or from its outlines alike, loses the hook of "J" or "j" below its descent, and the
    // letter reads as a bar ("|UNE"); at 10 it is whole, as on the advisory page.
    case base::ikWarning: return {c.wPopUpColor, clBlack, c.wHeader, c.wBody, c.wHeaderGlow, 12, 10, false, 0};
    default: return {c.trColor, 0x494949, c.Header, c.trTextColor, c.HeaderGlow, 24, 10, false, 12000};
  }
}

}  // namespace

void TWxForm::ShowNotice(int X, int Y, const std::string& Body, const std::string& Header, int Style, int MaxWidth) {
  if (Body.empty() || FClosing) return;
  if (FPopupColors.trColor == 0) ReadPopupColors();
  if (FNotice) {
    FNotice->HidePopUp();
  } else {
    FNotice = base::MakeOwned<TnPopUp>(this);
  }
  const auto kind = static_cast<base::TIconKind>(Style);
  const TNoticeLook look = LookOf(kind, FPopupColors);
  FNotice->SetColor(look.Background);
  FNotice->SetFrameColor(look.Frame);
  FNotice->HeaderFont()->SetColor(look.HeaderColor);
  FNotice->HeaderFont()->SetSize(look.HeaderSize);
  FNotice->Font()->SetColor(look.BodyColor);
  FNotice->Font()->SetSize(look.BodySize);
  FNotice->Font()->SetStyle(look.BodyBold ? TFontStyles{TFontStyle::fsBold} : TFontStyles{});
  FNotice->SetHeaderGlow(look.Glow);
  FNotice->SetMaxWidth(MaxWidth);
  FNotice->SetHeader(Header);
  FNotice->SetIcon(kind == base::ikNone ? base::ikCustom : kind);
  // The weather notice shows the condition picture on the chosen background ([Options] trImage,
  // TrayImage, read at every show: the user may have picked another one); the others neither.
  const bool weather = kind != base::ikNone && kind != base::ikError && kind != base::ikWarning;
  TPicture picture, background;
  if (weather) {
    if (FCurrent->CurrentPic) picture.Assign(FCurrent->CurrentPic->Picture());
    if (FSettings && FSettings->ReadBool("Options", "trImage", true))
      app::LoadBalloonImage(&background, FSettings->ReadString("Options", "TrayImage", "*FCBACK01"), FProgramPath);
  }
  FNotice->SetPicture(&picture);
  FNotice->SetImage(&background);
  std::string text = Body;
  FNotice->ShowPopUp(text, TPoint{X, Y}, look.ShownMs, nullptr);
}
