#pragma once
// The suite's list box: rows painted in two alternating colour pairs, each row optionally with an
// image in front (its number after the name=value separator, or from OnImageIndex) and showing
// only its name part.
#include <functional>
#include <string>

#include "win/graphics/graphic.h"
#include "win/image_list.h"
#include "win/list_box.h"

using TImageIndexEvent = std::function<void(base::TObject* Sender, int& Index)>;

// The name part of a row (the text before the separator when there is one, else all of it).
std::string RowCaption(const std::string& Text, char Separator);

class TnListBox : public TCustomListBox {
public:
  explicit TnListBox(TComponent* AOwner);
  ~TnListBox() override;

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
  bool Images() const { return FImages; }
  void SetImages(bool Value);
  TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(TCustomImageList* Value);
  const TImageIndexEvent& OnImageIndex() const { return FOnImageIndex; }
  void SetOnImageIndex(TImageIndexEvent Value);
  char Delimiter() const { return Items().Delimiter(); }
  void SetDelimiter(char Value) { Items().SetDelimiter(Value); }
  char NameValueSeperator() const { return Items().NameValueSeparator(); }
  void SetNameValueSeperator(char Value) { Items().SetNameValueSeparator(Value); }

  virtual int GetImageIndex(int Index);
  virtual void DrawImage(int Index, TRect& Rect, TOwnerDrawState State);
  virtual std::string GetValue(int Index);
  virtual void SetValue(int Index, const std::string& Value);

protected:
  void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State) override;

private:
  TColor FColor1 = clMoneyGreen;
  TColor FColor2 = clSkyBlue;
  TColor FTextColor1 = clBlack;
  TColor FTextColor2 = clBlack;
  bool FHScrollBar = false;
  bool FImages = false;
  TCustomImageList* FImageList = nullptr;
  TImageIndexEvent FOnImageIndex;
  int FMaxWidth = 0;
};
