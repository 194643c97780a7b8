// Shows a control hint as a balloon near each corner of the screen, the way the program's hints
// look once a TBalloonHints sits on its main form, and saves what the screen shows around each:
// the path given as the first argument with "_" and the corner before ".png". Run under the test
// bed's Xvfb display.
#include <algorithm>
#include <string>

#include "controls/balloon_hint.h"
#include "tests/controls/showcase/screen_shot.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/screen.h"
#include "win/std_controls.h"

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
    const char* hints[] = {"Preferences: locations, services, units and notices",
                           "Help on the weather program",
                           "Refresh the current conditions and the forecast now",
                           "Show the next saved location"};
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
  return ok ? 0 : 1;
}
