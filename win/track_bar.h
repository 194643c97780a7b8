#pragma once
// The track bar (a superclass of the system's): a thumb moved between Min and Max, with an
// optional selection range drawn along the channel. OnChange follows every move of the thumb,
// by the user or by SetPosition.
#include "win/win_control.h"

enum class TTrackBarOrientation { trHorizontal, trVertical };

class TTrackBar : public TWinControl {
public:
  explicit TTrackBar(TComponent* AOwner);
  ~TTrackBar() override;

  int Min() const { return FMin; }
  void SetMin(int Value);
  int Max() const { return FMax; }
  void SetMax(int Value);
  int Position() const { return FPosition; }
  void SetPosition(int Value);
  int SelStart() const { return FSelStart; }
  void SetSelStart(int Value);
  int SelEnd() const { return FSelEnd; }
  void SetSelEnd(int Value);
  int LineSize() const { return FLineSize; }
  void SetLineSize(int Value);
  int PageSize() const { return FPageSize; }
  void SetPageSize(int Value);
  int ThumbLength() const { return FThumbLength; }
  void SetThumbLength(int Value);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation Value);

  base::TNotifyEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  virtual void Changed();

private:
  void ApplyRange();
  void ApplySelection();

  int FMin = 0;
  int FMax = 10;
  int FPosition = 0;
  int FSelStart = 0;
  int FSelEnd = 0;
  int FLineSize = 1;
  int FPageSize = 2;
  int FThumbLength = 20;
  TTrackBarOrientation FOrientation = TTrackBarOrientation::trHorizontal;
};
