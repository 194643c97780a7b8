#pragma once
// The page control: a superclass of the system tab control holding one page (a plain container
// window) per tab; only the active page is shown, filling the tab control's display area.
#include <vector>

#include "win/win_control.h"

class TPageControl;

class TTabSheet : public TWinControl {
public:
  explicit TTabSheet(TComponent* AOwner);
  ~TTabSheet() override;

  TPageControl* PageControl() const { return FPageControl; }
  // Puts the page on a page control (as its last tab) or takes it off (null).
  void SetPageControl(TPageControl* Value);
  int PageIndex() const;

  void WndProc(TMessage& Message) override;

private:
  friend class TPageControl;
  TPageControl* FPageControl = nullptr;
};

class TPageControl : public TWinControl {
public:
  explicit TPageControl(TComponent* AOwner);
  ~TPageControl() override;

  int PageCount() const { return static_cast<int>(FPages.size()); }
  TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
  TTabSheet* ActivePage() const;
  int ActivePageIndex() const { return FActivePageIndex; }
  // Shows the page; an index out of range shows none. Raises no event.
  void SetActivePageIndex(int Value);
  void SetActivePage(TTabSheet* Page);

  // The user chose another tab.
  TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void BoundsChanged(const TRect& OldBounds) override;
  virtual void Change();

private:
  friend class TTabSheet;
  void InsertPage(TTabSheet* Page);
  void RemovePage(TTabSheet* Page);
  void UpdateTabs();
  void LayoutPages();
  void ShowActivePage();

  std::vector<TTabSheet*> FPages;
  int FActivePageIndex = -1;
};
