/*
 * TnCheckListBox is a check list box that paints alternating row colours and bold header rows, and
 * can widen its horizontal scroll range to the widest text it has drawn. Header rows split the
 * items into groups. BuildHeaderGroups rebuilds the groups from the header flags on every call,
 * and GroupOf finds the group that holds a row. When the selected row is checked, ApplyGroup
 * unchecks every other row in that row's group. Click runs the base click first and applies the
 * group only if the control still exists; ClickCheck applies it before the base click.
 */
#include "controls/n_check_list_box.h"

#include "controls/n_list_box.h"
#include "win/graphics/canvas.h"
#include "win/graphics/font.h"

TnCheckListBox::TnCheckListBox(TComponent* AOwner) : TCheckListBox(AOwner) {}

TnCheckListBox::~TnCheckListBox() { DestroyHandle(); }

void TnCheckListBox::SetColor1(TColor Value) {
  FColor1 = Value;
  Invalidate();
}

void TnCheckListBox::SetColor2(TColor Value) {
  FColor2 = Value;
  Invalidate();
}

void TnCheckListBox::SetTextColor1(TColor Value) {
  FTextColor1 = Value;
  Invalidate();
}

void TnCheckListBox::SetTextColor2(TColor Value) {
  FTextColor2 = Value;
  Invalidate();
}

void TnCheckListBox::SetHScrollBar(bool Value) {
  FHScrollBar = Value;
  Invalidate();
}

// Only row 0 counts as the header here. On an empty list these getters give false or an empty
// string, and the setters do nothing.
bool TnCheckListBox::HasHeader() const { return Count() > 0 && Header(0); }

void TnCheckListBox::SetHasHeader(bool Value) {
  if (Count() > 0) SetHeader(0, Value);
}

std::string TnCheckListBox::HeaderText() const { return Count() > 0 ? Items()[0] : std::string(); }

void TnCheckListBox::SetHeaderText(const std::string& Value) {
  if (Count() > 0) Items().SetStrings(0, Value);
}

void TnCheckListBox::DoBeforeDrawItem() { base::Fire(BeforeDrawItem, this); }

// Example: with 6 rows and headers at 0 and 3, the loop first records {1,5} and {4,5}; the fix-up
// then sets the first group's Last to 4-2=2, so the groups are rows 1–2 and 4–5.
int TnCheckListBox::BuildHeaderGroups() {
  // A result of -1 (groups off) or 0 (no headers) makes GroupOf return -1, so ApplyGroup does
  // nothing.
  if (!FHeaderGroups) return -1;
  FGroups.clear();
  for (int i = 0; i < Count(); ++i)
    if (Header(i)) FGroups.push_back({i + 1, Count() - 1});
  // Each group ends before the next header; a header that is last, or followed by another
  // header, has an empty group (First = Last + 1).
  for (size_t g = 0; g + 1 < FGroups.size(); ++g) FGroups[g].Last = FGroups[g + 1].First - 2;
  return static_cast<int>(FGroups.size());
}

int TnCheckListBox::GroupOf(int Index) {
  if (BuildHeaderGroups() <= 0) return -1;
  for (size_t g = 0; g < FGroups.size(); ++g)
    if (FGroups[g].First <= Index && Index <= FGroups[g].Last) return static_cast<int>(g);
  return -1;
}

void TnCheckListBox::ApplyGroup() {
  int index = ItemIndex();
  if (index < 0 || !Checked(index)) return;
  int group = GroupOf(index);
  if (group < 0) return;
  const THeaderGroup range = FGroups[static_cast<size_t>(group)];
  for (int i = range.First; i <= range.Last; ++i)
    if (i != index && Checked(i)) SetChecked(i, false);
}

void TnCheckListBox::Click() {
  TCheckListBox::Click();
  if (ControlAlive(this)) ApplyGroup();
}

void TnCheckListBox::ClickCheck() {
  // A row checked by its box joins its group at once, not only at the next selection.
  ApplyGroup();
  TCheckListBox::ClickCheck();
}

void TnCheckListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) {
  // Indexes outside the items, such as -1, go to the base drawing.
  if (Index < 0 || Index >= Count()) {
    TCheckListBox::DrawItem(Index, Rect, State);
    return;
  }
  TCanvas* canvas = Canvas();
  const bool enabled = Enabled() && ItemEnabled(Index);
  const bool header = Header(Index);
  const bool rtl = UseRightToLeftAlignment();
  // Header rows have no check box, so their text starts at the row's edge.
  const int checkWidth = header ? 0 : CheckWidth();
  if (header) {
    TFontStyles bold = canvas->Font()->Style();
    bold.Include(TFontStyle::fsBold);
    canvas->Font()->SetStyle(bold);
    canvas->Font()->SetColor(HeaderColor());
    canvas->Brush()->SetColor(HeaderBackgroundColor());
  } else {
    canvas->Font()->SetColor(Index % 2 == 0 ? FTextColor1 : FTextColor2);
    canvas->Brush()->SetColor(Index % 2 == 0 ? FColor1 : FColor2);
    // Rect excludes the check strip, so the fill is widened by checkWidth on the check side (right
    // when right-to-left) to give the strip the row's stripe colour.
    TRect row = rtl ? TRect{Rect.Left, Rect.Top, Rect.Right + checkWidth, Rect.Bottom}
                    : TRect{Rect.Left - checkWidth, Rect.Top, Rect.Right, Rect.Bottom};
    canvas->FillRect(row);
    TRect strip = rtl ? TRect{Rect.Right, Rect.Top, Rect.Right + checkWidth, Rect.Bottom}
                      : TRect{Rect.Left - checkWidth, Rect.Top, Rect.Left, Rect.Bottom};
    DrawCheck(strip, this->State(Index), enabled);
  }
  if (!enabled) canvas->Font()->SetColor(clGrayText);
  const std::string text = RowCaption(Items()[Index], Items().NameValueSeparator());
  // OnDrawItem takes over only in owner-draw styles; otherwise the text is drawn 2 pixels in from
  // the check side over a cleared brush, and the brush is set back to solid afterwards.
  if (OnDrawItem && Style() != TListBoxStyle::lbStandard) {
    OnDrawItem(this, Index, Rect, State);
  } else {
    canvas->FillRect(Rect);
    TRect r = Rect;
    if (rtl)
      r.Right -= 2;
    else
      r.Left += 2;
    canvas->Brush()->SetStyle(TBrushStyle::bsClear);
    canvas->DrawText(text, r, DrawTextBiDiModeFlags(DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX));
    canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  }
  if (FHScrollBar) {
    int width = canvas->TextWidth(text);
    // FMaxWidth only grows, and only rows actually painted count. Example: text 150 wide with a
    // 16-pixel check gives a scroll width of 170.
    if (width > FMaxWidth) {
      FMaxWidth = width;
      SetScrollWidth(width + checkWidth + 4);
    }
  }
}
