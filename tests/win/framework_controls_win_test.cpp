// The control framework: ownership, window classes, message dispatch, painting order, mouse
// routing (with capture, enter and leave), alignment and the exception boundary.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "win/application.h"
#include "tests/support/control_driver.h"
#include "win/custom_control.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/icon.h"
#include "win/graphics/png_image.h"
#include "win/hint_window.h"
#include "win/image.h"
#include "win/std_controls.h"

namespace {

// A window-less control that fills itself with one colour and records what reaches it.
class TSwatch : public TGraphicControl {
public:
  // Starts at 0,0 with a 20x20 size; Log collects "paint", "down X,Y", "up X,Y", "enter" and
  // "leave" in the order they reach the control.
  TSwatch(TComponent* AOwner, TColor Fill) : TGraphicControl(AOwner), FFill(Fill) { SetBounds(0, 0, 20, 20); }
  std::vector<std::string> Log;

protected:
  // Fills the whole client area with the one colour; the "paint" entry shows whether painting
  // reached the control at all (a hidden one must stay empty).
  void Paint() override {
    Canvas()->Brush()->SetColor(FFill);
    Canvas()->FillRect(ClientRect());
    Log.push_back("paint");
  }
  void MouseDown(TMouseButton, TShiftState, int X, int Y) override {
    Log.push_back("down " + std::to_string(X) + "," + std::to_string(Y));
  }
  void MouseUp(TMouseButton, TShiftState, int X, int Y) override {
    Log.push_back("up " + std::to_string(X) + "," + std::to_string(Y));
  }
  // Records enter and leave, then hands every message on to the base class so normal handling
  // still runs.
  void WndProc(TMessage& Message) override {
    if (Message.Msg == CM_MOUSEENTER) Log.push_back("enter");
    if (Message.Msg == CM_MOUSELEAVE) Log.push_back("leave");
    TGraphicControl::WndProc(Message);
  }

private:
  TColor FFill;
};

// Its type name is also its window class name, which a test checks. WM_APP+7 is answered here with
// 42 without reaching TForm; WM_APP+8 throws so the exception boundary can be tested.
class TWxTestForm : public TForm {
public:
  using TForm::TForm;
  std::vector<UINT> Seen;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == WM_APP + 7) {
      Seen.push_back(Message.Msg);
      Message.Result = 42;
      return;
    }
    if (Message.Msg == WM_APP + 8) throw base::Exception("handler failed");
    TForm::WndProc(Message);
  }
};

// A white 200x150 borderless form at 50,50; white is the background the pixel checks expect where
// no child paints.
struct FrameworkTest : ::testing::Test {
  void SetUp() override {
    form = base::MakeUnowned<TWxTestForm>();
    form->SetBounds(50, 50, 200, 150);
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetColor(clWhite);
  }
  std::unique_ptr<TWxTestForm> form;
};

// a and b are both owned by the form but only a is its child: two components, one control.
TEST_F(FrameworkTest, OwnerFreesOwnedComponentsAndParentFreesChildren) {
  auto* a = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* b = base::MakeOwned<TSwatch>(form.get(), clBlue);
  a->SetParent(form.get());
  EXPECT_EQ(form->ComponentCount(), 2);
  EXPECT_EQ(form->ControlCount(), 1);
  base::FreeComponent(a);  // leaves its owner and its parent
  EXPECT_FALSE(ControlAlive(a));
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->ControlCount(), 0);
  // A child owned by someone else still goes with its parent window.
  auto other = base::MakeUnowned<base::TComponent>();
  auto* c = base::MakeOwned<TSwatch>(other.get(), clGreen);
  c->SetParent(form.get());
  form.reset();
  EXPECT_FALSE(ControlAlive(b));
  EXPECT_FALSE(ControlAlive(c));
  EXPECT_EQ(other->ComponentCount(), 0);
}

TEST_F(FrameworkTest, WindowClassIsTheTypeNameAndFindableByIt) {
  HWND wnd = form->Handle();
  wchar_t name[64] = {};
  GetClassNameW(wnd, name, 64);
  EXPECT_STREQ(name, L"TWxTestForm");
  EXPECT_EQ(FindWindowW(L"TWxTestForm", nullptr), wnd);
  auto* button = base::MakeOwned<TButton>(form.get());
  button->SetParent(form.get());
  GetClassNameW(button->Handle(), name, 64);
  EXPECT_STREQ(name, L"TButton");
  EXPECT_EQ(GetParent(button->Handle()), wnd);
}

// Both a system message and a direct Perform reach the overridden WndProc, so Seen grows to two.
TEST_F(FrameworkTest, MessagesReachWndProcAndReflectedCommandsClickTheButton) {
  EXPECT_EQ(SendMessageW(form->Handle(), WM_APP + 7, 0, 0), 42);
  EXPECT_EQ(form->Perform(WM_APP + 7), 42);
  EXPECT_EQ(form->Seen.size(), 2u);

  auto* button = base::MakeOwned<TButton>(form.get());
  button->SetParent(form.get());
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    ++clicks;
  };
  // BM_CLICK makes the button send WM_COMMAND to its parent; the form hands it back to the button,
  // which raises OnClick with itself as sender.
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);  // the button notifies the form, which reflects it
  EXPECT_EQ(clicks, 1);
  button->SetCaption("Go");
  wchar_t text[16] = {};
  GetWindowTextW(button->Handle(), text, 16);
  EXPECT_STREQ(text, L"Go");
}

// The throw in WndProc does not leave SendMessageW; the handler gets the message text and the form
// as sender.
TEST_F(FrameworkTest, ExceptionsInHandlersGoToTheApplicationHandler) {
  std::string caught;
  base::TObject* sender = nullptr;
  Application().OnException = [&](base::TObject* s, const std::exception& e) {
    caught = e.what();
    sender = s;
  };
  SendMessageW(form->Handle(), WM_APP + 8, 0, 0);
  // Cleared before the checks because the handler captures locals of this test by reference and
  // must not outlive them.
  Application().OnException = nullptr;
  EXPECT_EQ(caught, "handler failed");
  EXPECT_EQ(sender, form.get());
}

// Red covers 10..50 and blue 30..70, so (40,40) lies in both; (105,15) is inside the hidden green
// and (5,5) is outside every child.
TEST_F(FrameworkTest, ChildrenPaintInZOrderAndHiddenOnesNot) {
  auto* red = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* blue = base::MakeOwned<TSwatch>(form.get(), clBlue);
  auto* green = base::MakeOwned<TSwatch>(form.get(), clLime);
  red->SetParent(form.get());
  blue->SetParent(form.get());
  green->SetParent(form.get());
  red->SetBounds(10, 10, 40, 40);
  blue->SetBounds(30, 30, 40, 40);  // overlaps red's lower right
  green->SetBounds(100, 10, 20, 20);
  green->Hide();

  auto bmp = PaintControlToBitmap(form.get());
  EXPECT_EQ(BitmapPixel(bmp.get(), 15, 15), clRed);
  EXPECT_EQ(BitmapPixel(bmp.get(), 40, 40), clBlue);  // later in z-order is on top
  EXPECT_EQ(BitmapPixel(bmp.get(), 105, 15), clWhite);
  EXPECT_EQ(BitmapPixel(bmp.get(), 5, 5), clWhite);

  // Moving red to the end of the z-order makes it paint last, so the shared point turns red.
  red->BringToFront();
  bmp = PaintControlToBitmap(form.get());
  EXPECT_EQ(BitmapPixel(bmp.get(), 40, 40), clRed);
  EXPECT_TRUE(green->Log.empty());
}

// Passes counts only erase messages whose wParam and lParam hold the same DC; one Repaint with
// double buffering must bring exactly one.
TEST_F(FrameworkTest, DoubleBufferedPaintErasesWithTheSameDCInBothParameters) {
  struct TProbe : TCustomControl {
    using TCustomControl::TCustomControl;
    int Passes = 0, Paints = 0;
    void WndProc(TMessage& m) override {
      if (m.Msg == WM_ERASEBKGND && m.WParam == static_cast<WPARAM>(m.LParam)) ++Passes;
      TCustomControl::WndProc(m);
    }
    void Paint() override { ++Paints; }
  };
  auto* probe = base::MakeOwned<TProbe>(form.get());
  probe->SetParent(form.get());
  probe->SetBounds(0, 0, 50, 50);
  probe->SetDoubleBuffered(true);
  form->Show();
  probe->Repaint();
  EXPECT_EQ(probe->Passes, 1);
  EXPECT_GE(probe->Paints, 1);
  form->Hide();
}

// The swatch sits at 20,30 and is 40x40; the click is given in its own coordinates.
TEST_F(FrameworkTest, MouseGoesToTheWindowlessChildUnderItWithCapture) {
  auto* swatch = base::MakeOwned<TSwatch>(form.get(), clRed);
  swatch->SetParent(form.get());
  swatch->SetBounds(20, 30, 40, 40);
  int clicks = 0, formDowns = 0;
  swatch->OnClick = [&](TObject*) { ++clicks; };
  form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++formDowns; };

  MouseClick(swatch, 5, 6);
  EXPECT_EQ(clicks, 1);
  // Paint entries may come first, so only the last two entries are checked.
  ASSERT_GE(swatch->Log.size(), 2u);
  EXPECT_EQ(swatch->Log[swatch->Log.size() - 2], "down 5,6");
  EXPECT_EQ(swatch->Log.back(), "up 5,6");

  // Pressed inside, released outside: the capture brings the release to the child, no click.
  swatch->Log.clear();
  MouseDown(swatch, 5, 5);
  EXPECT_EQ(form->CaptureControl(), swatch);
  // Form point 150,120 minus the swatch origin 20,30 gives 130,90, outside its 40x40, so the
  // release comes with no click and the capture ends.
  SendMouse(form.get(), WM_LBUTTONUP, 150, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(swatch->Log.back(), "up 130,90");
  EXPECT_EQ(form->CaptureControl(), nullptr);

  // A disabled child lets the parent have the mouse.
  swatch->SetEnabled(false);
  MouseClick(swatch, 5, 5);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(formDowns, 1);
}

// a spans 0..50 and b 60..110. The moves run into a, within a, over to b (a leaves, b enters),
// onto bare form at 150,100 (b leaves) and out of the window.
TEST_F(FrameworkTest, MouseEnterAndLeaveFollowTheCursor) {
  auto* a = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* b = base::MakeOwned<TSwatch>(form.get(), clBlue);
  a->SetParent(form.get());
  b->SetParent(form.get());
  a->SetBounds(0, 0, 50, 50);
  b->SetBounds(60, 0, 50, 50);
  int formEnters = 0, formLeaves = 0;
  form->OnMouseEnter = [&](TObject*) { ++formEnters; };
  form->OnMouseLeave = [&](TObject*) { ++formLeaves; };

  MouseMoveTo(a, 10, 10);
  MouseMoveTo(a, 12, 10);  // moving inside the same control raises nothing new
  MouseMoveTo(b, 10, 10);
  SendMouse(form.get(), WM_MOUSEMOVE, 150, 100);
  MouseLeaveWindow(form.get());
  EXPECT_EQ(a->Log, (std::vector<std::string>{"enter", "leave"}));
  EXPECT_EQ(b->Log, (std::vector<std::string>{"enter", "leave"}));
  // Moving over the children never makes the form itself leave: one enter and one leave in all.
  EXPECT_EQ(formEnters, 1);
  EXPECT_EQ(formLeaves, 1);
}

// On the 200x150 form: top takes 0..30, bottom 130..150, and client the 30..130 left over.
TEST_F(FrameworkTest, AlignPlacesTopBottomAndClientChildren) {
  auto* top = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* bottom = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* client = base::MakeOwned<TSwatch>(form.get(), clRed);
  for (TControl* c : {static_cast<TControl*>(top), static_cast<TControl*>(bottom), static_cast<TControl*>(client)})
    c->SetParent(form.get());
  top->SetHeight(30);
  bottom->SetHeight(20);
  top->SetAlign(TAlign::alTop);
  bottom->SetAlign(TAlign::alBottom);
  client->SetAlign(TAlign::alClient);
  EXPECT_EQ(top->BoundsRect(), (TRect{0, 0, 200, 30}));
  EXPECT_EQ(bottom->BoundsRect(), (TRect{0, 130, 200, 150}));
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 200, 130}));
  // At 300x250 the bottom child moves to 230..250, so client stretches to 30..230.
  form->SetBounds(50, 50, 300, 250);
  EXPECT_EQ(client->BoundsRect(), (TRect{0, 30, 300, 230}));
}

// Without KeyPreview only the button hears 'a'. With it the form hears each key first, and setting
// 'x' to 0 swallows it, giving "form button form ".
TEST_F(FrameworkTest, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
  auto* button = base::MakeOwned<TButton>(form.get());
  button->SetParent(form.get());
  std::string order;
  form->OnKeyPress = [&](TObject*, wchar_t& key) {
    order += "form ";
    if (key == L'x') key = 0;
  };
  button->OnKeyPress = [&](TObject*, wchar_t&) { order += "button "; };
  SendChar(button, L'a');
  EXPECT_EQ(order, "button ");
  form->SetKeyPreview(true);
  order.clear();
  SendChar(button, L'a');
  SendChar(button, L'x');
  EXPECT_EQ(order, "form button form ");
}

// The swatch follows the form's font and colour until it gets a font name of its own; ParentFont
// is then false and later form changes pass it by.
TEST_F(FrameworkTest, FontAndColorFlowFromParentUntilSetOwnValue) {
  auto* swatch = base::MakeOwned<TSwatch>(form.get(), clRed);
  swatch->SetParent(form.get());
  form->Font()->SetName("Arial");
  form->SetColor(clYellow);
  EXPECT_EQ(swatch->Font()->Name(), "Arial");
  EXPECT_EQ(swatch->Color(), clYellow);
  swatch->Font()->SetName("Tahoma");
  EXPECT_FALSE(swatch->ParentFont());
  form->Font()->SetName("Courier New");
  EXPECT_EQ(swatch->Font()->Name(), "Tahoma");
}

// LParam of CM_HINTSHOW points at the hint's settings; the control changes the colour and returns
// 0. The caption checked is the text before the '|' of the hint.
TEST_F(FrameworkTest, HintShowLetsTheControlAdjustTheHint) {
  struct THinted : TSwatch {
    using TSwatch::TSwatch;
    void WndProc(TMessage& m) override {
      if (m.Msg == CM_HINTSHOW) {
        auto* info = reinterpret_cast<THintInfo*>(m.LParam);
        info->HintColor = clYellow;
        info->HideTimeout = 777;
        m.Result = 0;
        return;
      }
      TSwatch::WndProc(m);
    }
  };
  auto* c = base::MakeOwned<THinted>(form.get(), clRed);
  c->SetParent(form.get());
  c->SetHint("Short|the long one");
  c->SetShowHint(true);
  form->Show();
  Application().ActivateHint(c);
  ASSERT_NE(Application().HintWindow(), nullptr);
  EXPECT_TRUE(Application().HintWindow()->Active());
  EXPECT_EQ(Application().HintWindow()->Caption(), "Short");
  EXPECT_EQ(Application().HintWindow()->Color(), clYellow);
  Application().CancelHint();
  EXPECT_FALSE(Application().HintWindow()->Active());
  form->Hide();
}

}  // namespace

namespace {

// The form grows from 200x150 to 260x190. pinned keeps its size and moves by 60,40: 150+60=210 and
// 120+40=160. stretched keeps its left, so its right edge goes from 110 to 170. plain keeps its
// place.
TEST_F(FrameworkTest, AnchoredChildrenKeepTheirDistanceToTheRightAndBottomEdges) {
  form->HandleNeeded();
  auto* pinned = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* stretched = base::MakeOwned<TSwatch>(form.get(), clRed);
  auto* plain = base::MakeOwned<TSwatch>(form.get(), clRed);
  for (TControl* c : {static_cast<TControl*>(pinned), static_cast<TControl*>(stretched), static_cast<TControl*>(plain)})
    c->SetParent(form.get());
  pinned->SetBounds(150, 120, 40, 20);
  pinned->SetAnchors({TAnchorKind::akRight, TAnchorKind::akBottom});
  stretched->SetBounds(10, 10, 100, 20);
  stretched->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akRight});
  plain->SetBounds(5, 5, 10, 10);
  form->SetBounds(50, 50, 260, 190);  // 60 wider, 40 higher
  EXPECT_EQ(pinned->BoundsRect(), (TRect{210, 160, 250, 180}));
  EXPECT_EQ(stretched->BoundsRect(), (TRect{10, 10, 170, 30}));
  EXPECT_EQ(plain->BoundsRect(), (TRect{5, 5, 15, 15}));
}

}  // namespace

namespace {

// HintPause drops to 10 ms so the hint shows quickly; the loop pumps messages for up to 3000 ms
// until the hint window is active.
TEST_F(FrameworkTest, HintAppearsAfterThePauseOverAControlWithAHint) {
  auto* c = base::MakeOwned<TSwatch>(form.get(), clRed);
  c->SetParent(form.get());
  c->SetBounds(10, 10, 40, 40);
  c->SetHint("Tip");
  c->SetShowHint(true);
  form->Show();
  const int pause = Application().HintPause;
  Application().HintPause = 10;
  MouseMoveTo(c, 5, 5);
  DWORD start = GetTickCount();
  while (!(Application().HintWindow() && Application().HintWindow()->Active()) && GetTickCount() - start < 3000) {
    Application().ProcessMessages();
    Sleep(5);
  }
  // Restored before the assertions, so a failing ASSERT cannot leave the short pause for later
  // tests.
  Application().HintPause = pause;
  ASSERT_NE(Application().HintWindow(), nullptr);
  EXPECT_TRUE(Application().HintWindow()->Active());
  EXPECT_EQ(Application().HintWindow()->Caption(), "Tip");
  MouseLeaveWindow(form.get());  // leaving hides it
  EXPECT_FALSE(Application().HintWindow()->Active());
  form->Hide();
}

TEST_F(FrameworkTest, TheMouseGoingOntoAChildWindowKeepsTheChildsHint) {
  auto* b = base::MakeOwned<TButton>(form.get());
  b->SetParent(form.get());
  b->SetBounds(10, 10, 80, 30);
  b->SetHint("Child tip");
  b->SetShowHint(true);
  form->Show();
  // Puts the real cursor over the button's middle, where the messages below say the mouse is.
  const TPoint p = b->ClientToScreen({40, 15});
  SetCursorPos(p.X, p.Y);
  // Over the form first; then the child reports the mouse before its parent hears that the mouse
  // left it, as the system may order the two when the mouse moves from a window onto its child.
  SendMessageW(form->Handle(), WM_MOUSEMOVE, 0, MakeXY(5, 5));
  EXPECT_EQ(Application().HintControl(), form.get());
  SendMessageW(b->Handle(), WM_MOUSEMOVE, 0, MakeXY(40, 15));
  EXPECT_EQ(Application().HintControl(), b);
  SendMessageW(form->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Application().HintControl(), b);
  // Leaving for a place that is none of our windows still ends the hint.
  SetCursorPos(form->Left() + form->Width() + 40, form->Top() + form->Height() + 40);
  SendMessageW(b->Handle(), WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(Application().HintControl(), nullptr);
  form->Hide();
}

// A border width of 3 takes 3 from each edge: 100-6=94 and 60-6=54. The flat bevels take 2 more
// per edge, giving 90x50; with only the top edge bevelled that is 94x52.
TEST_F(FrameworkTest, BorderWidthAndBevelsNarrowTheClientArea) {
  auto* panel = base::MakeOwned<TCustomControl>(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(0, 0, 100, 60);
  panel->SetBorderWidth(3);
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 94, 54}));
  panel->SetBevelKind(TBevelKind::bkFlat);  // inner and outer bevels of width 1 on every edge
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 90, 50}));
  panel->SetBevelEdges({TBevelEdge::beTop});
  EXPECT_EQ(panel->ClientRect(), (TRect{0, 0, 94, 52}));
}

// A picture with transparent parts must not make the image opaque: the parent then stops erasing
// under it, and the previous picture stays visible through the transparent parts.
TEST(ImageOpaqueTest, OnlyPicturesWithoutTransparencyMakeTheImageOpaque) {
  auto form = base::MakeUnowned<TForm>();
  auto* image = base::MakeOwned<TImage>(form.get());
  image->SetBounds(0, 0, 20, 20);
  auto png = [](base::PngColorType type) {
    auto p = std::make_unique<TPngImage>();
    p->CreateBlank(type, 8, 20, 20);
    return p;
  };
  base::PixelBuffer iconPixels(20, 20);
  TIcon icon;
  icon.FromPixels(iconPixels);
  std::string pngBytes;
  // Saved to bytes and loaded again, so the transparency must survive the round trip.
  png(base::PngColorType::RgbAlpha)->SaveToStream(pngBytes);
  TPngImage loaded;
  loaded.LoadFromStream(pngBytes);
  struct Case {
    const char* name;
    const TGraphic* graphic;
    bool opaque;
  };
  const auto rgb = png(base::PngColorType::Rgb), rgba = png(base::PngColorType::RgbAlpha);
  const Case cases[] = {
      {"RGB PNG", rgb.get(), true},
      {"RGBA PNG", rgba.get(), false},
      {"loaded RGBA PNG", &loaded, false},
      {"icon", &icon, false},
  };
  // The style is set again on every graphic change, including a switch from the opaque RGB picture
  // back to a transparent one.
  for (const Case& c : cases) {
    image->Picture()->SetGraphic(c.graphic);
    EXPECT_EQ(image->Picture()->Graphic()->Transparent(), !c.opaque) << c.name;
    EXPECT_EQ(image->ControlStyle().Contains(TControlStyleFlag::csOpaque), c.opaque) << c.name;
  }
}

// The image is 100x50. Centred 40x20: (100-40)/2=30 and (50-20)/2=15. 200x50 proportional: scale
// 100/200 gives 100x25. 40x80 stretched proportionally: scale 50/80 gives 25x50, centred at
// (100-25)/2, which is 37 in whole pixels.
TEST(ImageDestRectTest, StretchProportionalAndCenterFollowTheFrameworkRule) {
  auto form = base::MakeUnowned<TForm>();
  auto* image = base::MakeOwned<TImage>(form.get());
  image->SetBounds(0, 0, 100, 50);
  struct Case {
    int w, h;
    bool stretch, proportional, center;
    TRect want;
  };
  const Case cases[] = {
      {40, 20, false, false, false, {0, 0, 40, 20}},   // natural size
      {40, 20, true, false, false, {0, 0, 100, 50}},   // stretched to fill
      {40, 20, false, false, true, {30, 15, 70, 35}},  // centred
      {200, 50, false, true, false, {0, 0, 100, 25}},  // too wide: shrunk keeping the aspect
      {40, 80, true, true, true, {37, 0, 62, 50}},     // stretched proportionally, centred
      {40, 20, false, true, false, {0, 0, 40, 20}},    // proportional alone never enlarges
  };
  for (const Case& c : cases) {
    image->SetStretch(c.stretch);
    image->SetProportional(c.proportional);
    image->SetCenter(c.center);
    EXPECT_EQ(image->DestRectFor(c.w, c.h), c.want) << c.w << "x" << c.h;
  }
}

}  // namespace
