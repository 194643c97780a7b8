#include "app/program/splash_win.h"

#include "app/program/alpha_rect.h"
#include "app/common/glyphs_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "base/flag_scope.h"
#include "base/graphics/png_codec.h"
#include "base/string_list.h"
#include "base/strings.h"
#include "controls/g_label.h"
#include "controls/image_label.h"
#include "service/wx_folders.h"
#include "win/application.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/font.h"
#include "win/graphics/picture.h"
#include "win/image_list.h"
#include "win/resource_module.h"
#include "win/timer.h"
#include "win/version_info.h"
#include "win/window_effects.h"
#include "win/wide.h"
#include "win/windows_version.h"

namespace app {

void WaitMs(int Ms) {
  const DWORD start = GetTickCount();
  do {
    try {
      Application().ProcessMessages();
    } catch (...) {
      // A handler's error must not end the wait (the caller is animating).
    }
    if (Ms > 0) Sleep(1);
  } while (Ms > 0 && GetTickCount() - start < static_cast<DWORD>(Ms));
}

std::optional<std::string> SplashPicture() {
  return win::ResourceBytes(GetModuleHandleW(nullptr), L"SPLASH00", MAKEINTRESOURCEW(10));
}

}  // namespace app

namespace {

TgLabel* NoticeLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int Y, const std::string& Text) {
  auto* l = Place<TgLabel>(Owner, Parent, Name, 204, Y, 241, 17);
  l->SetAutoSize(false);
  l->SetGradient(false);
  l->SetTransparent(true);
  l->SetAlignment(TAlignment::taRightJustify);
  l->SetWordWrap(true);
  l->Font()->SetName("Verdana");
  l->Font()->SetHeight(-12);
  l->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  l->Font()->SetColor(0xFF6666);
  l->SetCaption(Text);
  return l;
}

void LoadLogo(TImage* Image, const std::string& File) {
  try {
    Image->Picture()->LoadFromFile(File);
  } catch (const std::exception&) {
    // A missing logo leaves the image empty.
  }
}

}  // namespace

TSplashForm::TSplashForm(TComponent* AOwner, bool AboutBox) : TForm(AOwner) {
  SetName("SplashForm");
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIcons(TBorderIcons{});
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetKeyPreview(true);
  SetPosition(TPosition::poScreenCenter);
  SetCaption("Splash!");
  Font()->SetName("Tahoma");
  Font()->SetHeight(-11);
  SetClientSize(480, 316);

  iBackground = Place<TImage>(this, this, "iBackground", 0, 0, 480, 316);
  iBackground->SetVisible(false);
  Ad = Place<TImage>(this, this, "Ad", 56, 80, 360, 174);
  Ad->SetProportional(true);
  Ad->SetStretch(true);
  Logo = Place<TImage>(this, this, "Logo", 26, 18, 64, 64);
  Logo->SetTransparent(true);
  Logo->SetAutoSize(true);
  if (std::optional<std::string> logo =
          win::ResourceBytes(GetModuleHandleW(nullptr), L"BRISALOGO", MAKEINTRESOURCEW(10))) {
    try {
      Logo->Picture()->LoadFromStream(*logo);
    } catch (const std::exception&) {
    }
  }
  Version = Place<TgLabel>(this, this, "Version", 32, 280, 168, 16);
  Version->SetAutoSize(false);
  Version->SetCaptionGlow(true);
  // White on the picture's dark strip: a white gradient behind white letters would hide them.
  Version->SetGradient(false);
  Version->SetTransparent(true);
  Version->Font()->SetName("Tahoma");
  Version->Font()->SetHeight(-12);
  Version->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  Version->Font()->SetColor(clWhite);
  Version->SetColor(clHighlightText);
  Version->SetColor2(0xF8F8F8);
  Version->SetRadius(16);
  Version->SetRoundCorners(TRoundCorners{TRoundCorner::rcBottom});
  Version->SetShadowColor(clSkyBlue);
  Version->SetWordWrap(true);
  Version->SetCaption(GetVersionText());
  Contact = NoticeLabel(this, this, "Contact", 264, "Brisa weather suite");
  Notice = NoticeLabel(this, this, "Notice", 280, "Weather data from its providers");
  PromoLink = Place<TgLabel>(this, this, "PromoLink", 176, 230, 134, 19);
  PromoLink->SetVisible(false);
  PromoLink->SetCursor(crHandPoint);
  PromoLink->SetGradient(false);
  PromoLink->SetTransparent(true);
  PromoLink->Font()->SetHeight(-16);
  PromoLink->Font()->SetColor(clAqua);
  PromoLink->Font()->SetStyle(TFontStyles{TFontStyle::fsBold, TFontStyle::fsUnderline});
  PromoLink->SetCaption(" Promotion Link ");

  const std::string hint = "Go to the WEB site for the\r\nselected service.";
  const int lefts[3] = {354, 366, 382};
  const int widths[3] = {96, 80, 64};
  TImage** logos[3] = {&iLogo1, &iLogo2, &iLogo3};
  const char* names[3] = {"iLogo1", "iLogo2", "iLogo3"};
  for (int i = 0; i < 3; ++i) {
    TImage* image = Place<TImage>(this, this, names[i], lefts[i], 12, widths[i], 56);
    image->SetCursor(crHandPoint);
    image->SetHint(hint);
    image->SetCenter(true);
    image->SetProportional(true);
    image->SetTransparent(true);
    image->SetVisible(i == 0);
    *logos[i] = image;
  }
  LoadLogo(iLogo1, service::ProgramFolder() + "Images\\NWS\\xml_logo.png");

  btnClose = Place<TImageButton>(this, this, "btnClose", 408, 228, 32, 32);
  btnHelp = Place<TImageButton>(this, this, "btnHelp", 376, 228, 32, 32);
  // The indexes before the list: each button then copies one picture, not one per index.
  btnHelp->ImageIndexes()->SetDisabled(4);
  btnHelp->ImageIndexes()->SetUp(5);
  btnHelp->ImageIndexes()->SetActive(6);
  btnHelp->ImageIndexes()->SetDown(7);
  // The buttons show only in the about box: the splash at start-up draws no pictures for them.
  if (AboutBox) {
    ButtonImages = base::MakeOwned<TCustomImageList>(this);
    ButtonImages->SetSize(32, 32);
    const app::TRoundGlyph glyphs[] = {{"X", 0x3030C0}, {"?", 0xC08030}};
    app::AddRoundGlyphs(ButtonImages, glyphs);
    btnClose->SetImages(ButtonImages);
    btnHelp->SetImages(ButtonImages);
  }
  for (TImageButton* b : {btnClose, btnHelp}) {
    b->SetVisible(AboutBox);
    b->SetEnabled(AboutBox);
    b->SetCursor(crHandPoint);
  }
  btnClose->OnClick = [this](TObject* Sender) { CloseClick(Sender); };
  btnHelp->OnClick = [this](TObject* Sender) { HelpClick(Sender); };

  FTimer = base::MakeOwned<TTimer>(this);
  FTimer->SetEnabled(false);
  FTimer->SetInterval(100);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerEvent(Sender); });
  OnClose = [this](TObject* Sender, TCloseAction& Action) { FormClose(Sender, Action); };

  FSplashStream = app::SplashPicture();
  if (AboutBox) StartTimer();
}

TSplashForm::~TSplashForm() = default;

std::string TSplashForm::GetVersionText() {
  std::optional<win::TVersionNumbers> v = win::ModuleVersion();
  if (!v) return "0.0.0.0";
  return "Version: " + std::to_string(v->Major) + "." + std::to_string(v->Minor) + "." + std::to_string(v->Release) +
         "." + std::to_string(v->Build);
}

void TSplashForm::ApplyTexts(const base::TStringList& Texts) {
  const std::string version = GetVersionText();
  constexpr std::string_view english = "Version: ";
  if (version.compare(0, english.size(), english) == 0)
    Version->SetCaption(app::TextOr(Texts, "AboutVersion", english) + version.substr(english.size()));
  Contact->SetCaption(app::TextOr(Texts, "AboutContact", Contact->Caption()));
  Notice->SetCaption(app::TextOr(Texts, "AboutNotice", Notice->Caption()));
  PromoLink->SetCaption(app::TextOr(Texts, "AboutPromo", PromoLink->Caption()));
  // The providers' logos lead to their web sites, as the main window's logo does.
  for (TImage* logo : {iLogo1, iLogo2, iLogo3})
    if (logo) logo->SetHint(app::HintText(app::TextOr(Texts, "Logo1", logo->Hint())));
}

void TSplashForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  if (WindowsVersion().Major > 5) Params.ExStyle &= ~static_cast<DWORD>(WS_EX_TOOLWINDOW);
}

void TSplashForm::CreateHandleDone() {
  TForm::CreateHandleDone();
  win::SetLayered(Handle(), true);
}

void TSplashForm::ShowSplash() {
  Show();
  // The application's own taskbar window stays out of sight while the splash is up.
  ShowWindow(Application().Handle(), SW_HIDE);
  Compose();
  FTimer->SetEnabled(true);
}

void TSplashForm::StartTimer() {
  if (FTimer->Enabled()) return;
  base::TNotifyEvent event = FTimer->OnTimer();
  FTimer->SetOnTimer(nullptr);
  FTimer->SetEnabled(true);
  FTimer->SetOnTimer(event);
}

bool TSplashForm::Compose() {
  if (FComposing || !HandleAllocated()) return false;
  TBitmap image;
  return ComposeImage(image) && win::UpdateLayered(Handle(), &image);
}

bool TSplashForm::ComposeImage(TBitmap& Image) {
  if (!FSplashStream || FComposing || !HandleAllocated()) return false;
  base::TFlagScope composing(FComposing);
  // The picture is read from its stream for each composition; only the logos' slide, which
  // composes a dozen times in a row, keeps it decoded (the stream is a few KB, the decoded picture
  // 600 KB that would otherwise stay for the splash's whole life).
  std::optional<base::PixelBuffer> decoded;
  if (!FSplashPixels) {
    try {
      decoded = base::DecodePng(reinterpret_cast<const uint8_t*>(FSplashStream->data()), FSplashStream->size()).pixels;
    } catch (const std::exception&) {
      FSplashStream.reset();
      return false;
    }
    if (FSliding) FSplashPixels = std::move(decoded);
  }
  const base::PixelBuffer& pixels = FSplashPixels ? *FSplashPixels : *decoded;
  if (pixels.Empty()) return false;
  SetClientSize(pixels.Width(), pixels.Height());
  // The controls are drawn over the picture in the section that then becomes the window's image:
  // one copy of the picture besides the decoded one (the slide composes a dozen times while the
  // first refresh runs).
  Image.FromPixels(pixels);
  PaintControls(Image.Canvas()->Handle(), nullptr);
  // Everything invalid is in this image now: a paint message for it would compose it again.
  if (HandleAllocated()) ValidateRect(Handle(), nullptr);
  base::PixelView composed = Image.View();
  for (int y = 0; y < composed.height; ++y) {
    base::Bgra* row = composed.Pixels(y);
    const base::Bgra* picture = pixels.Row(y);
    for (int x = 0; x < composed.width; ++x) row[x].a = picture[x].a;
  }
  auto opaque = [&](TControl* c) {
    if (c && c->Visible()) app::SetAlphaRect(composed, c->BoundsRect(), 255);
  };
  opaque(Version);
  opaque(Contact);
  opaque(Notice);
  opaque(Logo);
  opaque(btnClose);
  opaque(btnHelp);
  opaque(iLogo1);
  opaque(iLogo2);
  // The system blends premultiplied colours.
  base::Premultiply(composed);
  Image.SetAlphaFormat(TAlphaFormat::afPremultiplied);
  return true;
}

void TSplashForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      TForm::WndProc(Message);
      Compose();
      return;
    case WM_SYSCOMMAND:
      if (WindowsVersion().Major > 5 &&
          ((Message.WParam & 0xFFF0) == SC_MINIMIZE || (Message.WParam & 0xFFF0) == SC_RESTORE)) {
        ShowWindow(Handle(), (Message.WParam & 0xFFF0) == SC_MINIMIZE ? SW_MINIMIZE : SW_RESTORE);
        Message.Result = 0;
        return;
      }
      break;
    default: break;
  }
  TForm::WndProc(Message);
}

void TSplashForm::KeyDown(WORD& Key, TShiftState Shift) {
  TForm::KeyDown(Key, Shift);
  Close();
}

void TSplashForm::TimerEvent(TObject*) {
  FTimer->SetEnabled(false);
  FTimer->SetOnTimer(nullptr);
  SlideLogos(24);
  FTimer->SetInterval(18000);
  FTimer->SetEnabled(true);
  FTimer->SetOnTimer([this](TObject* Sender) { TimerEvent2(Sender); });
}

void TSplashForm::TimerEvent2(TObject*) {
  FTimer->SetEnabled(false);
  SetModalResult(mrCancel);
  Close();
}

void TSplashForm::SlideLogos(int Duration) {
  FSliding = true;
  struct Done {
    bool& flag;
    std::optional<base::PixelBuffer>& pixels;
    ~Done() {
      flag = false;
      pixels.reset();
    }
  } done{FSliding, FSplashPixels};
  iLogo1->SetLeft(354);
  iLogo2->SetLeft(366);
  iLogo3->SetLeft(382);
  iLogo1->SetVisible(true);
  for (int i = 0; i < 12; ++i) {
    app::WaitMs(Duration / 16);
    iLogo1->SetLeft(iLogo1->Left() - 8);
    Compose();
  }
  iLogo2->SetVisible(true);
  Compose();
}

void TSplashForm::CloseClick(TObject*) { Close(); }

void TSplashForm::HelpClick(TObject*) {
  // A modal box ends on its result; closing it as well would turn the answer into a cancel.
  SetModalResult(mrOk);
  if (!Modal()) Close();
}

void TSplashForm::FormClose(TObject*, TCloseAction& Action) { Action = TCloseAction::caHide; }
