#pragma once
// The check list box: an owner-drawn list box with a check box in front of each row, header rows
// (bold, in their own colours, without a check box) and rows that can be disabled. A click on the
// check box or the space bar toggles the row's check and raises OnClickCheck.
#include <vector>

#include "win/list_box.h"

enum class TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckListBox : public TCustomListBox {
public:
  explicit TCheckListBox(TComponent* AOwner);
  ~TCheckListBox() override;

  TCheckBoxState State(int Index) const;
  void SetState(int Index, TCheckBoxState Value);
  bool Checked(int Index) const { return State(Index) == TCheckBoxState::cbChecked; }
  void SetChecked(int Index, bool Value);
  bool Header(int Index) const;
  void SetHeader(int Index, bool Value);
  bool ItemEnabled(int Index) const;
  void SetItemEnabled(int Index, bool Value);

  TColor HeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(TColor Value);
  TColor HeaderBackgroundColor() const { return FHeaderBackgroundColor; }
  void SetHeaderBackgroundColor(TColor Value);
  bool Flat() const { return FFlat; }
  void SetFlat(bool Value);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }

  // Size of one check box (the system's check-box picture, shared by every check list).
  static TSize CheckSize();
  // Width of the strip in front of a row that holds its check box.
  int CheckWidth() const { return CheckSize().cx + 2; }

  base::TNotifyEvent OnClickCheck;

protected:
  void CNDrawItem(TMessage& Message) override;
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  // Draws a check box of CheckSize centred in R.
  void DrawCheck(const TRect& R, TCheckBoxState AState, bool AEnabled);
  // Next state of a row's check after a click; raises OnClickCheck.
  void ToggleClickCheck(int Index);
  virtual void ClickCheck();
  void KeyPress(wchar_t& Key) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

  void ItemInserted(int Index) override;
  void ItemDeleted(int Index) override;
  void ItemsReset() override;

private:
  struct TItemState {
    TCheckBoxState State = TCheckBoxState::cbUnchecked;
    bool Header = false;
    bool Enabled = true;
  };
  // The row's state, the row list grown to the items first (rows added behind our back).
  TItemState* ItemState(int Index);
  const TItemState* ItemState(int Index) const;
  void InvalidateItem(int Index);

  std::vector<TItemState> FStates;
  TColor FHeaderColor = clInfoText;
  TColor FHeaderBackgroundColor = clInfoBk;
  bool FFlat = true;
  bool FAllowGrayed = false;
};
