// The pop-up menu (items, images, owner drawing through the pop-up list's window), the tray icon
// (its callback message, icon replacement, animation, balloon, showing and hiding the
// application), icons from image lists, the rich edit box and the HTML viewer's text form.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "base/component.h"
#include "tests/support/test_paths.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/canvas.h"
#include "win/graphics/color.h"
#include "win/graphics/icon.h"
#include "win/html_view.h"
#include "win/image_list.h"
#include "win/menus.h"
#include "win/paint_to_bitmap.h"
#include "win/rich_edit.h"
#include "win/tray_icon.h"

namespace {

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Ends the menu loop of the pop-up menu once it has shown (from a thread timer inside the loop).
struct TMenuCloser {
  static inline bool Seen = false;
  static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
    Seen = true;
    KillTimer(nullptr, id);
    EndMenu();
  }
  UINT_PTR Arm() {
    Seen = false;
    return SetTimer(nullptr, 0, 300, Tick);
  }
};

TEST(PopupMenu, OpensUpwardsWithOwnerDrawnItemsAndRunsTheChosenItem) {
  auto owner = base::MakeUnowned<base::TComponent>();
  auto* menu = base::MakeOwned<TPopupMenu>(owner.get());
  menu->BottomUp = true;
  menu->OwnerDraw = true;
  std::vector<std::string> clicks;
  auto* title = menu->Add("Weather");
  menu->Add("Refresh", [&](base::TObject* s) { clicks.push_back(static_cast<TMenuItem*>(s)->Caption()); });
  menu->AddSeparator();
  auto* exit = menu->Add("Exit", [&](base::TObject*) { clicks.push_back("Exit"); });
  int popups = 0, drawn = 0, measured = 0;
  menu->OnPopup = [&](base::TObject*) { ++popups; };
  title->OnMeasureItem = [&](base::TObject*, TCanvas*, int& w, int& h) {
    ++measured;
    w = 96;
    h = 32;
  };
  title->OnDrawItem = [&](base::TObject*, TCanvas* c, const TRect& r, bool) {
    ++drawn;
    EXPECT_EQ(r.Height(), 32);
    c->Brush()->SetColor(clNavy);
    c->FillRect(r);
  };

  HMENU built = menu->Build();
  ASSERT_TRUE(built);
  EXPECT_EQ(GetMenuItemCount(built), 4);
  MENUITEMINFOW info{};
  info.cbSize = sizeof(info);
  info.fMask = MIIM_FTYPE | MIIM_ID;
  GetMenuItemInfoW(built, 0, TRUE, &info);
  EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
  EXPECT_EQ(info.wID, title->Command());
  GetMenuItemInfoW(built, 2, TRUE, &info);
  EXPECT_TRUE(info.fType & MFT_SEPARATOR);

  // The owner window measures the items through the menu.
  MEASUREITEMSTRUCT mi{};
  mi.CtlType = ODT_MENU;
  mi.itemID = title->Command();
  EXPECT_EQ(SendMessageW(PopupList().Window(), WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mi)), TRUE);
  EXPECT_EQ(mi.itemWidth, 96u);
  EXPECT_EQ(mi.itemHeight, 32u);

  // Shown for real: the menu loop runs until the timer ends it.
  TMenuCloser closer;
  closer.Arm();
  menu->Popup(200, 300);
  EXPECT_TRUE(TMenuCloser::Seen);
  EXPECT_EQ(popups, 1);
  EXPECT_GE(measured, 2);
  EXPECT_GE(drawn, 1);

  // A command posted to the pop-up list's window runs the item.
  PostMessageW(PopupList().Window(), WM_COMMAND, MAKEWPARAM(menu->Items()[1]->Command(), 0), 0);
  PostMessageW(PopupList().Window(), WM_COMMAND, MAKEWPARAM(exit->Command(), 0), 0);
  Pump();
  EXPECT_EQ(clicks, (std::vector<std::string>{"Refresh", "Exit"}));

  // An item drawn by default over a bitmap: not blank.
  TBitmap bmp(120, 24);
  DRAWITEMSTRUCT di{};
  di.CtlType = ODT_MENU;
  di.itemID = exit->Command();
  di.hDC = bmp.Canvas()->Handle();
  di.rcItem = {0, 0, 120, 24};
  di.itemState = ODS_SELECTED;
  EXPECT_EQ(SendMessageW(PopupList().Window(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&di)), TRUE);
  base::PixelView v = bmp.View();
  int differ = 0;
  for (int x = 0; x < 120; ++x) differ += v.At(x, 12).r != v.At(0, 0).r;
  EXPECT_GT(differ, 0);
}

TEST(ImageList, GetIconKeepsTheMaskAsTransparency) {
  auto owner = base::MakeUnowned<base::TComponent>();
  auto* list = base::MakeOwned<TCustomImageList>(owner.get());
  list->SetSize(16, 16);
  TBitmap bmp(16, 16);
  bmp.Canvas()->Brush()->SetColor(clGray);
  bmp.Canvas()->FillRect({0, 0, 16, 16});
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect({4, 4, 12, 12});
  ASSERT_EQ(list->AddMasked(&bmp, clGray), 0);
  HICON icon = list->GetIcon(0);
  ASSERT_TRUE(icon);
  base::PixelBuffer px = win::IconPixels(icon);
  DestroyIcon(icon);
  ASSERT_EQ(px.Width(), 16);
  EXPECT_EQ(px.View().At(0, 0).a, 0);
  EXPECT_EQ(px.View().At(8, 8).a, 255);
  EXPECT_EQ(px.View().At(8, 8).r, 255);
  EXPECT_EQ(list->GetIcon(5), nullptr);
}

// A masked image put into a picture (as an image button shows it) lets the ground show through its
// clear parts, as the list draws it; a list with a background colour fills them with that.
TEST(ImageList, TheImageOfAListKeepsItsClearPartsClear) {
  auto owner = base::MakeUnowned<base::TComponent>();
  auto* list = base::MakeOwned<TCustomImageList>(owner.get());
  list->SetSize(16, 16);
  TBitmap bmp(16, 16);
  bmp.SetPixelFormat(TPixelFormat::pf32bit);
  bmp.Canvas()->Brush()->SetColor(clFuchsia);
  bmp.Canvas()->FillRect({0, 0, 16, 16});
  bmp.Canvas()->Brush()->SetColor(clRed);
  bmp.Canvas()->FillRect({4, 4, 12, 12});
  ASSERT_EQ(list->AddMasked(&bmp, clFuchsia), 0);
  auto shown = [&] {
    TBitmap ground(16, 16);
    ground.Canvas()->Brush()->SetColor(clLime);
    ground.Canvas()->FillRect({0, 0, 16, 16});
    std::unique_ptr<TGraphic> image = list->Image(0);
    ground.Canvas()->Draw(0, 0, image.get());
    return std::pair{BitmapPixel(&ground, 1, 1), BitmapPixel(&ground, 8, 8)};
  };
  EXPECT_EQ(shown(), std::pair(ColorToRGB(clLime), ColorToRGB(clRed)));
  list->BkColor = clBlue;
  EXPECT_EQ(shown(), std::pair(ColorToRGB(clBlue), ColorToRGB(clRed)));
}

struct TrayTest : ::testing::Test {
  void SetUp() override {
    owner = base::MakeUnowned<base::TComponent>();
    tray = base::MakeOwned<TTrayIcon>(owner.get());
  }
  HICON MakeIcon(TColor c) {
    base::PixelBuffer px(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x)
        px.View().At(x, y) = {static_cast<uint8_t>(GetBValue(c)), static_cast<uint8_t>(GetGValue(c)),
                              static_cast<uint8_t>(GetRValue(c)), 255};
    return win::CreateIconFromPixels(px);
  }
  std::unique_ptr<base::TComponent> owner;
  TTrayIcon* tray = nullptr;
};

TEST_F(TrayTest, TheFixedCallbackMessageRaisesTheMouseEvents) {
  std::vector<std::string> seen;
  tray->OnMouseMove = [&](base::TObject*, TShiftState, int, int) { seen.push_back("move"); };
  tray->OnMouseDown = [&](base::TObject*, TMouseButton b, TShiftState, int, int) {
    seen.push_back(b == TMouseButton::mbLeft ? "down-left" : "down-right");
  };
  tray->OnClick = [&](base::TObject*, TMouseButton, TShiftState, int, int) { seen.push_back("click"); };
  tray->SetActive(true);
  SetCursorPos(321, 456);
  for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN})
    PostMessageW(tray->Handle(), WM_TRAYICON_CALLBACK, tray->Id(), m);
  PostMessageW(tray->Handle(), WM_TRAYICON_CALLBACK, tray->Id() + 100, WM_MOUSEMOVE);  // another icon's
  Pump();
  EXPECT_EQ(seen, (std::vector<std::string>{"move", "down-left", "click", "down-right"}));
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(tray->LastPosition().X, p.x);
  EXPECT_EQ(tray->LastPosition().Y, p.y);
}

int TrayWindowsOfThisThread() {
  int count = 0;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND Wnd, LPARAM Count) {
        wchar_t name[64] = {};
        GetClassNameW(Wnd, name, 64);
        if (std::wstring(name) == L"TTrayIconWindow") ++*reinterpret_cast<int*>(Count);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&count));
  return count;
}

TEST_F(TrayTest, ItsWindowIsMadeWhenTheShellFirstGetsTheIcon) {
  const int before = TrayWindowsOfThisThread();
  // Auto-hidden while the application shows: the shell gets nothing, and no window is made.
  tray->AutoHide = true;
  tray->SetActive(true);
  EXPECT_FALSE(tray->InTray());
  EXPECT_EQ(TrayWindowsOfThisThread(), before);
  tray->SetActive(false);
  tray->AutoHide = false;
  tray->SetActive(true);
  EXPECT_TRUE(tray->InTray());
  EXPECT_EQ(TrayWindowsOfThisThread(), before + 1);
  tray->SetActive(false);
  tray->SetActive(true);
  EXPECT_EQ(TrayWindowsOfThisThread(), before + 1) << "one window for the icon's life";
}

TEST_F(TrayTest, ANewIconDestroysThePreviousHandle) {
  tray->SetActive(true);
  EXPECT_TRUE(tray->InTray());
  HICON first = MakeIcon(clRed);
  tray->SetIcon(first);
  EXPECT_EQ(tray->ShownIcon(), first);
  HICON second = MakeIcon(clBlue);
  tray->SetIcon(second);
  ICONINFO info{};
  EXPECT_FALSE(GetIconInfo(first, &info));  // gone
  EXPECT_TRUE(GetIconInfo(second, &info));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // A refresh every quarter hour for weeks: the GDI objects stay level.
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  for (int i = 0; i < 200; ++i) tray->SetIcon(MakeIcon(i % 2 ? clRed : clBlue));
  EXPECT_LE(GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS), before + 4);
  tray->SetActive(false);
  EXPECT_FALSE(tray->InTray());
}

TEST_F(TrayTest, AnimationStepsThroughTheFramesAndTheIconComesBack) {
  auto* frames = base::MakeOwned<TCustomImageList>(owner.get());
  frames->SetSize(16, 16);
  for (TColor c : {clRed, clLime, clBlue}) {
    TBitmap b(16, 16);
    b.Canvas()->Brush()->SetColor(c);
    b.Canvas()->FillRect({0, 0, 16, 16});
    frames->AddMasked(&b, clFuchsia);
  }
  HICON still = MakeIcon(clWhite);
  tray->SetIcon(still);
  tray->SetActive(true);
  tray->SetIcons(frames);
  tray->SetAnimateInterval(20);
  tray->SetAnimate(true);
  EXPECT_EQ(tray->AnimateFrame(), 0);
  EXPECT_NE(tray->ShownIcon(), still);
  std::vector<int> framesSeen{tray->AnimateFrame()};
  const DWORD until = GetTickCount() + 5000;
  while (framesSeen.size() < 5 && GetTickCount() < until) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    Pump();
    if (framesSeen.back() != tray->AnimateFrame()) framesSeen.push_back(tray->AnimateFrame());
  }
  // Every frame in turn, round again (a loaded machine may let a tick pass unseen, never go back).
  ASSERT_GE(framesSeen.size(), 4u);
  std::set<int> distinct(framesSeen.begin(), framesSeen.end());
  EXPECT_EQ(distinct, (std::set<int>{0, 1, 2}));
  for (int f : framesSeen) EXPECT_TRUE(f >= 0 && f < 3);
  tray->SetAnimate(false);
  EXPECT_EQ(tray->ShownIcon(), still);
  // The list going away stops the animation instead of leaving a dangling list.
  tray->SetAnimate(true);
  base::FreeComponent(frames);
  EXPECT_FALSE(tray->Animate());
  EXPECT_EQ(tray->Icons(), nullptr);
}

TEST_F(TrayTest, BalloonAndApplicationVisibility) {
  tray->BalloonHint("Title", "Not in the tray yet");
  EXPECT_FALSE(tray->BalloonShown());
  tray->SetActive(true);
  tray->BalloonHint("Advisory", "Severe Thunderstorm Warning", TBalloonType::btWarning);
  EXPECT_TRUE(tray->BalloonShown());
  tray->HideBalloon();
  EXPECT_FALSE(tray->BalloonShown());

  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(10, 10, 200, 100);
  TCustomForm* oldMain = Application().MainForm();
  Application().SetMainForm(form.get());
  tray->AutoHide = true;
  tray->ShowApplication();
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_FALSE(tray->InTray());  // auto-hide: no icon while the window shows
  tray->HideApplication();
  EXPECT_FALSE(IsWindowVisible(form->Handle()));
  EXPECT_TRUE(tray->InTray());
  EXPECT_FALSE(tray->ApplicationVisible());
  Application().SetMainForm(oldMain);
}

TEST(RichEdit, LoadsRtfAndShowsPlainText) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* rtf = base::MakeOwned<TRichEdit>(form.get());
  rtf->SetParent(form.get());
  rtf->SetAlign(TAlign::alClient);
  testsupport::ScratchDir dir;
  testsupport::WriteFileBytes(dir.File("doc.rtf"),
                              "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Hello {\\b bold} world\\par Second line}");
  rtf->LoadFromFile(dir.File("doc.rtf"));
  const std::string text = rtf->PlainText();
  EXPECT_NE(text.find("Hello bold world"), std::string::npos) << text;
  EXPECT_NE(text.find("Second line"), std::string::npos);
  EXPECT_EQ(text.find("rtf1"), std::string::npos);
  // (The control takes its scroll bar away while the text fits, so WS_VSCROLL is not checked.)
  EXPECT_TRUE(GetWindowLongW(rtf->Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(GetWindowLongW(rtf->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_THROW(rtf->LoadFromFile(dir.File("missing.rtf")), base::Exception);
}

TEST(HtmlView, ShowsThePageAsTextAndEmptiesOnAboutBlank) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* view = base::MakeOwned<THtmlView>(form.get());
  view->SetParent(form.get());
  view->SetAlign(TAlign::alClient);
  testsupport::ScratchDir dir;
  testsupport::WriteFileBytes(dir.File("page.html"),
                              "<html><body><h1>Terms</h1><p>Use &amp; share.<br>Line two</p>"
                              "<script>alert('x')</script></body></html>");
  view->Navigate(dir.File("page.html"));
  EXPECT_EQ(view->PlainText(), "Terms\n\nUse & share.\nLine two");
  view->Navigate("about:blank");
  EXPECT_EQ(view->PlainText(), "");
  EXPECT_THROW(view->Navigate(dir.File("missing.html")), base::Exception);
}

// Under Wine the browser control is created but never loads a document: the text form stays, the
// wait ends at its bound, and the browser's window and objects go with it.
TEST(HtmlView, WithoutALoadingBrowserTheTextFormShowsWithinTheWaitAndNothingStays) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(0, 0, 300, 200);
  auto* view = base::MakeOwned<THtmlView>(form.get());
  view->SetParent(form.get());
  view->SetAlign(TAlign::alClient);
  form->Show();
  testsupport::ScratchDir dir;
  testsupport::WriteFileBytes(dir.File("page #1.html"), "<p>Terms &amp; use</p>");
  EXPECT_EQ(view->BrowserWait, 3000);
  const ULONGLONG start = GetTickCount64();
  view->Navigate(dir.File("page #1.html"));
  const ULONGLONG waited = GetTickCount64() - start;
  // Wine's host creates the control, so the wait really runs to its bound.
  EXPECT_GE(waited, 2900u);
  EXPECT_LT(waited, 3000u + 1500u);
  EXPECT_FALSE(view->BrowserShown());
  EXPECT_EQ(view->BrowserWindow(), nullptr);
  EXPECT_EQ(view->PlainText(), "Terms & use");
  EXPECT_EQ(FindWindowExW(view->Handle(), nullptr, L"AtlAxWin", nullptr), nullptr);

  // Repeated tries leave no windows, GDI or USER objects or handles behind.
  view->BrowserWait = 100;
  const HANDLE process = GetCurrentProcess();
  const DWORD gdi = GetGuiResources(process, GR_GDIOBJECTS), user = GetGuiResources(process, GR_USEROBJECTS);
  DWORD handles = 0;
  GetProcessHandleCount(process, &handles);
  for (int i = 0; i < 8; ++i) view->Navigate(dir.File("page #1.html"));
  DWORD handlesAfter = 0;
  GetProcessHandleCount(process, &handlesAfter);
  EXPECT_LE(GetGuiResources(process, GR_GDIOBJECTS), gdi + 2);
  EXPECT_LE(GetGuiResources(process, GR_USEROBJECTS), user + 2);
  EXPECT_LE(handlesAfter, handles + 4);
  EXPECT_EQ(FindWindowExW(view->Handle(), nullptr, L"AtlAxWin", nullptr), nullptr);

  // A quit message ends the wait at once and stays queued for the program's loop.
  view->BrowserWait = 3000;
  PostQuitMessage(7);
  const ULONGLONG quitStart = GetTickCount64();
  view->Navigate(dir.File("page #1.html"));
  EXPECT_LT(GetTickCount64() - quitStart, 1500u);
  EXPECT_EQ(view->PlainText(), "Terms & use");
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 7u);
}

// A handler run during the wait may free the view: the wait stops without touching it.
THtmlView* gViewToFree = nullptr;
TEST(HtmlView, AViewFreedDuringTheWaitEndsItsNavigation) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(0, 0, 300, 200);
  gViewToFree = base::MakeOwned<THtmlView>(form.get());
  gViewToFree->SetParent(form.get());
  gViewToFree->SetAlign(TAlign::alClient);
  form->Show();
  testsupport::ScratchDir dir;
  testsupport::WriteFileBytes(dir.File("page.html"), "<p>x</p>");
  const UINT_PTR timer = SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR Id, DWORD) {
    KillTimer(nullptr, Id);
    base::FreeComponent(std::exchange(gViewToFree, nullptr));
  });
  const ULONGLONG start = GetTickCount64();
  THtmlView* view = gViewToFree;
  view->Navigate(dir.File("page.html"));
  KillTimer(nullptr, timer);
  EXPECT_EQ(gViewToFree, nullptr);
  EXPECT_LT(GetTickCount64() - start, 2500u);
  EXPECT_EQ(form->ControlCount(), 0);
}

}  // namespace
