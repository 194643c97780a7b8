// The print preview's window: its tool bar, status bar, printer font and size, zoom, printing
// with the busy animation, the printer dialog, mail and the open-file button.
#include "app/print/print_preview_win.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "app/common/busy_picture.h"
#include "app/common/glyphs_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/program/splash_win.h"
#include "base/flag_scope.h"
#include "base/mailto.h"
#include "base/msg_box.h"
#include "base/numbers.h"
#include "base/preview_zoom.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "base/string_list.h"
#include "controls/g_label.h"
#include "controls/gif_object.h"
#include "controls/image_label.h"
#include "controls/n_control.h"
#include "controls/n_spin_button.h"
#include "win/application.h"
#include "win/combo_box.h"
#include "win/common_dialogs.h"
#include "win/edit.h"
#include "win/graphics/color.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/image_list.h"
#include "win/printing/preview_control.h"
#include "win/printing/print_dialog.h"
#include "win/printing/printer.h"
#include "win/resource_module.h"
#include "win/shell_launch.h"
#include "win/track_bar.h"

namespace {

// A fixed-size, gradient-free, transparent Tahoma label for the two bars. The negative height asks
// for a character height of 13 pixels rather than a cell height.
TgLabel* StatusLabel(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int Y, int W, int H,
                     const std::string& Text) {
  auto* l = Place<TgLabel>(Owner, Parent, Name, X, Y, W, H);
  l->SetAutoSize(false);
  l->SetGradient(false);
  l->SetTransparent(true);
  l->SetCaption(Text);
  l->Font()->SetName("Tahoma");
  l->Font()->SetHeight(-13);
  return l;
}

// An image button with its caption centred below its picture; Glyph is the button's first
// picture (disabled, up, hot and down follow in that order).
TImageButton* ToolButton(TComponent* Owner, TWinControl* Parent, const char* Name, int X, int W,
                         TCustomImageList* Images, int Glyph, const std::string& Caption) {
  // Every button sits at Y 1, 44 high inside the 50-high bar. For Glyph 2 the pictures are 8
  // (disabled), 9 (up), 10 (hot) and 11 (down).
  auto* b = Place<TImageButton>(Owner, Parent, Name, X, 1, W, 44);
  // The indexes before the list, so the button copies one picture instead of one per index.
  b->ImageIndexes()->SetDisabled(Glyph * 4);
  b->ImageIndexes()->SetUp(Glyph * 4 + 1);
  b->ImageIndexes()->SetActive(Glyph * 4 + 2);
  b->ImageIndexes()->SetDown(Glyph * 4 + 3);
  b->SetImages(Images);
  b->SetCaption(Caption);
  b->SetLayout(TTextLayout::tlBottom);
  b->SetAlignment(TAlignment::taCenter);
  b->Font()->SetName("Tahoma");
  b->Font()->SetHeight(-10);
  b->SetCursor(crHandPoint);
  return b;
}

// Every line ends with CR LF, the last one included: {"a", "b"} gives "a\r\nb\r\n", and an empty
// list gives "".
std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines) text += line + "\r\n";
  return text;
}

}  // namespace

// Builds the controls, then sets the preview to scale 54, the same value the zoom bar's position
// was taken from. Finally it reads the current printer, which picks the font and, when the printer
// lists fonts, lays out the preview.
TPrintPreview::TPrintPreview(TComponent* AOwner) : TForm(AOwner) {
  SetName("PrintPreview");
  // The window handle is passed only when it already exists, so starting mail never forces the
  // form's window to be created.
  OpenMailUrl = [this](const std::string& Url) {
    return static_cast<int>(win::OpenMailAddress(HandleAllocated() ? Handle() : nullptr, Url, SW_SHOWNORMAL));
  };
  CreateComponents();
  Body->SetScale(54);
  UpdatePrinterInfo();
}

// Detaches the player from PrintImage before the form's owned components are freed, so the player
// keeps no pointer to the image.
TPrintPreview::~TPrintPreview() {
  if (FPlayer) FPlayer->SetImage(nullptr);
}

void TPrintPreview::CreateComponents() {
  SetCaption("Print Preview");
  SetPosition(TPosition::poDesktopCenter);
  SetColor(clBackground);
  // Layout: the 50-high tool bar at the top, the 46-high status bar at the bottom, and the preview
  // (alClient) filling the space between them as the window is resized.
  SetBounds(0, 0, 540, 656);

  ButtonImages = base::MakeOwned<TCustomImageList>(this);
  ButtonImages->SetName("ButtonImages");
  // As wide as the buttons, so each picture is centred above its caption.
  ButtonImages->SetSize(56, 32);
  // The program draws its own button pictures: close, print, printer, mail, open, export.
  const app::TRoundGlyph glyphs[] = {{"X", 0x3030B0}, {"P", 0x806030}, {"S", 0x606060},
                                     {"@", 0x2080C0}, {"O", 0x30A030}, {"E", 0x8040A0}};
  app::AddRoundGlyphs(ButtonImages, glyphs);

  Controls = Place<TnControl>(this, this, "Controls", 0, 0, 532, 50);
  Controls->SetAlign(TAlign::alTop);
  Controls->SetClientColor(clBtnHighlight);
  Controls->SetClientColor2(clBtnFace);
  Controls->SetRadius(16);
  Controls->SetRoundCorners(false);
  Controls->SetDoubleBuffered(true);
  // Wide enough for the captions' translations ("Imprimante", "Schließen") below the pictures.
  iBtnClose = ToolButton(this, Controls, "iBtnClose", 2, 56, ButtonImages, 0, "Close");
  iBtnClose->SetModalResult(mrCancel);
  iBtnPrint = ToolButton(this, Controls, "iBtnPrint", 58, 56, ButtonImages, 1, "Print");
  iBtnPrinterSetup = ToolButton(this, Controls, "iBtnPrinterSetup", 114, 56, ButtonImages, 2, "Printer");
  iBtnEmail = ToolButton(this, Controls, "iBtnEmail", 170, 56, ButtonImages, 3, "E-Mail");
  // Hidden: the bar has no room for them beside the font controls.
  iBtnExport = ToolButton(this, Controls, "iBtnExport", 226, 56, ButtonImages, 5, "Export");
  iBtnOpen = ToolButton(this, Controls, "iBtnOpen", 282, 56, ButtonImages, 4, "Open");
  iBtnExport->SetVisible(false);
  iBtnOpen->SetVisible(false);
  iBtnClose->OnClick = [this](TObject*) { SetModalResult(mrCancel); };
  iBtnPrint->OnClick = [this](TObject* Sender) { PrintClick(Sender); };
  iBtnPrinterSetup->OnClick = [this](TObject* Sender) { PrinterSetupClick(Sender); };
  iBtnEmail->OnClick = [this](TObject* Sender) { EmailClick(Sender); };
  iBtnExport->OnClick = [this](TObject* Sender) { OpenClick(Sender); };
  iBtnOpen->OnClick = [this](TObject* Sender) { OpenClick(Sender); };

  lblFont = StatusLabel(this, Controls, "lblFont", 228, 4, 50, 18, "Font");
  lblSize = StatusLabel(this, Controls, "lblSize", 414, 4, 56, 18, "Size");
  for (TgLabel* l : {lblFont, lblSize}) l->Font()->SetHeight(-15);
  Fonts = Place<TComboBox>(this, Controls, "Fonts", 280, 2, 130, 23);
  // A drop-down list accepts only the names it holds. Sorting keeps them alphabetical whatever
  // order the printer reports.
  Fonts->SetStyle(TComboBoxStyle::csDropDownList);
  Fonts->SetSorted(true);
  Fonts->SetDropDownCount(16);
  Fonts->OnChange = [this](TObject* Sender) { FontsChange(Sender); };
  // Read-only, so the user cannot type a size. The spin button tied to it as its focus control
  // steps the size by 1 between 8 and 64.
  eFontSize = Place<TEdit>(this, Controls, "eFontSize", 472, 2, 25, 22);
  eFontSize->SetReadOnly(true);
  eFontSize->SetText("10");
  eFontSize->SetDoubleBuffered(true);
  eFontSize->OnChange = [this](TObject* Sender) { FontSizeChange(Sender); };
  sBtnFontSize = Place<TnSpinButton>(this, Controls, "sBtnFontSize", 496, 0, 20, 24);
  sBtnFontSize->SetFocusControl(eFontSize);
  sBtnFontSize->SetIncrement(1);
  sBtnFontSize->SetPlaces(0);
  sBtnFontSize->SetMin(8);
  sBtnFontSize->SetMax(64);
  sBtnFontSize->SetDoubleBuffered(true);

  Status = Place<TnControl>(this, this, "Status", 0, 0, 532, 46);
  Status->SetAlign(TAlign::alBottom);
  Status->SetClientColor(clBtnFace);
  Status->SetClientColor2(clBtnFace);
  Status->SetRadius(16);
  Status->SetDoubleBuffered(true);
  lblPrinter = StatusLabel(this, Status, "lblPrinter", 16, 22, 337, 20, "Printer: ");
  lblWidth = StatusLabel(this, Status, "lblWidth", 16, 4, 92, 18, "Width:");
  lblHeight = StatusLabel(this, Status, "lblHeight", 111, 4, 92, 18, "Height: ");
  PageTotal = StatusLabel(this, Status, "PageTotal", 207, 4, 146, 19, "Total Pages:");
  // PrintImage and ZoomBar share the same rectangle. StartBusy and StopBusy swap which one is
  // visible, so the animation appears in the zoom bar's place while printing.
  PrintImage = Place<TImage>(this, Status, "PrintImage", 360, 6, 160, 32);
  PrintImage->SetVisible(false);
  PrintImage->SetTransparent(true);
  // The busy picture is a resource of the program's own module. When it is absent or cannot be
  // loaded, the image stays empty and printing runs without animation.
  if (auto gif = win::ResourceBytes(GetModuleHandleW(nullptr), L"PRINTBUSY", MAKEINTRESOURCEW(10))) {
    try {
      // Drawn on a plain ground, shown on the status bar's button face.
      const TColor face = ColorToRGB(clBtnFace);
      PrintImage->Picture()->LoadFromStream(
          app::PaintGifGround(*gif, GetRValue(face), GetGValue(face), GetBValue(face)));
    } catch (const std::exception&) {
      // Printing works without its animation.
    }
  }
  // The bar's range of 0 to 60 maps to preview scales through ZoomBarFromScale and
  // ScaleFromZoomBar. Setting the selection end to the thumb shows the zoom as a filled range.
  ZoomBar = Place<TTrackBar>(this, Status, "ZoomBar", 360, 6, 160, 32);
  ZoomBar->SetMin(0);
  ZoomBar->SetMax(60);
  ZoomBar->SetLineSize(2);
  ZoomBar->SetPosition(base::ZoomBarFromScale(54));
  ZoomBar->SetSelEnd(ZoomBar->Position());
  ZoomBar->SetHint("Mouse Wheel: +/- Zoom\r\nLeft Mouse:     +/- Zoom");
  ZoomBar->SetShowHint(true);
  ZoomBar->SetDoubleBuffered(true);
  ZoomBar->OnChange = [this](TObject* Sender) { ZoomBarChange(Sender); };

  Body = Place<TPreviewControl>(this, this, "Body", 0, 50, 532, 526);
  Body->SetAlign(TAlign::alClient);
  Body->SetShadowColor(3158064);
  Body->OnChange = [this](TObject* Sender) { BodyChange(Sender); };
  Body->OnMouseWheel = [this](TObject* Sender, TShiftState Shift, int Delta, TPoint Pos, bool& Handled) {
    BodyMouseWheel(Sender, Shift, Delta, Pos, Handled);
  };
  // The renderer starts in Tahoma at size 10, matching eFontSize's "10". UpdatePrinterInfo later
  // replaces the name with the printer font that ChooseFontIndex picks.
  Body->Renderer()->FontName = "Tahoma";
  Body->Renderer()->FontSize = 10;

  PrintDialog = base::MakeOwned<TPrintDialog>(this);
}

// --- properties ---

TStringRenderer* TPrintPreview::Renderer() const { return Body->Renderer(); }

const std::vector<std::string>& TPrintPreview::Lines() const { return Body->Renderer()->Lines; }

// Replacing the lines lays the preview out again, which is how the page count and the pages
// caption follow new text.
void TPrintPreview::SetLines(const std::vector<std::string>& Value) {
  Body->Renderer()->Lines = Value;
  UpdatePreview();
}

int TPrintPreview::LeftMargin() const { return Body->PageLayout().LeftOffset; }
int TPrintPreview::TopMargin() const { return Body->PageLayout().TopOffset; }
int TPrintPreview::RightMargin() const { return Body->PageLayout().RightOffset; }
int TPrintPreview::BottomMargin() const { return Body->PageLayout().BottomOffset; }

namespace {
// Changes one page offset through a pointer to member: the layout is copied, that one field is
// set, and the copy is applied. An unchanged value returns before SetPageLayout is called.
void SetOffset(TPreviewControl* Body, int TPageLayout::*Field, int Value) {
  if (Body->PageLayout().*Field == Value) return;
  TPageLayout layout = Body->PageLayout();
  layout.*Field = Value;
  Body->SetPageLayout(layout);
}
}  // namespace

void TPrintPreview::SetLeftMargin(int Value) { SetOffset(Body, &TPageLayout::LeftOffset, Value); }
void TPrintPreview::SetTopMargin(int Value) { SetOffset(Body, &TPageLayout::TopOffset, Value); }
void TPrintPreview::SetRightMargin(int Value) { SetOffset(Body, &TPageLayout::RightOffset, Value); }
void TPrintPreview::SetBottomMargin(int Value) { SetOffset(Body, &TPageLayout::BottomOffset, Value); }

int TPrintPreview::Scale() const { return Body->Scale(); }

// An equal scale returns at once. Otherwise the bar is moved to ZoomBarFromScale of the scale the
// preview actually kept, which may differ from Value.
void TPrintPreview::SetScale(int Value) {
  if (Body->Scale() == Value) return;
  Body->SetScale(Value);
  // The bar follows, without writing its own (even) scale back over this one.
  FSyncingZoom = true;
  ZoomBar->SetPosition(base::ZoomBarFromScale(Body->Scale()));
  ZoomBar->SetSelEnd(ZoomBar->Position());
  FSyncingZoom = false;
}

// --- pages and printer ---

void TPrintPreview::UpdatePreview() {
  // The pages must not be laid out again during a job. The request is remembered in
  // FUpdatePending, and PrintClick runs it once the job is over.
  if (FPrinting) {
    FUpdatePending = true;
    return;
  }
  FUpdatePending = false;
  // Laid out on the printer when there is one, so the preview breaks lines as the page will.
  Body->UpdatePreview(Printer().PrinterIndex() >= 0 ? Printer().Handle() : nullptr);
}

// Runs whenever the preview changes: the pages caption followed directly by the new count.
void TPrintPreview::BodyChange(TObject*) { PageTotal->SetCaption(FPagesCaption + std::to_string(Body->PageCount())); }

// The list is kept in FTexts so that Text() later answers messages in this language. Each control
// caption uses its current caption as the default, so a key missing from the list leaves that
// caption unchanged.
void TPrintPreview::ApplyTexts(const base::TStringList& Texts) {
  FTexts.Assign(Texts);
  SetCaption(base::UIText(base::TUIText::PRINT_PREVIEW));
  ZoomBar->SetHint(app::HintText(Text("PreviewZoomHint", "Mouse Wheel: +/- Zoom/nLeft Mouse:     +/- Zoom")));
  const std::pair<TControl*, const char*> captions[] = {
      {iBtnClose, "PreviewClose"}, {iBtnPrint, "PreviewPrint"},   {iBtnPrinterSetup, "PreviewPrinter"},
      {iBtnEmail, "PreviewEmail"}, {iBtnExport, "PreviewExport"}, {iBtnOpen, "PreviewOpen"},
      {lblFont, "PreviewFont"},    {lblSize, "PreviewSize"}};
  for (const auto& [control, name] : captions) control->SetCaption(app::TextOr(Texts, name, control->Caption()));
  FPrinterCaption = app::TextOr(Texts, "PreviewPrinterLabel", FPrinterCaption);
  FWidthCaption = app::TextOr(Texts, "PreviewWidth", FWidthCaption);
  FHeightCaption = app::TextOr(Texts, "PreviewHeight", FHeightCaption);
  FPagesCaption = app::TextOr(Texts, "PreviewPages", FPagesCaption);
  // What the status bar shows now, in the new words.
  lblPrinter->SetCaption(FPrinterCaption + FPrinterText);
  // Before a printer has given a page size, both sizes are 0. The labels then show their captions
  // alone with trailing blanks cut, so a caption like "Height: " becomes "Height:". The page total
  // does the same while there are no pages.
  const bool sized = FPageWidth > 0 || FPageHeight > 0;
  lblWidth->SetCaption(sized ? FWidthCaption + std::to_string(FPageWidth) : base::TrimRight(FWidthCaption));
  lblHeight->SetCaption(sized ? FHeightCaption + std::to_string(FPageHeight) : base::TrimRight(FHeightCaption));
  PageTotal->SetCaption(Body->PageCount() > 0 ? FPagesCaption + std::to_string(Body->PageCount())
                                              : base::TrimRight(FPagesCaption));
}

// Re-reads the default printer. The device, port and page size reach the labels only when a
// printer is selected, while the font list is rebuilt from the printer's fonts either way. Errors
// are shown in a message box and are not passed on.
void TPrintPreview::UpdatePrinterInfo() {
  // The printer label and the font list are cleared first, so the old printer's name and fonts do
  // not stay after it has gone.
  lblPrinter->SetCaption(FPrinterCaption);
  Fonts->Items().Clear();
  try {
    try {
      TPrinter& printer = Printer();
      printer.Refresh();
      if (printer.PrinterIndex() >= 0) {
        FDevice = printer.DeviceName();
        FDriver = printer.DriverName();
        FPort = printer.PortName();
        FPrinterText = FDevice + ", " + FPort;
        lblPrinter->SetCaption(FPrinterCaption + FPrinterText);
        FPageWidth = printer.PageWidth();
        FPageHeight = printer.PageHeight();
        lblWidth->SetCaption(FWidthCaption + std::to_string(FPageWidth));
        lblHeight->SetCaption(FHeightCaption + std::to_string(FPageHeight));
      }
      for (const std::string& font : printer.Fonts()) Fonts->Items().Add(font);
      if (Fonts->Items().Count() > 0) {
        std::vector<std::string> listed;
        for (int i = 0; i < Fonts->Items().Count(); ++i) listed.push_back(Fonts->Items()[i]);
        // The combo box sorts its items, so the list is read back in that order before choosing.
        // The renderer then takes the chosen listed name, so the preview is laid out with a font
        // from the printer's own list.
        Fonts->SetItemIndex(base::ChooseFontIndex(listed, Renderer()->FontName));
        Renderer()->FontName = Fonts->Text();
        UpdatePreview();
      }
    } catch (const std::exception& e) {
      base::ShowMsg(this, e.what(), Text("PreviewPrinterError", "Printer Error"), "", base::MsgButtonHidden,
                    base::MsgIconError);
    }
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), Text("PreviewPrinterSetup", "Printer Setup"), "", base::MsgButtonHidden,
                  base::MsgIconWarning);
  }
}

// --- printing ---

void TPrintPreview::StartBusy() {
  // The zoom bar is hidden for the whole job, so the scale cannot change while the pages print.
  ZoomBar->SetVisible(false);
  FPlayer = std::make_unique<TGifObject>();
  if (auto* gif = dynamic_cast<TGIFImage*>(PrintImage->Picture()->Graphic()); gif && gif->Count() > 0)
    FPlayer->SetInterval(std::max(gif->Frames(0).Delay, 20));
  FPlayer->SetImage(PrintImage);
  PrintImage->SetVisible(true);
  FPlayer->SetAnimate(true);
}

// Also works when no player exists: the image is then simply hidden and the zoom bar is shown
// again.
void TPrintPreview::StopBusy() {
  if (FPlayer) {
    FPlayer->SetAnimate(false);
    FPlayer->SetImage(nullptr);
    if (!FPlayer->Empty()) PrintImage->Picture()->SetGraphic(static_cast<const TGraphic*>(FPlayer.get()));
    FPlayer.reset();
  }
  PrintImage->SetVisible(false);
  ZoomBar->SetVisible(true);
}

// Print and Printer Setup need a printer; without one the user is told, not left with a button
// that does nothing.
bool TPrintPreview::SayIfNoPrinter(const std::string& Caption) {
  // The printer list is refreshed first, so a printer added or removed since the window opened is
  // noticed. Returns true, after showing the warning, when there is none, and the callers then
  // stop.
  TPrinter& printer = Printer();
  printer.Refresh();
  if (printer.PrinterIndex() >= 0) return false;
  base::ShowMsgDetail(this, Text("PreviewNoPrinter", "No printer is installed."),
                      Text("PreviewNoPrinterDetail", "Add a printer in the system's printer settings, then try again."),
                      Caption, "", base::MsgButtonHidden, base::MsgIconWarning);
  return true;
}

// Answers in the loaded language, or in English when ApplyTexts has given no list or the key is
// missing or empty.
std::string TPrintPreview::Text(const char* Name, const char* English) const {
  return app::TextOr(FTexts, Name, English);
}

void TPrintPreview::WndProc(TMessage& Message) {
  // Escape is the Close button's, as a dialog's cancel button's (an open font list keeps its own).
  if (Message.Msg == CM_DIALOGKEY && Message.WParam == VK_ESCAPE && iBtnClose && iBtnClose->Enabled()) {
    // A result of 1 reports the key as used, so no other control acts on this Escape.
    Message.Result = 1;
    iBtnClose->Click();
    return;
  }
  TForm::WndProc(Message);
}

void TPrintPreview::PrintClick(TObject*) {
  TPrinter& printer = Printer();
  // A second click during a job is ignored, whether this window's job is running or the printer
  // reports one.
  if (FPrinting || printer.Printing()) return;
  if (SayIfNoPrinter(Text("PreviewPrinterError", "Printer Error"))) return;
  {
    // The scope marks the job as running only for this block. The block closes before the
    // pending-update check below, so that UpdatePreview really lays out the pages instead of
    // deferring again.
    base::TFlagScope running(FPrinting);
    StartBusy();
    try {
      // Errors from the job are shown here, and StopBusy still runs after them, so the zoom bar
      // comes back after a failed job too.
      PrintPages();
    } catch (const std::exception& e) {
      base::ShowMsg(this, e.what(), Text("PreviewPrinterError", "Printer Error"), "", base::MsgButtonHidden,
                    base::MsgIconWarning);
    }
    StopBusy();
  }
  if (FUpdatePending) UpdatePreview();
}

void TPrintPreview::PrintPages() {
  // No pages means no print job is started at all, not an empty one.
  if (Body->PageCount() == 0) return;
  TPrinter& printer = Printer();
  printer.Title = FFileName;
  app::WaitMs(32);
  if (!printer.BeginDoc())
    throw std::runtime_error(Text("PreviewJobNotStarted", "The print job could not be started."));
  try {
    const int pages = Body->PageCount();
    // Each page's metafile is stretched over the printer's whole page. NewPage is called only
    // between pages: with 3 pages it follows page 0 and page 1 but not page 2.
    for (int i = 0; i < pages; ++i) {
      app::WaitMs(128);
      const TMetafile* page = Renderer()->Page(i);
      if (!page) throw std::runtime_error(Text("PreviewPageMissing", "The page is missing."));
      page->StretchDraw(printer.Canvas(), {0, 0, printer.PageWidth(), printer.PageHeight()});
      if (i + 1 < pages && !printer.NewPage())
        throw std::runtime_error(Text("PreviewNoNewPage", "The printer refused a new page."));
    }
  } catch (...) {
    // A failed job is aborted, never also ended.
    printer.Abort();
    throw;
  }
  // EndDoc is reached only after every page has gone out, and its failure is reported like the
  // other errors.
  if (!printer.EndDoc())
    throw std::runtime_error(Text("PreviewJobNotFinished", "The print job could not be finished."));
}

void TPrintPreview::PrinterSetupClick(TObject*) {
  if (FPrinting || Printer().Printing()) return;
  if (SayIfNoPrinter(Text("PreviewPrinterSetup", "Printer Setup"))) return;
  // Only a confirmed dialog re-reads the printer, which refills the font list and may lay the
  // preview out again.
  if (PrintDialog->Execute()) UpdatePrinterInfo();
}

// --- mail and files ---

void TPrintPreview::EmailClick(TObject*) {
  // The preview's lines, joined with CR LF, become the mail body under a translated subject.
  const std::string url = base::MailtoUrl(Text("PreviewMailSubject", "Weather Advisory"), JoinLines(Lines()));
  // A missing launcher, or a result of 32 or less, counts as failure; the user is then told that a
  // default e-mail program is needed.
  if (!OpenMailUrl || OpenMailUrl(url) <= 32)
    base::ShowMsg(
        this,
        Text("PreviewMailError", "Your e-mail program could not be started. This needs a default e-mail program."),
        Text("PreviewMailCaption", "Execute E-Mail application."), "", base::MsgButtonHidden, base::MsgIconInformation);
}

void TPrintPreview::OpenClick(TObject*) {
  // The dialog has no owner and lives on the stack, so it is gone when the method returns.
  TOpenDialog dialog(nullptr);
  dialog.SetFilter(Text("PreviewFileFilter", "Text files (*.txt)|*.txt|All files (*.*)|*.*"));
  if (dialog.Execute()) OpenFile(dialog.FileName());
}

void TPrintPreview::OpenFile(const std::string& Name) {
  try {
    base::TStringList list;
    // Only a file that loads replaces the lines, the file name used as the job title, and the
    // caption; on failure all three stay. "%s" is replaced by the path, so "File: %s" with
    // C:\a.txt gives "File: C:\a.txt".
    if (!list.LoadFromFile(Name))
      throw std::runtime_error(base::ReplaceAll(Text("PreviewOpenError", "Cannot open file \"%s\""), "%s", Name));
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
    Renderer()->Lines = std::move(lines);
    FFileName = Name;
    SetCaption(base::ReplaceAll(Text("PreviewFileCaption", "File: %s"), "%s", Name));
    UpdatePreview();
  } catch (const std::exception& e) {
    base::ShowMsg(this, e.what(), base::ReplaceAll(Text("PreviewOpenCaption", "Open File: %s"), "%s", Name), "",
                  base::MsgButtonHidden, base::MsgIconWarning);
  }
}

// --- zoom and font ---

void TPrintPreview::BodyMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint, bool& Handled) {
  // The wheel is always marked as handled, even with a zero delta. A positive delta passes true to
  // WheelScale.
  Handled = true;
  if (WheelDelta == 0) return;
  SetScale(base::WheelScale(Scale(), WheelDelta > 0));
}

void TPrintPreview::ZoomBarChange(TObject*) {
  // Ignores the change while SetScale is moving the bar. Otherwise the selection end follows the
  // thumb, and the scale is taken from the bar's position.
  if (FSyncingZoom) return;
  ZoomBar->SetSelEnd(ZoomBar->Position());
  SetScale(base::ScaleFromZoomBar(ZoomBar->Position()));
}

void TPrintPreview::FontSizeChange(TObject*) {
  const std::optional<int32_t> size = base::TryStrToInt(eFontSize->Text());
  // An empty or non-numeric value, or a size below 1, leaves the renderer's size as it is.
  if (!size || *size < 1) return;
  Renderer()->FontSize = *size;
  UpdatePreview();
}

void TPrintPreview::FontsChange(TObject*) {
  const std::string name = Fonts->Text();
  // An empty name, or the font already in use, returns at once, so choosing the same font again
  // causes no extra layout.
  if (name.empty() || name == Renderer()->FontName) return;
  Renderer()->FontName = name;
  UpdatePreview();
}
