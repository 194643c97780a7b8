// What the first showing of a scrolling list box and memo costs the process. The first one ever
// shown makes objects that stay for the process's life: the common controls library's shared
// pattern brush and class cursors (made when it is first initialised) and the theme's scroll bar
// parts. Those are the system's one-time caches, made by a bare system edit box just the same; once
// they exist, the suite's controls must give back every object they made when they are freed, so
// a window shown for the first time late in a long run (the advisory page) grows nothing for good.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <cstdio>
#include <map>
#include <string>

#include "controls/g_label.h"
#include "controls/n_list_box.h"
#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/font.h"
#include "win/memo.h"

namespace {

// The process's GDI objects by handle, with their kinds (probed: Wine does not count them).
using TGdiObjects = std::map<uintptr_t, DWORD>;

TGdiObjects GdiObjects() {
  TGdiObjects objects;
  for (uintptr_t i = 1; i < 0x10000; ++i)
    if (DWORD kind = GetObjectType(reinterpret_cast<HGDIOBJ>(i))) objects[i] = kind;
  return objects;
}

// The objects of After that Before did not have, with their kinds and sizes (for a failure).
std::string NewObjects(const TGdiObjects& Before, const TGdiObjects& After) {
  std::string text;
  for (const auto& [handle, kind] : After) {
    if (auto it = Before.find(handle); it != Before.end() && it->second == kind) continue;
    HGDIOBJ object = reinterpret_cast<HGDIOBJ>(handle);
    char line[96];
    if (kind == OBJ_BITMAP) {
      BITMAP b{};
      GetObjectW(object, sizeof b, &b);
      std::snprintf(line, sizeof line, " bitmap %ldx%ld/%d", b.bmWidth, b.bmHeight, b.bmBitsPixel);
    } else if (kind == OBJ_FONT) {
      LOGFONTW f{};
      GetObjectW(object, sizeof f, &f);
      std::snprintf(line, sizeof line, " font %ld/%ld", f.lfHeight, f.lfWeight);
    } else {
      std::snprintf(line, sizeof line, " kind %lu", kind);
    }
    text += line;
  }
  return text;
}

void Pump() {
  for (int i = 0; i < 20; ++i) {
    Application().ProcessMessages();
    Sleep(5);
  }
}

std::string AdvisoryText() {
  std::string text;
  for (int i = 0; i < 60; ++i) text += "Line " + std::to_string(i) + " of a long advisory text\r\n";
  return text;
}

// The system's own: the common controls initialised and a themed edit box with a scroll bar
// shown, painted and destroyed.
void WarmTheSystemCaches(HWND Parent) {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&icc);
  const std::string text = AdvisoryText();
  const std::wstring wide(text.begin(), text.end());
  HWND edit = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", wide.c_str(),
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 10, 100, 400, 200,
                              Parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  UpdateWindow(Parent);
  Pump();
  DestroyWindow(edit);
  Pump();
}

// The advisory page's kinds of control, shown with their rows and text, painted and freed.
void ShowAndFreeTheControls(TForm* Form) {
  {
    auto owner = base::MakeUnowned<TComponent>();
    auto* list = base::MakeOwned<TnListBox>(owner.get());
    list->SetParent(Form);
    list->SetBounds(10, 10, 300, 80);
    list->SetItemHeight(16);
    for (int i = 0; i < 12; ++i) list->Items().Add("Red Flag Warning");
    auto* memo = base::MakeOwned<TMemo>(owner.get());
    memo->SetParent(Form);
    memo->SetBounds(10, 100, 400, 200);
    memo->SetReadOnly(true);
    memo->SetLines(AdvisoryText());
    auto* headline = base::MakeOwned<TgLabel>(owner.get());
    headline->SetParent(Form);
    headline->SetAutoSize(false);
    headline->SetBounds(10, 310, 300, 30);
    headline->SetGradient(true);
    headline->SetCaption("INFORMATION");
    headline->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
    Form->Repaint();
    Pump();
  }
  Pump();
}

TEST(FirstShowing, AListBoxAndAMemoShownForTheFirstTimeKeepOnlyTheSystemsOneTimeObjects) {
  auto form = base::MakeUnowned<TForm>();
  form->SetBounds(40, 40, 600, 400);
  form->Show();
  Pump();
  WarmTheSystemCaches(form->Handle());
  // No picture, brush, pen or font stays per showing. (The system's cache of window DCs grows to
  // the number its painting needs at once, with their regions: those are its own.) Five rounds:
  // something another part of the process makes meanwhile may add one object, a leak adds one or
  // more in every round.
  auto drawingObjects = [](const TGdiObjects& Objects) {
    long n = 0;
    for (const auto& [handle, kind] : Objects) n += kind != OBJ_DC && kind != OBJ_REGION;
    return n;
  };
  const TGdiObjects before = GdiObjects();
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) ShowAndFreeTheControls(form.get());
  const TGdiObjects after = GdiObjects();
  EXPECT_LE(drawingObjects(after) - drawingObjects(before), 1) << "kept:" << NewObjects(before, after);
}

}  // namespace
