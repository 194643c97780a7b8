// Shows a control hint as a balloon near each corner of the screen, the way the program's hints
// look once a TBalloonHints sits on its main form, then a notice pop-up near the bottom-right
// corner, and saves what the screen shows around each: the path given as the first argument with
// "_" and the corner (or "notice") before ".png". Then clicks the notice's close button by
// messages and fails unless the notice went. Run under the test bed's Xvfb display.
#include <algorithm>
#include <string>

#include "controls/balloon_hint.h"
#include "controls/popup.h"
#include "tests/support/control_driver.h"
#include "tests/controls/showcase/screen_shot.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/screen.h"
#include "win/std_controls.h"
#include "tests/support/ran_to_the_end.h"

namespace {

std::string Beside(const std::string& path, const std::string& kind) {
  size_t dot = path.rfind(".png");
  return (dot == std::string::npos ? path : path.substr(0, dot)) + "_" + kind + ".png";
}

class TCornersForm : public TForm {
public:
  explicit TCornersForm(TComponent* AOwner) : TForm(AOwner) {
    SetBorderStyle(TFormBorderStyle::bsNone);
    SetColor(RGBColor(58, 110, 165));
    SetPosition(TPosition::poDesigned);
    const TRect work = Screen().WorkAreaRect();
    // A pixel inside the work area: a borderless window over the whole screen counts as full-screen.
    SetBounds(work.Left + 1, work.Top + 1, work.Width() - 2, work.Height() - 2);
    Hints = base::MakeOwned<TBalloonHints>(this);
    Hints->Header = "Click here to. . .";
    Hints->ShowHeader = true;
    Hints->AlphaValue = 212;
    Hints->FrameColor = RGBColor(0x49, 0x49, 0x49);
    Hints->Icon = base::ikInformation;
    Hints->ShowIcon = true;
    const char* names[] = {"top-left", "top-right", "bottom-left", "bottom-right"};
    const char* hints[] = {"Preferences: locations, services, units and notices", "Help on the weather program",
                           "Refresh the current conditions and the forecast now", "Show the next saved location"};
    for (int i = 0; i < 4; ++i) {
      auto* b = base::MakeOwned<TButton>(this);
      b->SetParent(this);
      const int x = (i % 2) ? work.Width() - 110 : 10, y = (i / 2) ? work.Height() - 40 : 10;
      b->SetBounds(x, y, 100, 30);
      b->SetCaption(names[i]);
      b->SetHint(hints[i]);
      b->SetShowHint(true);
      Buttons[i] = b;
    }
  }
  TBalloonHints* Hints = nullptr;
  TButton* Buttons[4] = {};
};

}  // namespace

int main(int argc, char** argv) {
  std::string out = argc > 1 ? argv[1] : "balloons_showcase.png";
  Application().Initialize();
  auto* form = Application().CreateForm<TCornersForm>();
  form->Show();
  showcase::Pump(300);
  const char* corners[] = {"top_left", "top_right", "bottom_left", "bottom_right"};
  bool ok = true;
  for (int i = 0; i < 4; ++i) {
    TButton* b = form->Buttons[i];
    TPoint p = b->ClientToScreen({b->Width() / 2, b->Height() / 2});
    SetCursorPos(p.X, p.Y);
    // The mouse rests on the button: the application shows its hint after the hint pause.
    // The mouse rests on the button (its moves are through before the hint shows).
    showcase::Pump(200);
    Application().ActivateHint(b);
    showcase::Pump(400);
    THintWindow* balloon = Application().HintWindow();
    if (!balloon || !balloon->HandleAllocated() || !IsWindowVisible(balloon->Handle())) {
      std::printf("no balloon for %s\n", corners[i]);
      ok = false;
      continue;
    }
    RECT br, cr;
    GetWindowRect(balloon->Handle(), &br);
    GetWindowRect(b->Handle(), &cr);
    // A margin around balloon and button, inside the screen (the screen gives nothing beyond it).
    RECT area{std::max(0L, std::min(br.left, cr.left) - 12), std::max(0L, std::min(br.top, cr.top) - 12),
              std::min<LONG>(Screen().Width(), std::max(br.right, cr.right) + 12),
              std::min<LONG>(Screen().Height(), std::max(br.bottom, cr.bottom) + 12)};
    ok &= showcase::SaveScreenArea(area, Beside(out, corners[i]));
    Application().CancelHint();
    showcase::Pump(100);
  }
  // A notice pop-up near the tray (the bottom-right corner), as the program raises one for a new
  // advisory, with its close button; the close button is then clicked by messages.
  auto* notice = base::MakeOwned<TnPopUp>(form);
  notice->SetColor(RGBColor(100, 0, 0));
  notice->SetFrameColor(clBlack);
  notice->HeaderFont()->SetColor(RGBColor(255, 255, 0));
  notice->HeaderFont()->SetSize(12);
  notice->BodyFont()->SetColor(clWhite);
  notice->BodyFont()->SetSize(9);
  notice->SetHeaderGlow(clInfoBk);
  notice->SetMaxWidth(320);
  notice->SetHeader("Severe Thunderstorm Warning");
  notice->SetIcon(base::ikWarning);
  notice->SetShowIcon(true);
  std::string body =
      "Until 7:45 PM CDT for northern Travis County. Damaging winds of 60 mph and quarter size hail are "
      "possible with this storm.";
  const TRect work = Screen().WorkAreaRect();
  if (!notice->ShowPopUp(body, {work.Right - 40, work.Bottom - 40}, 0, nullptr)) {
    std::printf("the notice did not show\n");
    return 1;
  }
  showcase::Pump(400);
  RECT nr;
  GetWindowRect(notice->Handle(), &nr);
  RECT around{std::max(0L, nr.left - 12), std::max(0L, nr.top - 12), std::min<LONG>(Screen().Width(), nr.right + 12),
              std::min<LONG>(Screen().Height(), nr.bottom + 12)};
  ok &= showcase::SaveScreenArea(around, Beside(out, "notice"));
  MouseClick(notice->CloseButton(), 8, 8);
  showcase::Pump(200);
  const bool gone = !notice->HandleAllocated() || !IsWindowVisible(notice->Handle());
  std::printf("close button clicked: the notice %s\n", gone ? "went" : "stayed");
  ok &= gone;
  const int status = ok ? 0 : 1;
  testsupport::RanToTheEnd();
  return status;
}
