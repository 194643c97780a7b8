#pragma once
// The combo box: a superclass of the system combo box (an edit with a drop-down list) whose items
// are a string list with an integer attached to each line, kept in step with the window. A sorted
// combo box keeps its list sorted itself, so an item's index is the same in the list and the window.
// The Enter and Escape keys typed into it (its edit, or the box itself without one) reach the
// form (default and cancel buttons) only while the list is closed; with the list open they close it.
#include <string>
#include <string_view>

#include "base/string_list.h"
#include "win/ctl_color.h"
#include "win/win_control.h"

class TCustomComboBox;

// The items of a combo box. The operations that change the list tell the combo box.
class TComboBoxStrings : public base::TStringList {
public:
  explicit TComboBoxStrings(TCustomComboBox* Owner) : FOwner(Owner) {}

  int Add(const std::string& S);
  int AddObject(const std::string& S, intptr_t Object);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  void Assign(const base::TStringList& Source);
  void SetText(std::string_view Value);
  void SetSorted(bool Value);

private:
  TCustomComboBox* FOwner;
};

enum class TComboBoxStyle { csDropDown, csDropDownList };

class TCustomComboBox : public TWinControl {
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  TComboBoxStrings& Items() { return FItems; }
  const TComboBoxStrings& Items() const { return FItems; }
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  bool Sorted() const { return FItems.Sorted(); }
  void SetSorted(bool Value) { FItems.SetSorted(Value); }
  // Rows the list shows when dropped down.
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value);
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // The entry shown is not the user's pick yet (the program put it there): picking it in the open
  // list counts.
  void ForgetPick() { FPickedText.clear(); }
  // The selected item, -1 when the text is not one of the items.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The list opens / closes.
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;
  // The user picked an entry: the list closed on another one than the box showed (a click, Enter)
  // or a key chose one in the closed box. Raised once per pick, whichever of the system's
  // notifications (close-up, selection change) comes first; the box's text and ItemIndex are the
  // picked entry's by then. Escape on the open list picks nothing.
  TNotifyEvent OnSelect;
  // The text changed: typed, chosen in the list, or set through SetText / SetItemIndex.
  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void DestroyWnd() override;
  virtual void Change();
  // The user picked an item: raises OnSelect.
  virtual void Select();

private:
  friend class TComboBoxStrings;
  friend LRESULT CALLBACK ComboEditProc(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void FillWindow();
  void ItemsChanged();
  void ApplyDropDownCount();
  // A key typed into the combo box's edit; true when it was taken here.
  bool EditKey(UINT Msg, WPARAM Key, LPARAM Flags);
  HWND EditWindow() const;
  // The window's text made the selected item's (raising OnChange when that changed it).
  void ShowSelectedItem();
  // The selected item as the user's pick; the same only when it is another entry than the one
  // shown as the list opened; the pick undone on Escape.
  void Pick();
  void PickIfNew();
  void DropPick();

  TComboBoxStrings FItems{this};
  TCtlColorBrush FCtlBrush;
  TComboBoxStyle FStyle = TComboBoxStyle::csDropDown;
  int FDropDownCount = 8;
  int FItemIndex = -1;
  HWND FEdit = nullptr;
  bool FSettingText = false;
  // The entry last picked, or shown as the list opened; whether the list is open (between the
  // system's drop-down and close-up), was left without a pick (Escape, a click elsewhere), or
  // has just closed (its own selection change may follow).
  std::string FPickedText;
  bool FListOpen = false;
  bool FPickCancelled = false;
  bool FAfterCloseUp = false;
  // The form acted on the last Enter or Escape typed into the edit (its character is not passed on).
  bool FFormTookKey = false;
};

class TComboBox : public TCustomComboBox {
public:
  using TCustomComboBox::TCustomComboBox;
};
