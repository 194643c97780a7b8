/*
 * Builds one forecast day tile as a rounded, centred label with child images and labels, at a
 * fixed size of 114 by 156, and keeps its colours and captions in step with the period it shows.
 * The constructor places the children with the background first, then LayoutTile sizes and styles
 * them. SetDateTime works out the period label and the night state through PeriodLabel and then
 * calls SetNight, which recolours the tile and rebuilds the day-of-month caption. High, Low and
 * Info have no fields of their own and read and write the child labels' captions; when Texts is
 * null, an empty list is used for every lookup.
 */
#include "app/current/day_control_win.h"

#include "app/current/forecast_balloon_win.h"
#include "app/current/forecast_tiles.h"
#include "app/common/place_control.h"
#include "controls/g_label.h"
#include "win/graphics/font.h"
#include "win/image.h"

namespace {

constexpr TColor kNightColor = 0x494949;
constexpr TColor kNightText = 0xF0F0F0;

// Each label starts at 0,0 with a size of 10 by 10 until LayoutTile places it; its hint is off and
// not taken from the tile.
TgLabel* TileLabel(TDayControl* Tile, const char* Name, const std::string& Caption, bool Shadow) {
  auto* l = Place<TgLabel>(Tile, Tile, Name, 0, 0, 10, 10);
  l->SetAutoSize(false);
  l->SetGradient(false);
  l->SetTransparent(true);
  l->SetCaption(Caption);
  l->SetDropShadow(Shadow);
  l->SetShowHint(false);
  l->SetParentShowHint(false);
  return l;
}

// Built on first use and returned by reference, so lookups get a valid list when a tile's Texts is
// null.
const base::TStringList& NoTexts() {
  static const base::TStringList none;
  return none;
}

}  // namespace

// A single look object, created on the first call and shared by every tile and every balloon.
TForecastBalloonLook& ForecastBalloonLook() {
  static TForecastBalloonLook look;
  return look;
}

TDayControl::TDayControl(TComponent* AOwner) : TnLabel(AOwner) {
  // A non-windowed owner leaves the tile with no parent.
  if (auto* parent = dynamic_cast<TWinControl*>(AOwner)) SetParent(parent);
  SetDoubleBuffered(true);
  SetParentFont(false);
  Font()->SetName("Tahoma");
  Font()->SetSize(9);
  SetAlignment(TAlignment::taCenter);
  SetLayout(TTextLayout::tlBottom);
  SetRoundCorners(true);
  SetRadius(20);
  HintWindowClass = TForecastBalloon::WindowClass();
  HintTimeOut = 30000;
  HintMaxWidth = 232;
  // This is read once, at construction; BalloonShow applies the look's colour again each time the
  // balloon opens.
  HintColor = ForecastBalloonLook().Color;
  SetHint("Detail not available.");
  SetShowHint(true);
  SetParentShowHint(false);

  // The background first, so every other child draws over it.
  FBackground = Place<TImage>(this, this, "", 0, 0, 114, 156);
  FBackground->SetStretch(true);
  // The condition picture fills the top 72 pixels, above the summary at y 87.
  FImage = Place<TImage>(this, this, "FImage", 0, 2, 114, 72);
  FDateText = TileLabel(this, "FDateText", "", true);
  FOfWeek = TileLabel(this, "FOfWeek", "Today", false);
  FOfWeek->SetCaptionGlow(true);
  FOfWeek->SetShadowColor(clAqua);
  FInfo = TileLabel(this, "FInfo", "", false);
  FSummary = TileLabel(this, "FSummary", "Summary", true);
  FSummary->Font()->SetSize(8);
  FHigh = TileLabel(this, "FHigh", "High", true);
  FLow = TileLabel(this, "FLow", "Low", true);
  FDetail = TileLabel(this, "FDetail", "", true);
  FDetail->Font()->SetSize(10);
  // This must run after every child exists, because LayoutTile uses each child pointer without a
  // null check.
  LayoutTile();
}

TDayControl::~TDayControl() {
  if (FImage) FImage->Picture()->SetGraphic(nullptr);
}

void TDayControl::LayoutTile() {
  // Keeps the tile's position but always forces the size back to 114 by 156, so the offsets below
  // are fixed.
  SetBounds(Left(), Top(), 114, 156);
  SetShowHint(true);
  const int w = Width();
  FBackground->SetBounds(0, 0, w, Height());
  FImage->SetBounds(0, 2, w, 72);
  FImage->SetCenter(true);
  FImage->SetProportional(true);
  FImage->SetStretch(true);
  FImage->SetTransparent(false);
  FDateText->SetAlignment(TAlignment::taRightJustify);
  FDateText->Font()->SetColor(clWhite);
  FDateText->Font()->SetSize(14);
  FDateText->Font()->SetStyle(TFontStyles{TFontStyle::fsBold});
  FDateText->SetLayout(TTextLayout::tlCenter);
  // With a width of 114, the date spans x 58 to 106 in the top right corner.
  FDateText->SetBounds(w - 56, 4, 48, 24);
  FOfWeek->SetMargin(0);
  FOfWeek->SetAlignment(TAlignment::taCenter);
  FOfWeek->Font()->SetSize(11);
  FOfWeek->SetGradient(true);
  FOfWeek->SetTransparent(false);
  FOfWeek->SetRoundCorners(TRoundCorners{TRoundCorner::rcBottom});
  // A 20 pixel strip along the bottom edge, with FInfo the 16 pixels above it (y 120 to 136 for a
  // height of 156).
  FOfWeek->SetBounds(0, Height() - 20, w, 20);
  FInfo->SetAlignment(TAlignment::taCenter);
  FInfo->SetLayout(TTextLayout::tlCenter);
  FInfo->SetBounds(0, Height() - 36, w, 16);
  FSummary->SetAlignment(TAlignment::taCenter);
  FSummary->SetLayout(TTextLayout::tlCenter);
  FSummary->SetWordWrap(true);
  // Runs from y 87 to 119, ending just above FInfo at y 120.
  FSummary->SetBounds(7, 72 + 15, w - 16, 32);
  FHigh->SetBounds(8, 72, w - 16, 18);
  FHigh->Font()->SetSize(8);
  FLow->Font()->SetSize(8);
  // High and Low get the same rectangle, so they overlap wherever both are visible.
  FLow->SetBounds(8, 72, w - 16, 18);
  FDetail->SetCaption("");
  FDetail->SetVisible(false);
  // Resets any value set earlier through SetSummaryMax.
  FSummaryMax = 40;
}

void TDayControl::SetNight(bool Value) {
  FNight = Value;
  // An empty list is used when no language texts are set.
  const base::TStringList& texts = Texts ? *Texts : NoTexts();
  if (Value) {
    SetClientColor2(kNightColor);
    FOfWeek->SetColor(kNightColor);
    FOfWeek->SetShadowColor(clAqua);
    Font()->SetColor(kNightText);
    FSummary->Font()->SetColor(kNightText);
    FSummary->SetShadowColor(clBlack);
    FLow->SetShadowColor(clBlack);
    FInfo->SetShadowColor(clBlack);
    FTagColor = clBtnHighlight;
    FDateText->SetShadowColor(clGray);
  } else {
    SetClientColor2(clBtnFace);
    FOfWeek->SetColor(clBtnFace);
    FOfWeek->SetShadowColor(clNone);
    // By day the tile text takes FOfWeek's second gradient colour instead of a fixed colour.
    Font()->SetColor(FOfWeek->Color2());
    FSummary->Font()->SetColor(FOfWeek->Color2());
    FSummary->SetShadowColor(clGray);
    FHigh->SetShadowColor(clGray);
    FInfo->SetShadowColor(clGray);
    FTagColor = clHighlightText;
    FDateText->SetShadowColor(FOfWeek->Color2());
  }
  // High, Low and Info follow the tile font colour that was just chosen.
  for (TgLabel* l : {FHigh, FLow, FInfo}) l->Font()->SetColor(Font()->Color());
  // At night this gives kNightText; by day FTagColor has just been set to clHighlightText, which
  // maps to white.
  FOfWeek->Font()->SetColor(Value ? kNightText : FTagColor == clHighlightText ? clWhite : FTagColor);
  // Uses FOfWeek's current caption and the stored date, so SetDateTime must set the caption before
  // it calls SetNight.
  FDateText->SetCaption(app::DayOfMonthText(Value, Index, FOfWeek->Caption(), FDateTime, texts));
  Invalidate();
}

void TDayControl::SetDateTime(base::TDateTime Value) {
  FDateTime = Value;
  // The label is measured against the current clock, so the same date can give "Today" on one day
  // and "Overnight" on a later one.
  const app::TPeriodLabel label = app::PeriodLabel(Value, base::Now(), Texts ? *Texts : NoTexts());
  FOfWeek->SetCaption(label.Text);
  SetNight(label.Night);
}

void TDayControl::SetSummary(const std::string& Value) {
  FSummaryText = Value;
  // The full text is kept for Summary(); only the displayed caption is shortened.
  FSummary->SetCaption(app::ShortenSummary(Value));
}

void TDayControl::SetSummaryMax(int Value) {
  FSummaryMax = Value;
  // Re-runs SetSummary on the stored full text.
  SetSummary(FSummaryText);
}

std::string TDayControl::High() const { return FHigh->Caption(); }
void TDayControl::SetHigh(const std::string& Value) { FHigh->SetCaption(Value); }
std::string TDayControl::Low() const { return FLow->Caption(); }
void TDayControl::SetLow(const std::string& Value) { FLow->SetCaption(Value); }
std::string TDayControl::Info() const { return FInfo->Caption(); }
void TDayControl::SetInfo(const std::string& Value) { FInfo->SetCaption(Value); }
