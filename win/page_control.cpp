/*
 * Keeps pages and a system tab control in step. A sheet joins a page control through
 * SetPageControl, which parents it and appends it to FPages. The control rebuilds all tabs from
 * the pages' captions whenever the list or a caption changes, and places every page in the tab
 * control's display area. FActivePageIndex names the one visible page; it moves with removals,
 * with SetActivePageIndex, and with the user's tab clicks, which arrive as reflected notifications
 * and raise OnChange.
 */
#include "win/page_control.h"

#include <commctrl.h>

#include <algorithm>

#include "win/wide.h"

// ---- TTabSheet -------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csSetCaption};
  // Sheets start hidden; ShowActivePage shows only the active one.
  SetVisible(false);
}

TTabSheet::~TTabSheet() {
  // Leaving the page control first removes this sheet from its list, so the control keeps no
  // pointer to a freed sheet.
  SetPageControl(nullptr);
  DestroyHandle();
}

void TTabSheet::SetPageControl(TPageControl* Value) {
  if (FPageControl == Value) return;
  if (FPageControl) FPageControl->RemovePage(this);
  FPageControl = Value;
  if (Value) {
    // Parenting comes before InsertPage so the layout it runs places the sheet inside this
    // control.
    SetParent(Value);
    Value->InsertPage(this);
  }
}

int TTabSheet::PageIndex() const {
  if (!FPageControl) return -1;
  auto it = std::find(FPageControl->FPages.begin(), FPageControl->FPages.end(), this);
  return static_cast<int>(it - FPageControl->FPages.begin());
}

void TTabSheet::WndProc(TMessage& Message) {
  TWinControl::WndProc(Message);
  // The tab shows the page's caption.
  if (Message.Msg == CM_TEXTCHANGED && FPageControl) FPageControl->UpdateTabs();
}

// ---- TPageControl ----------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csAcceptsControls, TControlStyleFlag::csDoubleClicks};
  SetBounds(0, 0, 289, 193);
  SetTabStop(true);
}

TPageControl::~TPageControl() {
  // Pages are components of their own owner; they must not reach back into a freed control.
  for (TTabSheet* page : FPages) page->FPageControl = nullptr;
  FPages.clear();
  DestroyHandle();
}

void TPageControl::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_TABCONTROLW);
  Params.Style |= WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
}

void TPageControl::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // UpdateTabs and LayoutPages return early without a window, so tabs and bounds are set here once
  // the window exists.
  UpdateTabs();
  LayoutPages();
}

void TPageControl::InsertPage(TTabSheet* Page) {
  FPages.push_back(Page);
  UpdateTabs();
  LayoutPages();
  // The first page inserted becomes active; later ones stay hidden.
  if (FActivePageIndex < 0) SetActivePageIndex(0);
}

void TPageControl::RemovePage(TTabSheet* Page) {
  auto it = std::find(FPages.begin(), FPages.end(), Page);
  if (it == FPages.end()) return;
  int index = static_cast<int>(it - FPages.begin());
  FPages.erase(it);
  // Example: with pages 0 to 3 and page 2 active, removing page 1 makes the index 1 (same sheet);
  // removing page 2 leaves no active page.
  if (FActivePageIndex == index)
    FActivePageIndex = -1;
  else if (FActivePageIndex > index)
    --FActivePageIndex;
  UpdateTabs();
  ShowActivePage();
}

void TPageControl::UpdateTabs() {
  if (!HandleAllocated()) return;
  HWND wnd = Handle();
  // All tabs are rebuilt, so their order always matches FPages; the selection is set again
  // afterwards.
  SendMessageW(wnd, TCM_DELETEALLITEMS, 0, 0);
  for (size_t i = 0; i < FPages.size(); ++i) {
    std::wstring caption = win::Wide(FPages[i]->Text());
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(wnd, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(wnd, TCM_SETCURSEL, static_cast<WPARAM>(FActivePageIndex), 0);
}

void TPageControl::LayoutPages() {
  TRect client = ClientRect();
  RECT r{client.Left, client.Top, client.Right, client.Bottom};
  // Without a window the pages are placed again once it exists.
  if (!HandleAllocated()) return;
  // With FALSE the rectangle shrinks from the whole control to the display area below the tabs.
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
  for (TTabSheet* page : FPages) page->SetBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TPageControl::BoundsChanged(const TRect& OldBounds) {
  TWinControl::BoundsChanged(OldBounds);
  LayoutPages();
}

TTabSheet* TPageControl::ActivePage() const {
  return FActivePageIndex >= 0 && FActivePageIndex < PageCount() ? FPages[static_cast<size_t>(FActivePageIndex)]
                                                                 : nullptr;
}

void TPageControl::SetActivePageIndex(int Value) {
  // Out-of-range values become -1 (no page) rather than failing.
  if (Value < -1 || Value >= PageCount()) Value = -1;
  FActivePageIndex = Value;
  if (HandleAllocated()) SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(Value), 0);
  ShowActivePage();
}

void TPageControl::SetActivePage(TTabSheet* Page) { SetActivePageIndex(Page ? Page->PageIndex() : -1); }

void TPageControl::ShowActivePage() {
  TTabSheet* active = ActivePage();
  if (active) {
    active->SetVisible(true);
    active->BringToFront();
  }
  for (TTabSheet* page : FPages)
    if (page != active) page->SetVisible(false);
}

void TPageControl::Change() { base::Fire(OnChange, this); }

void TPageControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
      if (header->code == TCN_SELCHANGE) {
        // OnChange is raised only here, for the user's choice, not by SetActivePageIndex.
        FActivePageIndex = static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0));
        ShowActivePage();
        Change();
      }
      Message.Result = 0;
      return;
    }
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    default: TWinControl::WndProc(Message); return;
  }
}
