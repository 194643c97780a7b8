#pragma once
// The imagery page of the main window: the provider's radar or satellite imagery in a zoomable
// picture, the image set and area filter chosen from the data module's tables, an animation switch,
// a zoom bar, a refresh button, the image options form and the legends. The page holds the
// imagery component and the picture it paints into; it reaches the window only through its host.
//
// Lifetime rule: the imagery component pumps messages while it downloads and animates, so a
// provider switch or a close can arrive from inside one of its calls. The page holds it in a
// shared pointer and every call keeps its own reference for its duration: a switch only drops the
// page's reference, and the component goes when the last call returns.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/graphics/pixel_buffer.h"
#include "base/graphics/types.h"

namespace base {
class TMemIniFile;
class TStringList;
}  // namespace base
namespace service {
class TCustomWxService;
class TCustomRxImage;
}  // namespace service
class TForm;
class TnZImage;
class TgCheckLabel;
class TTrackBar;
class TnButton;
class TImgOptionForm;
class TnControl;
class TgLabel;
class TImage;
class TDBLookupComboBox;

namespace app {

// What the imagery page needs of the window that hosts it.
class TImageryHost {
public:
  virtual ~TImageryHost() = default;
  // The provider whose imagery the page shows (null: none). The imagery component reads it as it
  // loads: a call begins and ends around each load, and the provider is not freed meanwhile.
  virtual service::TCustomWxService* ImageryProvider() const = 0;
  virtual void BeginServiceCall() = 0;
  virtual void EndServiceCall() = 0;
  virtual base::TMemIniFile* ImagerySettings() const = 0;
  virtual const base::TStringList& ImageryTexts() const = 0;
  // The window is closing: nothing more is shown after a call that pumped messages.
  virtual bool ImageryClosing() const = 0;
  // The window is shown (not hidden in the tray).
  virtual bool WindowShown() const = 0;
  // The program's hooks on a new imagery component (background picture, progress dialog and
  // events); the page's own follow.
  virtual void HookImagery(service::TCustomRxImage& Imagery) = 0;
  // The status line's word on the imagery (its time, or that a set's pictures did not come),
  // said only while the imagery page is shown.
  virtual void ShowImageryStatus(const std::string& Text) = 0;
  // The imagery's host answers (false: its page cannot be chosen).
  virtual void SetImageryReachable(bool Reachable) = 0;
};

class TImageryPage {
public:
  // Makes the page's controls on Page, owned by Owner (the language files translate them by name
  // through it), in their tab order.
  TImageryPage(TForm& Owner, TnControl* Page, std::unique_ptr<TImageryHost> Host);
  ~TImageryPage();
  TImageryPage(const TImageryPage&) = delete;
  TImageryPage& operator=(const TImageryPage&) = delete;

  // A new imagery component for the host's provider (none without one).
  void SetupImagery();
  // The image set of Key (with its area filter), stored as the provider's radar choice.
  void SelectImagery(int Key);
  void RefreshImagery();
  // Says on the status line again what it last said of the imagery (the time its pictures came,
  // or the set none of whose pictures came), in the words of the language now in force; nothing
  // before it said anything.
  void ShowHeldStatus();
  // Words the image options form in a newly loaded language list, also while it is open.
  void ApplyTexts(const base::TStringList& Texts);
  void StopImageryAnimation();
  // Frees the imagery's decoded pictures while its page is hidden.
  void ReleaseImageryPictures();
  void FreeImagery();
  // The radar runs (the animation switch is ticked).
  bool Animating() const;
  // Runs the radar again as the switch would, when it can be ticked.
  void ResumeAnimation();
  void iBtnImgOptionsMouseUp();
  // The image-set table on the imagery's current image (the end of the window's construction).
  void PositionImageSet();
  // Also run after the setup dialog changed the location.
  void dbFiltersCloseUp();
  // The strip fades from the window's colour into the page's.
  void ApplyColors(TColor FormColor, TColor PageColor);
  // The page the imagery's provider gives for it ("" without imagery).
  std::string WebPageURL() const;
  service::TCustomRxImage* ImageryComponent() const { return FImagery.get(); }
  TImgOptionForm* ImgOptionForm() const { return FImgOptionForm; }

  // Components, by the names the language files use.
  TnZImage* FWxImage = nullptr;
  TnControl* ImageryControl = nullptr;
  TgCheckLabel* Animate = nullptr;
  TgLabel* ZoomLevelLabel = nullptr;
  TTrackBar* ZoomBar = nullptr;
  TnButton* iBtnImgOptions = nullptr;
  TnButton* iBtnImgRefresh = nullptr;
  TnControl* ImageFade = nullptr;
  TDBLookupComboBox* dblImages = nullptr;
  TDBLookupComboBox* dbFilters = nullptr;
  TImage* ImageLegend = nullptr;
  TImage* ImageryAd = nullptr;

private:
  void CreateControls(TnControl* Page);
  void ShowImageryPicture();
  // One animation step: the provider's own Step, then the picture shown.
  void ImageryAnimateStep(service::TCustomRxImage* Sender, const std::function<void(service::TCustomRxImage*)>& Step);
  void AnimateCheck();
  void ZoomBarChange();
  void FWxImageZoomChange();
  void FWxImageMouseWheelDown(bool& Handled);
  void FWxImageMouseWheelUp(bool& Handled);
  void dblImagesDropDown();
  void dblImagesCloseUp();
  // What arrived while an image set was loading, to run once it has loaded.
  enum class TWaiting { None, Refresh, Select, Images, Filters, Layers, Animate };
  // Runs one load of the imagery (a set chosen, a refresh, a layer or the opacity changed in the
  // options form, the animation switched, a step of the radar: None). The loads download and pump
  // messages: one that arrives meanwhile would move the image table's row or refill the frame list
  // under the running one, so it waits and runs when that one ends; of several, the latest choice
  // of a set runs (a refresh only when no choice came), and the options form's changes and the
  // animation switch run after it. A step that arrives meanwhile is dropped (the next one runs).
  void RunLoad(TWaiting Kind, const std::function<void()>& Load);
  void SelectImageSet(int Key);
  void LoadRefresh();
  void LoadListChoice();
  void LoadFilterChoice();
  // The options form's changes to the imagery, then its picture shown.
  void LoadLayers();
  // The imagery's animation as the switch stands.
  void LoadAnimateSwitch();
  // After the imagery was set to a chosen set or refreshed (SetText as the list names the set):
  // its picture and time, or the status line's word that none of its pictures came.
  void ShowChosenImageSet(const std::shared_ptr<service::TCustomRxImage>& Imagery, const std::string& SetText);

  TForm& FOwner;
  std::unique_ptr<TImageryHost> FHost;
  // The picture the imagery paints into; declared before the component so it outlives it.
  base::PixelBuffer FImageryDisplay;
  std::shared_ptr<service::TCustomRxImage> FImagery;
  std::vector<TgLabel*> FLegends;
  std::string FImagesText;  // dblImages' text when its list dropped down
  bool FLoading = false;
  TWaiting FWaiting = TWaiting::None;
  int FWaitingKey = 0;  // the set SelectImagery asked for while a load ran
  bool FLayersWaiting = false;
  bool FAnimateWaiting = false;
  TImgOptionForm* FImgOptionForm = nullptr;
  // What the status line last said of the imagery: the set (as the list names it) none of whose
  // pictures came, or, without one, the time its pictures came.
  bool FStatusHeld = false;
  std::string FFailedSet;
  double FFetchedAt = 0;  // a base::TDateTime
};

}  // namespace app
