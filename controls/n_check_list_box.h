#pragma once
// The suite's check list box: rows in two alternating colour pairs, bold header rows, and, when
// HeaderGroups is on, radio-style groups (the rows below each header up to the next one): checking
// a row unchecks the other rows of its group.
#include <string>
#include <vector>

#include "win/check_list_box.h"

struct THeaderGroup {
  int First = 0;
  int Last = 0;
};
using THeaderGroups = std::vector<THeaderGroup>;

class TnCheckListBox : public TCheckListBox {
public:
  explicit TnCheckListBox(TComponent* AOwner);
  ~TnCheckListBox() override;

  TColor Color1() const { return FColor1; }
  void SetColor1(TColor Value);
  TColor Color2() const { return FColor2; }
  void SetColor2(TColor Value);
  TColor TextColor1() const { return FTextColor1; }
  void SetTextColor1(TColor Value);
  TColor TextColor2() const { return FTextColor2; }
  void SetTextColor2(TColor Value);
  bool HScrollBar() const { return FHScrollBar; }
  void SetHScrollBar(bool Value);
  bool HeaderGroups() const { return FHeaderGroups; }
  void SetHeaderGroups(bool Value) { FHeaderGroups = Value; }

  // Row 0 is a header (false on an empty list, where writing does nothing).
  bool HasHeader() const;
  void SetHasHeader(bool Value);
  // The text of row 0 (empty on an empty list, where writing does nothing).
  std::string HeaderText() const;
  void SetHeaderText(const std::string& Value);

  const THeaderGroups& Groups() const { return FGroups; }

  base::TNotifyEvent BeforeDrawItem;

  virtual void DoBeforeDrawItem();
  // Rebuilds the groups; the number of headers, or -1 with HeaderGroups off.
  virtual int BuildHeaderGroups();
  // The group of a row, or -1 (groups off, no headers, or a row in no group).
  virtual int GroupOf(int Index);

  void Click() override;

protected:
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;
  void ClickCheck() override;

private:
  // With the selected row checked and in a group, unchecks the group's other rows.
  void ApplyGroup();

  TColor FColor1 = clMoneyGreen;
  TColor FColor2 = clSkyBlue;
  TColor FTextColor1 = clWindowText;
  TColor FTextColor2 = clWindowText;
  bool FHScrollBar = false;
  bool FHeaderGroups = false;
  THeaderGroups FGroups;
  int FMaxWidth = 0;
};
