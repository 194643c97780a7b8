#include "win/combo_box.h"

#include <commctrl.h>

#include <algorithm>

#include "win/application.h"
#include "win/forms.h"
#include "win/graphics/font.h"
#include "win/wide.h"

// ---- TComboBoxStrings ------------------------------------------------------------------------

int TComboBoxStrings::Add(const std::string& S) { return AddObject(S, 0); }

int TComboBoxStrings::AddObject(const std::string& S, intptr_t Object) {
  int index = base::TStringList::AddObject(S, Object);
  FOwner->ItemsChanged();
  return index;
}

void TComboBoxStrings::Insert(int Index, const std::string& S) {
  base::TStringList::Insert(Index, S);
  FOwner->ItemsChanged();
}

void TComboBoxStrings::Delete(int Index) {
  base::TStringList::Delete(Index);
  FOwner->ItemsChanged();
}

void TComboBoxStrings::Clear() {
  base::TStringList::Clear();
  FOwner->ItemsChanged();
}

void TComboBoxStrings::Assign(const base::TStringList& Source) {
  if (&Source == this) return;
  base::TStringList::Assign(Source);
  FOwner->ItemsChanged();
}

void TComboBoxStrings::SetText(std::string_view Value) {
  base::TStringList::SetText(Value);
  FOwner->ItemsChanged();
}

void TComboBoxStrings::SetSorted(bool Value) {
  base::TStringList::SetSorted(Value);
  FOwner->ItemsChanged();
}

// ---- TCustomComboBox -------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner) {
  ControlStyle() = TControlStyle{TControlStyleFlag::csSetCaption, TControlStyleFlag::csDoubleClicks};
  SetBounds(0, 0, 145, 21);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TCustomComboBox::~TCustomComboBox() { DestroyHandle(); }

void TCustomComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, L"COMBOBOX");
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL | CBS_HASSTRINGS |
                  (FStyle == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN);
  if (UseRightToLeftReading()) Params.ExStyle |= WS_EX_RTLREADING;
}

LRESULT CALLBACK ComboEditProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, UINT_PTR, DWORD_PTR Data) {
  auto* combo = reinterpret_cast<TCustomComboBox*>(Data);
  try {
    if ((Msg == WM_KEYDOWN || Msg == WM_CHAR) && combo->EditKey(Msg, WParam, LParam)) return 0;
  } catch (...) {
    Application().HandleException(nullptr);
    return 0;
  }
  return DefSubclassProc(Wnd, Msg, WParam, LParam);
}

HWND TCustomComboBox::EditWindow() const {
  if (!HandleAllocated()) return nullptr;
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  if (!GetComboBoxInfo(const_cast<TCustomComboBox*>(this)->Handle(), &info)) return nullptr;
  return info.hwndItem != const_cast<TCustomComboBox*>(this)->Handle() ? info.hwndItem : nullptr;
}

void TCustomComboBox::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  FEdit = FStyle == TComboBoxStyle::csDropDown ? EditWindow() : nullptr;
  if (FEdit) SetWindowSubclass(FEdit, ComboEditProc, 1, reinterpret_cast<DWORD_PTR>(this));
  FillWindow();
  ApplyDropDownCount();
  if (FItemIndex >= 0) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(FItemIndex), 0);
}

void TCustomComboBox::DestroyWnd() {
  if (HandleAllocated()) FItemIndex = ItemIndex();
  if (FEdit) {
    RemoveWindowSubclass(FEdit, ComboEditProc, 1);
    FEdit = nullptr;
  }
  TWinControl::DestroyWnd();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
  if (FStyle == Value) return;
  FStyle = Value;
  RecreateWnd();
}

void TCustomComboBox::FillWindow() {
  if (!HandleAllocated()) return;
  HWND wnd = Handle();
  // Re-filling the list clears the edit; the text stays what it was.
  std::wstring text = win::Wide(Text());
  SendMessageW(wnd, CB_RESETCONTENT, 0, 0);
  for (const auto& item : FItems) {
    std::wstring w = win::Wide(item.S);
    SendMessageW(wnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(w.c_str()));
  }
  if (FStyle == TComboBoxStyle::csDropDown) {
    FSettingText = true;
    SetWindowTextW(wnd, text.c_str());
    FSettingText = false;
  }
}

void TCustomComboBox::ItemsChanged() {
  FItemIndex = -1;
  FillWindow();
  ApplyDropDownCount();
}

void TCustomComboBox::SetDropDownCount(int Value) {
  FDropDownCount = std::max(Value, 1);
  ApplyDropDownCount();
}

void TCustomComboBox::ApplyDropDownCount() {
  if (!HandleAllocated()) return;
  // The list's height is part of the window's height in the system combo box: make room for the
  // rows (never more than there are) below the edit.
  int rows = std::clamp(FItems.Count(), 1, FDropDownCount);
  int item = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, 0, 0));
  int edit = static_cast<int>(SendMessageW(Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  SendMessageW(Handle(), CB_SETMINVISIBLE, static_cast<WPARAM>(rows), 0);
  RECT r{};
  GetWindowRect(Handle(), &r);
  SetWindowPos(Handle(), nullptr, 0, 0, r.right - r.left, edit + 8 + rows * std::max(item, 1) + 2,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TCustomComboBox::DroppedDown() const {
  if (!HandleAllocated()) return false;
  return SendMessageW(const_cast<TCustomComboBox*>(this)->Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
  if (HandleAllocated()) SendMessageW(Handle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

int TCustomComboBox::ItemIndex() const {
  if (!HandleAllocated()) return FItemIndex;
  return static_cast<int>(SendMessageW(const_cast<TCustomComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value) {
  if (Value < -1 || Value >= FItems.Count()) Value = -1;
  FItemIndex = Value;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
  SetText(Value >= 0 ? FItems[Value] : std::string());
}

void TCustomComboBox::Change() { base::Fire(OnChange, this); }

void TCustomComboBox::ShowSelectedItem() {
  // The window's text may still be the old one here; take the selected item's.
  int index = ItemIndex();
  if (index < 0 || index >= FItems.Count() || FItems[index] == Text()) return;
  std::wstring w = win::Wide(FItems[index]);
  TMessage set{WM_SETTEXT, 0, reinterpret_cast<LPARAM>(w.c_str()), 0};
  FSettingText = true;
  TWinControl::DefaultHandler(set);
  FSettingText = false;
  Change();
}

void TCustomComboBox::Pick() {
  const int index = ItemIndex();
  if (index < 0 || index >= FItems.Count()) return;
  // Remembered before the handlers run: they may pump messages, and the other notification of
  // the same pick may arrive meanwhile.
  FPickedText = FItems[index];
  ShowSelectedItem();
  Select();
}

void TCustomComboBox::PickIfNew() {
  const int index = ItemIndex();
  if (index >= 0 && index < FItems.Count() && FItems[index] != FPickedText) Pick();
}

void TCustomComboBox::DropPick() {
  // A list left with Escape (or by a click elsewhere) keeps the entry the box showed before it
  // opened, whichever row the pointer last passed over.
  const int before = FItems.IndexOf(FPickedText);
  if (before >= 0 && before != ItemIndex()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(before), 0);
}

void TCustomComboBox::Select() { base::Fire(OnSelect, this); }

bool TCustomComboBox::EditKey(UINT Msg, WPARAM Key, LPARAM Flags) {
  if (Msg == WM_CHAR) {
    // The edit beeps at the Enter and Escape characters the form already acted on; and the
    // character of a key the form took must not reach a list that action opened (the edit hands
    // Enter and Escape on to an open list, which would close at once).
    const bool taken = FFormTookKey;
    FFormTookKey = false;
    return (Key == L'\r' || Key == 27) && (taken || !DroppedDown());
  }
  FFormTookKey = false;
  TMessage m{WM_KEYDOWN, Key, Flags, 0};
  if (DoKeyDown(m)) return true;
  if ((Key == VK_RETURN || Key == VK_ESCAPE) && !DroppedDown()) {
    TControl* form = GetParentForm(this);
    FFormTookKey = form && form->Perform(CM_DIALOGKEY, Key, 0) != 0;
    return FFormTookKey;
  }
  return false;
}

void TCustomComboBox::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_COMMAND:
      switch (HIWORD(Message.WParam)) {
        case CBN_DROPDOWN:
          FListOpen = true;
          FAfterCloseUp = false;
          FPickCancelled = false;
          base::Fire(OnDropDown, this);
          // What the box shows as the list opens (after the handler, which may refill it): only
          // another entry is a pick of the list.
          FPickedText = Text();
          break;
        case CBN_SELENDOK: FPickCancelled = false; break;
        case CBN_SELENDCANCEL: FPickCancelled = true; break;
        case CBN_CLOSEUP:
          // The system does not promise whether a click's selection change comes before or after
          // the close-up (under Wine it comes after): the close-up takes the entry the list holds.
          FListOpen = false;
          FAfterCloseUp = true;
          if (FPickCancelled)
            DropPick();
          else
            PickIfNew();
          FPickCancelled = false;
          base::Fire(OnCloseUp, this);
          break;
        case CBN_EDITCHANGE:
          if (FSettingText) break;
          TextFromWindow();
          Change();
          break;
        case CBN_SELCHANGE: {
          const int index = ItemIndex();
          const bool closeUpsOwn =
              FAfterCloseUp && index >= 0 && index < FItems.Count() && FItems[index] == FPickedText;
          FAfterCloseUp = false;
          if (DroppedDown())
            // While the list is open a selection only follows the keys: it counts once the list
            // closes on it.
            ShowSelectedItem();
          else if (FListOpen)
            // The list's pick reported before its close-up.
            PickIfNew();
          else if (closeUpsOwn)
            // The close-up's pick reported once more.
            ShowSelectedItem();
          else
            Pick();
          break;
        }
        default: break;
      }
      return;
    case CM_WANTSPECIALKEY:
      // Enter and Escape on an open list close it (taking or dropping the entry): they are the
      // list's, not the form's default and cancel buttons'.
      Message.Result = (Message.WParam == VK_RETURN || Message.WParam == VK_ESCAPE) && DroppedDown() ? 1 : 0;
      return;
    case CN_CTLCOLOREDIT:
    case CN_CTLCOLORLISTBOX:
    case CN_CTLCOLORSTATIC:
      Message.Result = FCtlBrush.Answer(reinterpret_cast<HDC>(Message.WParam), Color(), Font()->Color());
      return;
    case WM_SETTEXT:
      FSettingText = true;
      TWinControl::WndProc(Message);
      FSettingText = false;
      if (FStyle == TComboBoxStyle::csDropDownList && HandleAllocated()) {
        int index = FItems.IndexOf(Text());
        SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      }
      return;
    case CM_TEXTCHANGED:
      Change();
      TWinControl::WndProc(Message);
      return;
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    default: TWinControl::WndProc(Message); return;
  }
}
