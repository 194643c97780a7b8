/*
 * Loads balloon background pictures and implements the hint window that a day tile's hint opens.
 * WindowClass hands the tiles a factory that makes a new balloon for every hint, and the
 * constructor styles each one from the shared look. BalloonShow splits the hint into a header and
 * a body through ForecastBalloonTexts and stores the body. Once that has happened, ActivateHint
 * shows the stored body instead of the raw hint, and it records the balloon in a file-level
 * pointer that the destructor clears.
 */
#include "app/current/forecast_balloon_win.h"

#include "app/current/current_page.h"
#include "app/current/day_control_win.h"
#include "app/current/forecast_tiles.h"
#include "base/msg_box.h"
#include "base/files.h"
#include "base/ui_texts.h"
#include "win/application.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/graphics/png_image.h"
#include "win/image_list.h"

namespace {

// Set by ActivateHint and cleared only when that same balloon is destroyed.
TForecastBalloon* g_shown = nullptr;

}  // namespace

// The balloon's background: "*NAME" the built-in picture, otherwise a file of the program's
// "Images\" folder or a full path; nothing for a missing or unreadable one.
void app::LoadBalloonImage(TPicture* Target, const std::string& Name, const std::string& ProgramFolder) {
  // Cleared first, so an empty name, a missing file or a load error all leave the picture empty.
  Target->SetGraphic(nullptr);
  const app::TImageName image = app::ResolveImageName(Name, ProgramFolder);
  if (image.Value.empty()) return;
  try {
    if (image.Resource) {
      auto png = std::make_unique<TPngImage>();
      // The picture is a resource of the running program's own module, named by image.Value.
      png->LoadFromResourceName(GetModuleHandleW(nullptr), image.Value);
      Target->SetGraphic(std::move(png));
    } else if (base::FileExists(image.Value)) {
      Target->LoadFromFile(image.Value);
    }
  } catch (const std::exception&) {
    Target->SetGraphic(nullptr);
  }
}

TForecastBalloon::TForecastBalloon(TComponent* AOwner) : TCustomHintWindow(AOwner) {
  OnShow = [this](TObject* Sender, std::string& Hint, void* Data, bool& Handled) {
    BalloonShow(Sender, Hint, Data, Handled);
  };
  SetIcon(base::ikCustom);
  // The forecast picture of the window's message pictures.
  try {
    TCustomImageList* icons = ForecastBalloonLook().Icons;
    // Index 5 is the sixth picture, so at least six images are needed; with fewer, the balloon
    // gets no icon.
    if (icons && icons->Count() > 5) {
      TPicture icon;
      icon.SetGraphic(icons->Image(5));
      SetPicture(&icon);
    }
  } catch (const std::exception&) {
    // Without the picture the balloon shows no icon.
  }
  // Cast to 8 bits, so only Alpha values from 0 to 255 keep their value.
  SetAlphaValue(static_cast<uint8_t>(ForecastBalloonLook().Alpha));
  HeaderFont()->SetSize(10);
  HeaderFont()->SetColor(clNavy);
  Font()->SetColor(ForecastBalloonLook().TextColor);
  SetFrameColor(TBalloonHints::Instance() ? TBalloonHints::Instance()->FrameColor : TColor(0x494949));
  SetPlaySound(true);
}

TForecastBalloon::~TForecastBalloon() {
  if (g_shown == this) g_shown = nullptr;
}

THintWindowClass TForecastBalloon::WindowClass() {
  return
      [](base::TComponent* Owner) -> std::shared_ptr<THintWindow> { return std::make_shared<TForecastBalloon>(Owner); };
}

TForecastBalloon* TForecastBalloon::Shown() { return g_shown; }

void TForecastBalloon::BalloonShow(TObject*, std::string& HintText, void*, bool& Handled) {
  try {
    const TForecastBalloonLook& look = ForecastBalloonLook();
    static const base::TStringList none;
    const base::TStringList& texts = look.Texts ? *look.Texts : none;
    // The header combines the UI header text with the period name taken from the hint.
    const app::TBalloonTexts t = app::ForecastBalloonTexts(HintText, base::UIText(base::TUIText::FCC_HINT_HDR), texts);
    // Rewrites the caller's hint text in place so that only the body is shown.
    HintText = t.Body;
    FShownText = t.Body;
    FHasShownText = true;
    SetShowIcon(true);
    SetShowHeader(true);
    SetHeader(t.Header);
    SetColor(look.Color);
    SetAlphaValue(static_cast<uint8_t>(look.Alpha));
    SetHeaderGlow(0xFFFF00);
    Font()->SetColor(look.TextColor);
    TPicture image;
    // Without a loader an empty picture is passed, which leaves the balloon without a background.
    if (look.LoadImage) look.LoadImage(&image);
    SetImage(&image);
    Handled = true;
  } catch (const std::exception& e) {
    // On failure the error goes to a message box, and Handled stays as the caller passed it.
    base::ShowMsg(nullptr, e.what(), base::UIText(base::TUIText::HINT_METHOD), "", base::MsgButtonHidden,
                  base::MsgIconError);
  }
}

void TForecastBalloon::ActivateHint(TRect Rect, const std::string& Hint) {
  g_shown = this;
  // Falls back to the raw hint only when BalloonShow has not stored a body.
  TCustomHintWindow::ActivateHint(Rect, FHasShownText ? FShownText : Hint);
}
