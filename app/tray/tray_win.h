#pragma once
// Brisa's tray icon: its temperature picture, its menu, the weather notice on hovering over it,
// its clicks and the advisory animation. The controls are owned by the main window (the language
// files and the tests find them by name there); the tray talks to the window only through
// TTrayHost.
#include <functional>
#include <memory>
#include <string>

#include "app/tray/tray_logic.h"
#include "base/graphics/types.h"
#include "win/control.h"

namespace base {
class TMemIniFile;
class TStringList;
}  // namespace base
class TForm;
class TTrayIcon;
class TPopupMenu;
class TMenuItem;
class TPngImageList;
class TBitmap;

namespace app {

// What the tray asks of the window that hosts it.
class TTrayHost {
public:
  virtual ~TTrayHost() = default;
  virtual base::TMemIniFile* Settings() = 0;
  virtual const base::TStringList& Texts() = 0;
  virtual bool Closing() = 0;
  // The program is ending from the tray's menu.
  virtual void BeginExit() = 0;
  virtual bool HasService() = 0;
  // The shown temperature and scale captions, and the rest of what the weather notice reads.
  virtual std::string TemperatureCaption() = 0;
  virtual std::string ScaleCaption() = 0;
  virtual TNoticeFields NoticeFields() = 0;
  // The gadget runs (the menu's caption says so).
  virtual bool GadgetOn() = 0;
  // The notice beside the icon (the window's).
  virtual bool NoticeShowing() = 0;
  virtual void HideNotice() = 0;
  virtual void ShowNotice(int X, int Y, const std::string& Body, const std::string& Header, int Style,
                          int MaxWidth) = 0;
  // What the menu and a click on the icon ask for.
  virtual void RefreshAll() = 0;
  virtual void RefreshForecast() = 0;
  virtual void ToggleGadget() = 0;
  virtual void ShowSetup() = 0;
  virtual void ShowAbout() = 0;
};

class TTray {
public:
  TTray(TForm& Form, TTrayHost& Host);
  TTray(const TTray&) = delete;
  TTray& operator=(const TTray&) = delete;
  // Clears the events it set on the components the form still owns.
  ~TTray();

  // Makes the menu, the animation frames and the icon, owned by the form, in that order; the
  // menu's title draws the first of Glyphs.
  void Create(TPngImageList* Glyphs);
  // Shows or hides the icon as [Options] Tray says.
  void Activate();
  // Takes the icon out of the tray (the window is going).
  void Deactivate();
  // Shown in the window (true) or hidden in the tray.
  bool ApplicationShown() const;
  // Where the icon sits (false: unknown, so no notice beside it); tests set their own.
  std::function<bool(TPoint& Position)> TrayIconPosition;

  void UpdateTrayIcon();
  void DrawTemperatureIcon(TBitmap* Bitmap, TColor Colour);
  HICON MakeIcon(TBitmap* Bitmap, TColor MaskColour);
  // A move over the icon: the weather notice once enough moves came.
  void TrayIconMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void PopupMenuPopup(TObject* Sender);
  // The menu's captions in the window's language (its items are no controls of the form).
  void ShowMenuCaptions();
  // The advisory animation: a new advisory starts it, the end of its display stops it.
  void StartTrayAnimation();
  void StopTrayAnimation();
  void SetAdvisoryAnimationForTest(bool On) { On ? StartTrayAnimation() : StopTrayAnimation(); }
  const THoverCounter& HoverCounter() const { return FHoverCounter; }
  // The window's menu loop runs (the tray menu is open): no hover notice meanwhile.
  void SetMenuLoop(bool Value) { FMenuLoop = Value; }

  TTrayIcon* TrayIcon = nullptr;
  TPopupMenu* PopupMenu = nullptr;
  TMenuItem* mTitle = nullptr;
  TMenuItem* mMinMax = nullptr;
  TMenuItem* mRefresh = nullptr;
  TMenuItem* mWeatherView = nullptr;
  TMenuItem* mAbout = nullptr;
  TMenuItem* mSetup = nullptr;
  TMenuItem* mExit = nullptr;
  TPngImageList* TrayIcons = nullptr;    // the tray's animation frames (empty between animations)
  TPngImageList* TrayIcons32 = nullptr;  // the eight advisory frames

private:
  void TrayIconClick(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TrayIconMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void TrayIconAnimate(TObject* Sender, int ImageIndex);
  void MinMaxClick(TObject* Sender);
  void mExitClick(TObject* Sender);

  TForm& FForm;
  TTrayHost& FHost;
  TPngImageList* FGlyphs = nullptr;
  std::unique_ptr<TBitmap> FTrayBitmap;
  THoverCounter FHoverCounter;
  bool FMenuLoop = false;
  bool FTrayClicking = false;
  int FTrayAnimationPasses = 0;
};

}  // namespace app
