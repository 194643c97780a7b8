#include "controls/msg_dialog.h"

#include <algorithm>
#include <any>
#include <memory>
#include <vector>

#include "base/msg_pictures.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_label.h"
#include "win/graphics/bitmap.h"
#include "win/image.h"
#include "win/screen.h"
#include "win/scroll_box.h"
#include "win/std_controls.h"
#include "win/timer.h"

namespace {

constexpr int kLabelWidth = 260;

// The boxes being shown, innermost last (main thread only).
std::vector<TMsgDialog*>& Shown() {
  static std::vector<TMsgDialog*> shown;
  return shown;
}

void UseFont(TFont* font, const char* name, int pixels, bool bold = false) {
  font->SetName(name);
  font->SetHeight(-pixels);
  if (bold) font->SetStyle(TFontStyles{TFontStyle::fsBold});
}

}  // namespace

TMsgDialog::TMsgDialog(TComponent* AOwner) : TForm(AOwner) {
  SetName("MsgDialog");
  SetCaption("Message");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetBorderIcons(TBorderIcons{TBorderIcon::biSystemMenu});
  SetColor(clBtnFace);
  UseFont(Font(), "Tahoma", 11);
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetPosition(TPosition::poDesktopCenter);
  SetClientSize(372, 142);
  Constraints().MaxWidth = 397;
  OnCanResize = [this](TObject* s, int& w, int& h, bool& r) { RefuseResize(s, w, h, r); };
  SetDoubleBuffered(true);

  glTopPanel = base::MakeOwned<TgLabel>(this);
  glTopPanel->SetName("glTopPanel");
  glTopPanel->SetCaption("");
  // The strips keep their fixed sizes: sized by their empty captions they would shrink away.
  glTopPanel->SetAutoSize(false);
  glTopPanel->SetAlign(TAlign::alTop);
  glTopPanel->SetHeight(16);
  glTopPanel->SetGradient(false);
  glTopPanel->SetColor(clBtnFace);
  glTopPanel->SetDropShadow(true);
  glTopPanel->SetParent(this);

  nButtons = base::MakeOwned<TnControl>(this);
  nButtons->SetName("nButtons");
  nButtons->SetAlign(TAlign::alBottom);
  nButtons->SetHeight(32);
  nButtons->SetBevelEdges(TBevelEdges{TBevelEdge::beTop});
  nButtons->SetBevelKind(TBevelKind::bkFlat);
  nButtons->SetGradient(false);
  nButtons->SetClientColor(clBtnFace);
  nButtons->SetDoubleBuffered(true);
  nButtons->SetParent(this);

  nLeftPanel = base::MakeOwned<TnLabel>(this);
  nLeftPanel->SetName("nLeftPanel");
  nLeftPanel->SetCaption("");
  nLeftPanel->SetAlign(TAlign::alLeft);
  nLeftPanel->SetWidth(76);
  nLeftPanel->SetClientColor(clBtnFace);
  nLeftPanel->SetClientColor2(clBtnHighlight);
  nLeftPanel->SetColor(clBtnFace);
  nLeftPanel->SetColor2(clBtnHighlight);
  nLeftPanel->SetAlignment(TAlignment::taCenter);
  UseFont(nLeftPanel->Font(), "Times New Roman", 64, true);
  nLeftPanel->Font()->SetColor(clBlue);
  nLeftPanel->SetDropshadow(true);
  nLeftPanel->SetShadowWidth(3);
  nLeftPanel->SetShadowColor(clGray);
  nLeftPanel->SetMovable(true);
  nLeftPanel->SetDoubleBuffered(true);
  nLeftPanel->SetParent(this);

  glRightPanel = base::MakeOwned<TgLabel>(this);
  glRightPanel->SetName("glRightPanel");
  glRightPanel->SetCaption("");
  glRightPanel->SetAutoSize(false);
  glRightPanel->SetAlign(TAlign::alRight);
  glRightPanel->SetWidth(36);
  glRightPanel->SetColor(clBtnFace);
  glRightPanel->SetColor2(clBtnHighlight);
  glRightPanel->SetDropShadow(true);
  glRightPanel->SetParent(this);

  Image = base::MakeOwned<TImage>(this);
  Image->SetName("Image");
  Image->SetBounds(15, 2, 56, 56);
  Image->SetProportional(true);
  Image->SetStretch(true);
  Image->SetTransparent(true);
  Image->SetParent(nLeftPanel);

  ScrollBox = base::MakeOwned<TScrollBox>(this);
  ScrollBox->SetName("ScrollBox");
  ScrollBox->SetAlign(TAlign::alClient);
  ScrollBox->Constraints().MaxWidth = 277;
  ScrollBox->SetBorderStyle(TBorderStyle::bsNone);
  ScrollBox->HorzScrollBar()->SetVisible(false);
  ScrollBox->SetColor(clBtnHighlight);
  ScrollBox->SetParent(this);

  Message = base::MakeOwned<TgLabel>(this);
  Message->SetName("Message");
  Message->SetAlign(TAlign::alTop);
  Message->SetBounds(0, 0, kLabelWidth, 39);
  Message->Constraints() = {kLabelWidth, kLabelWidth, 39, 0};
  Message->SetCaption("Message");
  UseFont(Message->Font(), "Tahoma", 13, true);
  Message->SetColor(clBtnFace);
  Message->SetColor2(clBtnHighlight);
  Message->SetMargin(8);
  Message->SetTransparent(true);
  Message->SetLayout(TTextLayout::tlCenter);
  Message->SetWordWrap(true);
  // Messages carry URLs and error texts: an "&" is shown, never taken for an accelerator.
  Message->SetShowAccelChar(false);
  Message->SetParent(ScrollBox);

  Detail = base::MakeOwned<TgLabel>(this);
  Detail->SetName("Detail");
  Detail->SetAlign(TAlign::alTop);
  Detail->SetBounds(0, 39, kLabelWidth, 39);
  Detail->Constraints() = {kLabelWidth, kLabelWidth, 39, 0};
  Detail->SetCaption("Details");
  Detail->SetAlignment(TAlignment::taCenter);
  UseFont(Detail->Font(), "Tahoma", 11);
  Detail->SetMargin(4);
  Detail->SetTransparent(true);
  Detail->SetLayout(TTextLayout::tlCenter);
  Detail->SetWordWrap(true);
  Detail->SetShowAccelChar(false);
  Detail->SetParent(ScrollBox);

  cbAsk = base::MakeOwned<TgCheckLabel>(this);
  cbAsk->SetName("cbAsk");
  cbAsk->SetBounds(12, 4, 121, 21);
  cbAsk->SetCaption("Don't ask again.");
  UseFont(cbAsk->Font(), "Tahoma", 12);
  cbAsk->SetTransparent(true);
  cbAsk->SetVisible(false);
  cbAsk->SetParent(nButtons);

  Button1 = base::MakeOwned<TButton>(this);
  Button1->SetName("Button1");
  Button1->SetBounds(151, 2, 92, 24);
  Button1->SetCaption("&Ok");
  Button1->SetDefault(true);
  Button1->SetModalResult(mrOk);
  Button1->SetParent(nButtons);

  Button2 = base::MakeOwned<TButton>(this);
  Button2->SetName("Button2");
  Button2->SetBounds(244, 2, 92, 24);
  Button2->SetCaption("&Cancel");
  Button2->SetCancel(true);
  Button2->SetModalResult(mrCancel);
  Button2->SetParent(nButtons);

  FTimer = base::MakeOwned<TTimer>(this);
  FTimer->SetEnabled(false);
  // An interval of 0 is a timer that never fires: the box then waits for an answer, as it does
  // without MsgAutoClose (it must not answer the first button at once).
  FTimer->SetInterval(static_cast<unsigned>(std::max(base::MsgAutoCloseTime, 0)));
  FTimer->SetOnTimer([this](base::TObject* s) { AutoCloseTimer(s); });
  FPlaySound = base::MsgSound;
}

TMsgDialog::~TMsgDialog() = default;

void TMsgDialog::RefuseResize(base::TObject*, int&, int&, bool& Resize) {
  // Only the box itself sizes the box (while it is laid out); the user cannot.
  if (Showing()) Resize = false;
}

void TMsgDialog::AutoCloseTimer(base::TObject*) {
  // Only the box the user can reach answers by itself: one with another box over it (shown from a
  // timer or a download meanwhile) is disabled, and its time starts again when that box goes.
  if (Current() != this) return;
  SetModalResult(FAutoCloseResult);
}

void TMsgDialog::RestartAutoClose() {
  if (!FTimer->Enabled()) return;
  FTimer->SetEnabled(false);
  FTimer->SetEnabled(true);
}

base::TNotifyEvent TMsgDialog::OnTimer() const { return FTimer ? FTimer->OnTimer() : base::TNotifyEvent(); }

void TMsgDialog::SetOnTimer(base::TNotifyEvent Value) {
  FCallersTimer = true;
  if (FTimer) FTimer->SetOnTimer(std::move(Value));
}

std::unique_ptr<TBitmap> TMsgDialog::BuiltInPicture(int Index) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetPixelFormat(TPixelFormat::pf32bit);
  bmp->SetSize(56, 56);
  base::PixelView view = bmp->View();
  base::DrawMsgPicture(Index, 56, view.bits, view.stride);
  bmp->SetAlphaFormat(TAlphaFormat::afPremultiplied);
  return bmp;
}

namespace {

// The caller's picture: a graphic the caller keeps alive itself, or one the request shares.
TGraphic* RequestPicture(const std::any& Picture) {
  if (auto* graphic = std::any_cast<TGraphic*>(&Picture)) return *graphic;
  if (auto* shared = std::any_cast<std::shared_ptr<TGraphic>>(&Picture)) return shared->get();
  return nullptr;
}

}  // namespace

void TMsgDialog::Prepare(const base::TMsgRequest& R) {
  // The text to wrap: the detail, or without one the message, which then takes the room of both.
  TgLabel* wrapped = Detail;
  if (R.Detail.empty()) {
    Detail->SetVisible(false);
    Message->Constraints().MinHeight = 78;
    Message->Font()->SetSize(10);
    Message->SetTransparent(false);
    wrapped = Message;
  }
  const std::string& text = R.Detail.empty() ? R.Message : R.Detail;
  int perLine = 1;
  {
    // One character, measured from the label's left edge in the font the label draws it in (the
    // form's smaller font would give lines too long for the label). Empty text measures a blank.
    std::string first = text.empty() ? std::string(" ") : text.substr(0, base::FirstCharLength(text));
    TRect m{wrapped->Left(), 0, wrapped->Left() + wrapped->Width(), 0};
    Canvas()->SetFont(wrapped->Font());
    Canvas()->DrawText(first, m, DT_CALCRECT | DT_NOCLIP | DT_WORDBREAK);
    perLine = base::MsgCharsPerLine(wrapped->Width(), m.Right);
  }
  std::string message = R.Message, detail = R.Detail;
  (R.Detail.empty() ? message : detail) = base::WrapMsgText(text, perLine);

  // The answers the caller leaves to the box, in the language of the program's other texts.
  Button1->SetCaption(base::UIText(base::TUIText::BTN_OK));
  Button2->SetCaption(base::UIText(base::TUIText::BTN_CANCEL));
  cbAsk->SetCaption(base::UIText(base::TUIText::DONT_ASK_AGAIN));
  cbAsk->SetVisible(R.ShowDontAsk);
  cbAsk->SetChecked(R.ShowDontAsk && R.DontAskChecked);
  auto applyButton = [](TButton* b, const std::string& t) {
    auto caption = base::MsgButtonCaption(t, b->Caption());
    if (caption)
      b->SetCaption(*caption);
    else
      b->SetVisible(false);
  };
  applyButton(Button1, R.Button1);
  applyButton(Button2, R.Button2);

  Message->SetCaption(message);
  Detail->SetCaption(detail);
  SetCaption(R.Caption);
  FitText();

  // No picture of the caller's that the box can show: the icon value's, as without one.
  TGraphic* own = RequestPicture(R.Picture);
  const base::TMsgIconInfo icon = own ? base::MsgIconInfo(R) : base::MsgIconInfo(R.Icon);
  if (own) {
    Image->Picture()->Assign(own);
  } else {
    std::unique_ptr<TBitmap> bmp = BuiltInPicture(icon.Picture);
    Image->Picture()->Assign(bmp.get());
  }
  FSoundKind = icon.Sound;
  FAutoCloseResult = R.AutoCloseResult;
  if (R.AutoCloseTime >= 0) FTimer->SetInterval(static_cast<unsigned>(R.AutoCloseTime));
  FWaitsForAnswer = !own && (R.Icon == base::MsgIconError || R.Icon == base::MsgIconWarning);
}

int TMsgDialog::TextHeight(TgLabel* Label) {
  if (!Label->Visible()) return 0;
  const std::string caption = Label->Caption();
  TRect r{0, 0, Label->Width() - Label->Margin(), 0};
  Canvas()->SetFont(Label->Font());
  Canvas()->DrawText(caption.empty() ? std::string(" ") : caption, r,
                     DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS | DT_NOCLIP);
  // Room for the line below the last one, as the label draws it.
  return std::max(Label->Constraints().MinHeight, r.Height() + 8);
}

void TMsgDialog::FitText() {
  // The box grows until its labels show every line (a path and the system's reason make four or
  // five), up to most of the screen's height; beyond that the text scrolls.
  const int message = TextHeight(Message), detail = TextHeight(Detail);
  Message->SetHeight(message);
  if (Detail->Visible()) Detail->SetHeight(detail);
  const int missing = message + detail - ScrollBox->ClientHeight();
  if (missing <= 0) return;
  const int most = std::max(ClientHeight(), Screen().WorkAreaRect().Height() * 2 / 3);
  SetClientHeight(std::min(ClientHeight() + missing, most));
}

void TMsgDialog::SetOwnerComponent(base::TComponent* Owner) {
  auto* control = dynamic_cast<TControl*>(Owner);
  TCustomForm* form = control ? GetParentForm(control) : nullptr;
  if (!form) form = dynamic_cast<TCustomForm*>(Owner);
  FOwnerWindow = form && form->HandleAllocated() ? form->Handle() : nullptr;
}

void TMsgDialog::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  if (FOwnerWindow && IsWindow(FOwnerWindow)) Params.WndParent = FOwnerWindow;
}

TMsgDialog* TMsgDialog::Current() { return Shown().empty() ? nullptr : Shown().back(); }

TModalResult TMsgDialog::Execute() {
  // A caller's own handler decides for itself; the automatic close leaves warnings alone.
  FTimer->SetEnabled(base::MsgAutoClose && (FCallersTimer || !FWaitsForAnswer));
  BringToFront();
  if (FPlaySound) base::PlayEventSound(FSoundKind);
  Shown().push_back(this);
  try {
    TModalResult result = ShowModal();
    Shown().pop_back();
    if (TMsgDialog* below = Current()) below->RestartAutoClose();
    return result;
  } catch (...) {
    Shown().pop_back();
    throw;
  }
}

void TMsgDialog::KeyDown(WORD& Key, TShiftState Shift) {
  // Escape answers like the close box, also when the second button is hidden.
  if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
    return;
  }
  TForm::KeyDown(Key, Shift);
}

void TMsgDialog::WndProc(TMessage& Msg) {
  if (Msg.Msg == CM_DIALOGKEY && Msg.WParam == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Msg.Result = 1;
    return;
  }
  TForm::WndProc(Msg);
}

namespace controls {

base::TMsgAnswer ShowMsgDialogWindow(const base::TMsgRequest& Request) {
  auto box = std::make_unique<TMsgDialog>(nullptr);
  box->SetOwnerComponent(Request.Owner);
  box->Prepare(Request);
  base::TMsgAnswer answer;
  answer.ModalResult = box->Execute();
  answer.DontAsk = box->cbAsk->Checked();
  return answer;
}

void InstallMsgDialog() { base::SetMsgSink(ShowMsgDialogWindow); }

}  // namespace controls

int ShowMsgEx(base::TComponent* Owner, std::string_view Message, std::string_view Detail, std::string_view Caption,
              std::string_view Button1, std::string_view Button2, TGraphic* Icon, bool& DontAsk) {
  base::TMsgRequest r = base::MakeMsgRequest(Owner, Message, Detail, Caption, Button1, Button2, 0);
  if (Icon) r.Picture = Icon;
  return base::ShowMsgRequest(std::move(r), DontAsk);
}
