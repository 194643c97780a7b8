// Opens a form with the rounded gradient controls (panels, labels, buttons, a scroll box of
// tiles), then each kind of message box, then a form of list boxes and spin boxes and the
// progress dialog, and saves what the screen shows of each as a PNG: the path given as the first
// argument for the first form, and the same path with "_" and the kind of window before ".png"
// for the others. Run under the test bed's Xvfb display.
#include <functional>
#include <string>

#include "base/msg_box.h"
#include "controls/msg_dialog.h"
#include "controls/n_button.h"
#include "controls/n_label.h"
#include "controls/g_label.h"
#include "controls/n_check_list_box.h"
#include "controls/n_list_box.h"
#include "controls/n_scroll_box.h"
#include "controls/n_spin_button.h"
#include "controls/progress_dlg.h"
#include "tests/controls/showcase/screen_shot.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/edit.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/image_list.h"
#include "win/timer.h"
#include "win/track_bar.h"
#include "tests/support/ran_to_the_end.h"

namespace {

// A panel holds the labels and buttons in their rounded, shadowed, selected, disabled and
// word-wrapped looks. A bevelled box, two rotated labels and a scroll box of forecast tiles sit
// beside it.
class TRoundedForm : public TForm {
public:
  explicit TRoundedForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Rounded controls");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetColor(RGBColor(224, 230, 238));
    SetPosition(TPosition::poDesigned);
    // The window handle is created before sizing. The outer bounds then place the form at 20,20,
    // and SetClientSize fixes the inner area at 600 x 380.
    HandleNeeded();
    SetBounds(20, 20, 620, 420);
    SetClientSize(600, 380);

    // Controls whose parent is the panel take their coordinates from the panel, not from the form.
    auto* panel = Make<TnControl>(this, 10, 10, 280, 170);
    panel->SetRoundCorners(true);
    panel->SetRadius(24);
    panel->SetClientColor(RGBColor(250, 252, 255));
    panel->SetClientColor2(RGBColor(170, 195, 230));

    auto* title = Make<TnLabel>(panel, 12, 12, 256, 34);
    title->SetCaption("Rounded label, drop shadow");
    // A negative font height gives the character height in pixels, the Windows font convention.
    title->Font()->SetHeight(-15);
    title->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    title->SetDropshadow(true);
    title->SetShadowColor(RGBColor(160, 170, 190));
    title->SetRoundCorners(true);
    title->SetRadius(14);
    title->SetLayout(TTextLayout::tlCenter);
    title->SetAlignment(TAlignment::taCenter);

    auto* selected = Make<TnLabel>(panel, 12, 56, 124, 40);
    selected->SetCaption("Selected");
    selected->SetClientColor2(clWhite);
    selected->SetSelectColor(clBlue);
    selected->SetSelected(true);
    selected->SetLayout(TTextLayout::tlCenter);
    selected->SetAlignment(TAlignment::taCenter);

    auto* disabled = Make<TnLabel>(panel, 144, 56, 124, 40);
    disabled->SetCaption("Disabled");
    disabled->SetEnabled(false);
    disabled->SetLayout(TTextLayout::tlCenter);
    disabled->SetAlignment(TAlignment::taCenter);

    // The caption cannot fit in 256 x 34, so the ellipsis setting cuts it after the last word that
    // fits.
    auto* ellipsis = Make<TnLabel>(panel, 12, 104, 256, 34);
    ellipsis->SetCaption(
        "A word-wrapped caption that is far too long for its label, much longer than two lines of it, ends in an "
        "ellipsis after the last word that fits");
    ellipsis->SetWordWrap(true);
    ellipsis->SetEllipsisPosition(TEllipsisPosition::epEndEllipsis);

    auto* ok = Make<TnButton>(panel, 60, 140, 72, 24);
    ok->SetCaption("OK");
    auto* cancel = Make<TnButton>(panel, 148, 140, 72, 24);
    cancel->SetCaption("Cancel");
    cancel->SetClientColor(RGBColor(255, 236, 200));
    cancel->SetClientColor2(RGBColor(240, 170, 80));

    auto* bevelled = Make<TnControl>(this, 10, 195, 280, 70);
    bevelled->SetBevelKind(TBevelKind::bkFlat);
    bevelled->SetBorderWidth(4);
    bevelled->SetColor(RGBColor(90, 120, 170));
    bevelled->SetColor2(RGBColor(30, 50, 90));
    bevelled->SetVertical(false);
    bevelled->SetClientColor(RGBColor(255, 250, 220));
    bevelled->SetClientColor2(RGBColor(250, 220, 150));
    auto* inner = Make<TnLabel>(bevelled, 8, 8, 200, 40);
    inner->SetCaption("Flat bevel, gradient border, horizontal client");
    inner->SetWordWrap(true);
    inner->SetGradient(false);
    inner->SetClientColor(RGBColor(255, 250, 220));

    // Both rotated labels lay their text out from the bottom. The one at 30 degrees is wider so
    // that its slanted caption has room.
    auto* rotated = Make<TnLabel>(this, 10, 280, 60, 90);
    rotated->SetCaption("Rotated");
    rotated->SetAngle(90);
    rotated->SetLayout(TTextLayout::tlBottom);
    rotated->Font()->SetHeight(-16);
    auto* slanted = Make<TnLabel>(this, 80, 280, 210, 90);
    slanted->SetCaption("Thirty degrees");
    slanted->SetAngle(30);
    slanted->SetLayout(TTextLayout::tlBottom);
    slanted->Font()->SetHeight(-16);
    slanted->SetRoundCorners(true);

    // The eight tiles are 52 high and placed every 60 pixels from 8, so the last one ends at 8 + 7
    // * 60 + 52 = 480. That is more than the box's 360, so the box has content to scroll.
    auto* box = Make<TnScrollBox>(this, 310, 10, 280, 360);
    box->SetGradient(true);
    box->SetVertical(true);
    box->SetColor(RGBColor(40, 70, 120));
    box->SetColor2(RGBColor(150, 190, 240));
    const char* days[] = {"Today: sunny, high 74",     "Tonight: clear, low 52", "Thursday: showers, high 68",
                          "Friday: windy, high 63",    "Saturday: fog, high 60", "Sunday: partly cloudy, 66",
                          "Monday: thunderstorms, 71", "Tuesday: sunny, high 75"};
    int top = 8;
    for (const char* day : days) {
      auto* tile = Make<TnLabel>(box, 8, top, 244, 52);
      tile->SetCaption(day);
      tile->SetRoundCorners(true);
      tile->SetRadius(18);
      tile->SetLayout(TTextLayout::tlCenter);
      tile->SetMargin(10);
      tile->Font()->SetHeight(-14);
      top += 60;
    }
  }

private:
  // The form, not the parent, is each control's owner, so the form frees every control. SetParent
  // then places the control on the panel or box given.
  template <class T>
  T* Make(TWinControl* parent, int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(this);
    c->SetBounds(x, y, w, h);
    c->SetParent(parent);
    return c;
  }
};

// The advisory list with its row colours and images, a layer check list with headers, spin boxes
// over mask edits as the setup dialog has them, and a track bar.
class TListsForm : public TForm {
public:
  // Three flag images, a coloured advisory list, a language list, a check list of layers, three
  // spin boxes on mask edits, and a zoom track bar.
  explicit TListsForm(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("List boxes and spin boxes");
    SetBorderStyle(TFormBorderStyle::bsSingle);
    SetColor(clBtnFace);
    SetPosition(TPosition::poDesigned);
    HandleNeeded();
    SetBounds(20, 20, 580, 330);
    SetClientSize(560, 290);

    // Three solid 14 x 10 images go in at indexes 0 to 2: red, orange and blue.
    auto* flags = base::MakeOwned<TCustomImageList>(this);
    flags->SetSize(14, 10);
    for (TColor c : {RGBColor(200, 30, 30), RGBColor(240, 160, 20), RGBColor(30, 90, 200)}) {
      TBitmap b(14, 10);
      b.SetPixelFormat(TPixelFormat::pf32bit);
      b.Canvas()->Brush()->SetColor(c);
      b.Canvas()->FillRect({0, 0, 14, 10});
      flags->Add(&b);
    }
    auto* advisories = Make<TnListBox>(this, 10, 10, 260, 130);
    advisories->SetItemHeight(16);
    advisories->SetColor1(TColor(14347226));
    advisories->SetColor2(TColor(16312022));
    advisories->SetTextColor1(clMaroon);
    advisories->SetImageList(flags);
    // Each item ends in "=" and a number from 0 to 2, matching the three images in flags. Item 2
    // is selected below.
    for (const char* s : {"Tornado Warning=0", "Severe Thunderstorm Watch=1", "Flood Advisory=2", "Heat Advisory=1",
                          "Special Weather Statement=2", "Wind Advisory=1", "Winter Storm Warning=0",
                          "Dense Fog Advisory=2", "Frost Advisory=2"})
      advisories->Items().Add(s);
    advisories->SetItemIndex(2);

    auto* languages = Make<TnListBox>(this, 10, 150, 260, 130);
    languages->SetItemHeight(20);
    languages->SetImageList(flags);
    for (const char* s : {"Deutsch (Deutschland)=0", "English (United States)=1", "Espa\xC3\xB1ol (Internacional)=2",
                          "Fran\xC3\xA7"
                          "ais (France)=0"})
      languages->Items().Add(s);
    languages->SetItemIndex(1);

    auto* layers = Make<TnCheckListBox>(this, 280, 10, 270, 150);
    layers->SetItemHeight(17);
    for (const char* s : {"Overlays", "Counties", "Highways", "Rivers", "Warnings", "Legend", "Range Ring"})
      layers->Items().Add(s);
    // Item 1 and item 3 are checked, item 4 is grayed and item 6 is disabled, so every state of
    // the check list appears.
    layers->SetHasHeader(true);
    layers->SetChecked(1, true);
    layers->SetChecked(3, true);
    layers->SetState(4, TCheckBoxState::cbGrayed);
    layers->SetItemEnabled(6, false);

    // Each row gives a caption, the edit's starting text, and the spin's places, minimum, maximum
    // and increment. For example, Transparency starts at 212 within 128 to 254, moving by 8.
    const struct {
      const char* Caption;
      const char* Value;
      int Places, Min, Max, Step;
    } spins[] = {{"Current every", "30", 2, 5, 90, 5},
                 {"Forecast every", "60", 2, 15, 90, 15},
                 {"Transparency", "212", 3, 128, 254, 8}};
    // The rows sit at 172, 202 and 232, just below the check list, which ends at 10 + 150 = 160.
    int top = 172;
    for (const auto& s : spins) {
      auto* caption = Make<TgLabel>(this, 280, top + 3, 110, 20);
      caption->SetCaption(s.Caption);
      caption->SetGradient(false);
      caption->SetTransparent(true);
      auto* edit = Make<TMaskEdit>(this, 400, top, 44, 24);
      auto* spin = Make<TnSpinButton>(this, 444, top, 18, 24);
      // Each spin works on the mask edit to its left. The edit's text is set after the spin's
      // limits.
      spin->SetFocusControl(edit);
      spin->SetPlaces(s.Places);
      spin->SetMin(s.Min);
      spin->SetMax(s.Max);
      spin->SetIncrement(s.Step);
      edit->SetText(s.Value);
      top += 30;
    }
    auto* zoom = Make<TTrackBar>(this, 470, 170, 80, 32);
    zoom->SetMax(10);
    zoom->SetPosition(7);
    zoom->SetThumbLength(12);
  }

private:
  template <class T>
  T* Make(TWinControl* parent, int x, int y, int w, int h) {
    auto* c = base::MakeOwned<T>(this);
    c->SetBounds(x, y, w, h);
    c->SetParent(parent);
    return c;
  }
};

// Drops the last ".png" found and appends "_", the kind and ".png". For example, "out/shot.png"
// with "lists" gives "out/shot_lists.png", and "shot" with no ".png" gives "shot_lists.png".
std::string Beside(const std::string& path, const std::string& kind) {
  size_t dot = path.rfind(".png");
  return (dot == std::string::npos ? path : path.substr(0, dot)) + "_" + kind + ".png";
}

// Shows one box through the message routines; once it is on screen, saves it and answers it.
bool ShotOfBox(const std::string& path, const std::function<void()>& show) {
  // The show callback does not return while its box is up. The timer fires inside that wait after
  // 400 ms, saves the current TMsgDialog and sets its modal result so that show returns. If no box
  // is current, saved stays false.
  bool saved = false;
  TTimer timer(nullptr);
  timer.SetInterval(400);
  timer.SetOnTimer([&](base::TObject*) {
    // Disabling the timer first makes it fire only once for each box.
    timer.SetEnabled(false);
    TMsgDialog* box = TMsgDialog::Current();
    if (!box) return;
    box->Repaint();
    saved = showcase::SaveWindow(box->Handle(), path);
    box->SetModalResult(mrOk);
  });
  show();
  return saved;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "n_controls_showcase.png";
  Application().Initialize();
  // This comes before any box is shown, since ShotOfBox finds each box through
  // TMsgDialog::Current.
  controls::InstallMsgDialog();
  auto* form = Application().CreateForm<TRoundedForm>();
  form->Show();
  showcase::Pump(400);
  bool ok = showcase::SaveWindow(form->Handle(), out);

  ok &= ShotOfBox(Beside(out, "information"),
                  [] { base::ShowMsg(nullptr, "The forecast was updated.", "Get Data", "", "btnHidden", 64); });
  ok &= ShotOfBox(Beside(out, "question"), [] {
    base::ShowMsgDetail(nullptr, "Please specify your County... ",
                        "You will receive all Alerts and Advisories by State if you do not. Enter it now?",
                        "Setup - Location", "Yes", "No", 32);
  });
  ok &= ShotOfBox(Beside(out, "warning"), [] {
    base::ShowMsgDetail(nullptr, "A Weather service error has occured.",
                        "The Service was not found. Brisa must be running to use this application.", "Load Service", "",
                        "btnHidden", 48);
  });
  ok &= ShotOfBox(Beside(out, "error"), [] {
    base::ShowMsg(nullptr, "http://forecast.example/MapClick.php?lat=38.8895&lon=-77.0352&FcstType=dwml : Not Found",
                  "Connect Failure", "", "btnHidden", 16);
  });
  ok &= ShotOfBox(Beside(out, "dontask"), [] {
    bool dontAsk = true;
    base::ShowMsgDialog(nullptr, "There is a newer version available. ", "Would you like to download it now?",
                        "Version Update ", "Yes", "No Thanks!", 64, dontAsk);
  });
  // picture lives in the lambda, so it exists for as long as ShowMsgEx keeps its box on screen.
  ok &= ShotOfBox(Beside(out, "picture"), [] {
    TBitmap picture(56, 56);
    picture.SetPixelFormat(TPixelFormat::pf32bit);
    picture.Canvas()->Brush()->SetColor(RGBColor(255, 200, 0));
    picture.Canvas()->Ellipse(4, 4, 52, 52);
    bool dontAsk = false;
    ShowMsgEx(nullptr, "A picture of the caller's own.", "", "Custom picture", "", "", &picture, dontAsk);
  });

  auto* lists = Application().CreateForm<TListsForm>();
  lists->Show();
  showcase::Pump(400);
  ok &= showcase::SaveWindow(lists->Handle(), Beside(out, "lists"));
  // The lists form is hidden before the progress dialog is shown.
  lists->Hide();

  auto* progress = Application().CreateForm<TProgressDlg>();
  progress->SetMessage("Downloading radar frames. . .");
  progress->SetMax(1000);
  // By the whole-percent rule in the progress dialog's tests, 640 of 1000 shows 64%.
  progress->SetPosition(640);
  progress->Show();
  showcase::Pump(400);
  ok &= showcase::SaveWindow(progress->Handle(), Beside(out, "progress"));
  // The status is 0 only if the first form, every box, the lists form and the progress dialog were
  // all saved.
  const int status = ok ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
