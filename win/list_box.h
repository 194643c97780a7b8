#pragma once
// The list box: a superclass of the system list box whose items are a string list kept in step
// with the window. In the owner-drawn style the control paints each row itself (DrawItem or
// OnDrawItem) on its canvas, and the framework draws the focus rectangle of the focused row.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/set.h"
#include "base/string_list.h"
#include "win/control_canvas.h"
#include "win/ctl_color.h"
#include "win/win_control.h"

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };
enum class TOwnerDrawStateFlag {
  odSelected,
  odGrayed,
  odDisabled,
  odChecked,
  odFocused,
  odDefault,
  odHotLight,
  odInactive,
  odNoAccel,
  odNoFocusRect,
  odComboBoxEdit
};
using TOwnerDrawState = base::TSet<TOwnerDrawStateFlag>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;

class TCustomListBox;

// The items of a list box. The operations that change the list tell the list box, which updates
// its window; use them through this type (a change made through a plain base::TStringList
// reference is only seen at the next full refresh).
class TListBoxStrings : public base::TStringList {
public:
  explicit TListBoxStrings(TCustomListBox* Owner) : FOwner(Owner) {}

  void SetStrings(int Index, const std::string& Value);
  int Add(const std::string& S);
  int AddObject(const std::string& S, intptr_t Object);
  void Insert(int Index, const std::string& S);
  void Delete(int Index);
  void Clear();
  void Assign(const base::TStringList& Source);
  void SetValues(std::string_view Name, const std::string& Value);
  void SetText(std::string_view Value);
  void SetDelimitedText(std::string_view Value);
  void SetCommaText(std::string_view Value);
  bool LoadFromFile(const std::string& FileName);
  void SetSorted(bool Value);
  void Sort();

private:
  TCustomListBox* FOwner;
};

class TCustomListBox : public TWinControl {
public:
  explicit TCustomListBox(TComponent* AOwner);
  ~TCustomListBox() override;

  TListBoxStrings& Items() { return FItems; }
  const TListBoxStrings& Items() const { return FItems; }
  void SetItems(const base::TStringList& Value) { FItems.Assign(Value); }
  int Count() const { return FItems.Count(); }
  void Clear() { FItems.Clear(); }

  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  // Row height of the owner-drawn style; the standard style follows the font.
  int ItemHeight();
  void SetItemHeight(int Value);
  // The selected row, -1 for none.
  int ItemIndex() const;
  void SetItemIndex(int Value);
  // The rectangle of a row in client coordinates (empty for a row that does not exist).
  TRect ItemRect(int Index) const;
  // The row at a client point, -1 when the point is below the last row.
  int ItemAtPos(TPoint Pos, bool Existing = true) const;
  // Width the horizontal scroll bar scrolls over (0: no horizontal scrolling).
  int ScrollWidth() const { return FScrollWidth; }
  void SetScrollWidth(int Value);
  TControlCanvas* Canvas() const { return FCanvas.get(); }

  TDrawItemEvent OnDrawItem;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void DestroyWnd() override;
  // Paints one row on Canvas (colours already chosen for its state): OnDrawItem when assigned,
  // else the row filled and its text.
  virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
  // The owner-drawn row message; sets up the canvas, calls DrawItem, draws the focus rectangle.
  virtual void CNDrawItem(TMessage& Message);

  // The items changed (TListBoxStrings calls these); descendants keep per-row data in step.
  friend class TListBoxStrings;
  virtual void ItemInserted(int Index);
  virtual void ItemDeleted(int Index);
  virtual void ItemChanged(int Index);
  virtual void ItemsReset();

private:
  void FillWindow();
  void ApplyItemHeight();

  TListBoxStrings FItems{this};
  std::unique_ptr<TControlCanvas> FCanvas;
  TCtlColorBrush FCtlBrush;
  TListBoxStyle FStyle = TListBoxStyle::lbStandard;
  int FItemHeight = 16;
  int FItemIndex = -1;
  int FScrollWidth = 0;
};

class TListBox : public TCustomListBox {
public:
  using TCustomListBox::TCustomListBox;
};
