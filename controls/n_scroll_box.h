#pragma once
// TnScrollBox: a scrolling container with a gradient background over its whole scroll range,
// whose child controls are its items (the forecast day tiles sit in one).
#include <memory>

#include "win/control_canvas.h"
#include "win/scroll_box.h"

class TnScrollBox : public TScrollingWinControl {
public:
  explicit TnScrollBox(TComponent* AOwner);
  ~TnScrollBox() override;

  TColor Color2() const { return FColor2; }
  void SetColor2(TColor Value);
  bool Gradient() const { return FGradient; }
  void SetGradient(bool Value);
  bool Vertical() const { return FVertical; }
  void SetVertical(bool Value);
  TControlCanvas* Canvas() const { return FCanvas.get(); }

  // Items are the child controls.
  virtual int GetItemCount();
  // The child at Index (remembered as the current item), or null out of range.
  virtual TControl* GetItem(int Index);
  virtual void DoAddItem(int Index);
  virtual void DoDeleteItem(int Index);
  // Removes the item, raises OnDeleteItem with its index, and frees it.
  virtual void DeleteItem(int Index);
  // Deletes every item, the last first.
  virtual void ClearItems();
  int ItemIndex() const { return FItemIndex; }

  TItemEvent OnAddItem;
  TItemEvent OnDeleteItem;

  void WndProc(TMessage& Message) override;

private:
  void HandleEraseBkgnd(TMessage& Message);
  void RefreshScrollBars();

  TColor FColor2 = 0;
  bool FGradient = false;
  bool FVertical = false;
  int FItemIndex = -1;
  std::unique_ptr<TControlCanvas> FCanvas;
};
