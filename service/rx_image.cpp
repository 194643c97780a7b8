// The imagery's option and view lists, its image set and frames, painting and animation. The
// downloads are in rx_image_net.cpp.
#include "service/rx_image.h"

#include <exception>

#include "base/files.h"
#include "base/strings.h"
#include "service/wx_folders.h"

namespace service {

// Setting the value it already has does nothing, so OnChange fires only on a real change.
void TRxOption::SetChecked(bool Value) {
  if (Value == FChecked) return;
  FChecked = Value;
  if (OnChange) OnChange(this);
}

// Frame paths that differ only in case count as different entries for the IndexOf lookups on the
// frame list.
TCustomRxImage::TCustomRxImage(base::TComponent* AOwner) : base::TComponent(AOwner) { FFrames.SetCaseSensitive(true); }

// The timer's tick captures this, so it is stopped before the object goes.
TCustomRxImage::~TCustomRxImage() {
  if (FTimer) FTimer->Stop();
}

// Options and views come first; the host probe then sets FOnline, without which DownloadFile
// fetches nothing.
void TCustomRxImage::Initialize() {
  InitOptions();
  InitViews();
  CheckConnection();
}

// --- options and views ---

void TCustomRxImage::InitOptions() {
  FOptions.Clear();
  // The option list holds raw pointers into FOptionObjects, so both are emptied together.
  FOptionObjects.clear();
  FOptionIndex = -1;
}

void TCustomRxImage::InitViews() {
  FViews.Clear();
  // The base kind offers one placeholder view; no view is selected until SetViewIndex picks one.
  FViews.Add("No View Options");
  FViewIndex = -1;
}

std::string TCustomRxImage::GetOptionName(int Index) {
  // Selecting is a side effect. An out-of-range Index keeps the earlier selection, so with three
  // options GetOptionName(5) after GetOptionName(1) returns option 1's name, and "" only while
  // nothing was ever selected.
  SetOptionIndex(Index);
  if (FOptionIndex < 0 || FOptionIndex >= FOptions.Count()) return "";
  return FOptions[FOptionIndex];
}

std::string TCustomRxImage::GetViewName(int Index) {
  SetViewIndex(Index);
  if (FViewIndex < 0 || FViewIndex >= FViews.Count()) return "";
  return FViews[FViewIndex];
}

void TCustomRxImage::SetOptionIndex(int Value) {
  // Out-of-range values are ignored, so the index can never be set back to -1 here.
  if (Value >= 0 && Value < FOptions.Count()) FOptionIndex = Value;
}

void TCustomRxImage::SetViewIndex(int Value) {
  if (Value >= 0 && Value < FViews.Count()) FViewIndex = Value;
}

TRxOption* TCustomRxImage::SelectedOption() {
  if (FOptionIndex < 0 || FOptionIndex >= FOptions.Count()) return nullptr;
  return reinterpret_cast<TRxOption*>(FOptions.Objects(FOptionIndex));
}

// Returns the option's checked state and copies its value; an unknown name or an option with no
// object gives false and an empty Value.
bool TCustomRxImage::GetOption(const std::string& Name, std::string& Value) {
  Value.clear();
  int i = FOptions.IndexOf(Name);
  if (i < 0) return false;
  auto* option = reinterpret_cast<TRxOption*>(FOptions.Objects(i));
  if (!option) return false;
  Value = option->Value;
  return option->Checked();
}

void TCustomRxImage::AddOption(const std::string& Name, bool Checked, const std::string& Value) {
  int i = FOptions.IndexOf(Name);
  // Only names already in the option list, put there by InitOptions, are acted on; any other name
  // is ignored.
  if (i < 0) return;
  // Selecting it here makes SelectedOption, which OptionChanged reads, return this option.
  FOptionIndex = i;
  auto* option = reinterpret_cast<TRxOption*>(FOptions.Objects(i));
  // The option object is made on first use, owned by FOptionObjects, and its address kept in the
  // list's object slot.
  if (!option) {
    FOptionObjects.push_back(std::make_unique<TRxOption>());
    option = FOptionObjects.back().get();
    FOptions.SetObjects(i, reinterpret_cast<intptr_t>(option));
  }
  // A new object starts unchecked, so adding an option as unchecked fires no event.
  if (option->Checked() != Checked) {
    option->SetChecked(Checked);
    OptionChanged(Checked);
  }
}

void TCustomRxImage::SetOptionChecked(const std::string& Name, bool Checked) { AddOption(Name, Checked, ""); }

void TCustomRxImage::OptionChanged(bool Checked) {
  TRxOption* option = SelectedOption();
  // A local copy is handed over because the event takes a non-const reference; a handler's edits
  // do not reach the option.
  std::string value = option ? option->Value : std::string();
  if (OnOptionChange) OnOptionChange(this, Checked, value);
}

void TCustomRxImage::OptionValueChanged(const std::string& Value) {
  TRxOption* option = SelectedOption();
  // With no option selected the checked flag passed is false.
  if (OnOptionValue) OnOptionValue(this, option && option->Checked(), Value);
}

// --- the image set ---

void TCustomRxImage::SetImageID(const std::string& ID) {
  // The same ID is ignored unless a forced reload was asked for.
  if (ID == FImageID && !FForceReload) return;
  FImageID = ID;
  Reload();
}

void TCustomRxImage::CheckConnection() { CheckHost(ProbeURL); }

std::string TCustomRxImage::DataRoot() const {
  // An empty DataFolder falls back to the suite's data folder.
  return base::NativeSeparators(DataFolder.empty() ? service::DataFolder() : DataFolder);
}

std::string TCustomRxImage::DataPath(const std::string& Folder, const std::string& FileName) const {
  // Folder and file name are reduced to safe relative parts before joining.
  return DataRoot() + base::NativeSeparators(SafeRelativeFolder(Folder)) + SafeBaseName(FileName);
}

void TCustomRxImage::GetImageInfo(const std::string& ID, std::string& Folder, std::string& FileName, int& Count,
                                  std::string& URL) {
  if (OnImageInfo) OnImageInfo(this, ID, Folder, FileName, Count);
  // A URL is given only when the handler reported at least one frame; with no OnImageInfo handler
  // Count stays 0, the URL is empty and FetchImage returns false.
  URL = Count >= 1 ? BaseURL + ImagePath : "";
}

bool TCustomRxImage::FetchImage(const std::string& ID) {
  // Every download of this fetch shares one deadline of LoadDeadlineMs in total.
  const base::THttpDeadlineScope deadline(FLoadDeadline, LoadDeadlineMs);
  std::string folder, file, url;
  int count = 0;
  GetImageInfo(ID, folder, file, count, url);
  if (url.empty()) return false;
  std::string path = DataPath(folder, file);
  bool exists = !SafeBaseName(file).empty() && base::FileExists(path);
  // A file already on disk and in the list needs nothing; FCurrentFrameFile is left as it was.
  if (exists && !FForceReload && FFrames.IndexOf(path) >= 0) return true;
  if (exists && !FForceReload) {
    FFrames.Add(path);
    FCurrentFrameFile = path;
    if (FFrameIndex < 0) FFrameIndex = 0;
    return true;
  }
  // Cleared first, so a failed download leaves no current frame file.
  FCurrentFrameFile.clear();
  bool ok = DownloadFile(url, folder, file, "", "");
  if (ok) {
    if (FFrames.IndexOf(path) < 0) FFrames.Add(path);
    FCurrentFrameFile = path;
  }
  // A forced reload is used up by one download attempt.
  FForceReload = false;
  // A picture fetched before any set was loaded is the one to show.
  if (FFrameIndex < 0 && FFrames.Count() > 0) FFrameIndex = 0;
  return ok;
}

base::TStringList& TCustomRxImage::LoadFrames(const std::string& ID) {
  const base::THttpDeadlineScope deadline(FLoadDeadline, LoadDeadlineMs);
  std::string folder, file, url;
  int count = 0;
  GetImageInfo(ID, folder, file, count, url);
  // A set with no file, or whose URL lacks "http" in any letter case, is treated as having nothing
  // to fetch.
  if (file.empty() || url.empty() || base::LowerCase(url).find("http") == std::string::npos) {
    // A set with no address to fetch from has no frames: those of the set before are not its own.
    if (ID != FFramesID) {
      FFrames.Clear();
      FFrameIndex = 0;
      FFramesID = ID;
    }
    return FFrames;
  }
  FFramesID = ID;
  // Per-frame progress needs ShowProgress, a progress dialog and more than one frame; ShowProgress
  // is then turned off so DownloadFile starts no per-file progress inside the loop, and it is
  // restored after it.
  bool frameProgress = ShowProgress && HasProgressDialog && HasProgressDialog() && count > 1;
  if (frameProgress) ShowProgress = false;
  FFrames.Clear();
  FFrameIndex = 0;
  if (frameProgress && OnProgressBegin) OnProgressBegin(this, base::TWorkMode::wmRead, count);
  const int total = count;
  for (int k = 0; k < total; ++k) {
    std::string path = DataPath(folder, file);
    // A frame already on disk is used without downloading it again.
    bool have = !SafeBaseName(file).empty() && (base::FileExists(path) || DownloadFile(url, folder, file, "", ""));
    if (have) {
      FFrames.Add(path);
      // Positions are reported only for frames obtained: with five frames where the second fails,
      // the positions are 1, 3, 4, 5.
      if (OnProgress) OnProgress(this, base::TWorkMode::wmRead, k + 1);
    }
    // A failed frame is skipped; the next one keeps its own name.
    int next = k + 1;
    // Cleared so a handler that names no frame leaves the name empty and that frame is skipped;
    // the question after the last frame has its answer unused.
    file.clear();
    GetImageInfo(ID, folder, file, next, url);
    Pump();
  }
  if (frameProgress && OnProgressEnd) OnProgressEnd(this, base::TWorkMode::wmRead);
  if (frameProgress) ShowProgress = true;
  return FFrames;
}

void TCustomRxImage::Reload() {
  LoadFrames(FImageID);
  // An empty set paints nothing and leaves the picture as it was.
  if (FFrames.Count() == 0) return;
  PaintFrame();
  // With an overlay on, the painted overlay is copied into the owner's picture.
  if (FOverlayPicture && FDisplayPicture) *FDisplayPicture = *FOverlayPicture;
}

base::PixelBuffer* TCustomRxImage::GetPicture() {
  // Asking for the picture ends a release, so painting can decode again.
  FPicturesReleased = false;
  base::PixelBuffer* picture = GetCurrentPicture();
  // Only a missing or empty picture triggers a fetch and paint.
  if (!picture || picture->Empty()) {
    FetchImage(FImageID);
    if (FFrames.Count() > 0) PaintFrame();
  }
  return GetCurrentPicture();
}

void TCustomRxImage::ShowImage(const std::string& ID) {
  FetchImage(ID);
  // ShowImage does not change FImageID.
  if (FFrames.Count() > 0) PaintFrame();
}

void TCustomRxImage::Refresh() {
  FPicturesReleased = false;
  ShowImage(FImageID);
  if (FOverlayPicture && FDisplayPicture) *FDisplayPicture = *FOverlayPicture;
}

base::PixelBuffer* TCustomRxImage::ShowFrame(int Index) {
  // An animated GIF counts its own frames, anything else the files; an Index past the end wraps,
  // so with four files ShowFrame(4) shows frame 0.
  int count = FShowsGif && FFramePicture.FrameCount() >= 2 ? FFramePicture.FrameCount() : FFrames.Count();
  if (Index < 0) return GetCurrentPicture();
  if (Index >= count) Index = 0;
  if (Index != FFrameIndex) {
    FFrameIndex = Index;
    if (FShowsGif) {
      try {
        FFramePicture.SetCurrentFrame(Index);
      } catch (const std::exception&) {
      }
    }
    PaintFrame();
  }
  return GetCurrentPicture();
}

void TCustomRxImage::ReleasePictures() {
  // An animated GIF keeps the frame it stopped on (its frame index is one of the GIF's frames).
  if (FAnimating || (FShowsGif && FFramePicture.FrameCount() >= 2)) return;
  FFramePicture.Clear();
  FLoadedFile.clear();
  FShowsGif = false;
  if (FOverlayPicture) *FOverlayPicture = {};
  if (FDisplayPicture) *FDisplayPicture = {};
  // PaintFrame decodes nothing until GetPicture, Refresh or SetAnimating(true) clears this.
  FPicturesReleased = true;
}

// --- painting ---

void TCustomRxImage::PaintFrame() {
  if (FPicturesReleased) return;
  DrawFrame(ReadFrame());
}

TCustomRxImage::TFrameRead TCustomRxImage::ReadFrame() {
  try {
    // An animated GIF shown from frame 0 steps through its own frames (the frame index is then
    // the GIF's frame).
    bool animatedGif = FShowsGif && FFramePicture.FrameCount() >= 2;
    // An animated GIF's frames all come from file 0.
    int fileIndex = animatedGif ? 0 : FFrameIndex;
    if (fileIndex >= 0 && fileIndex < FFrames.Count() &&
        (FFrames[fileIndex] != FLoadedFile || FForceReload || FFramePicture.Empty())) {
      FCurrentFrameFile = FFrames[fileIndex];
      // Cleared before loading, so a load that throws leaves no stale match and the next paint
      // tries again.
      FLoadedFile.clear();
      FFramePicture.LoadFromFile(FCurrentFrameFile, FramePixelBudget());
      FLoadedFile = FCurrentFrameFile;
      FShowsGif = fileIndex == 0 && FFramePicture.Kind() == TRxGraphicKind::Gif;
      // A GIF read again keeps the frame the animation had reached.
      if (FShowsGif && FFrameIndex > 0 && FFramePicture.FrameCount() >= 2) FFramePicture.SetCurrentFrame(FFrameIndex);
    }
    FFrameInterval = kFrameInterval;
    // Half the GIF's delay: 200 gives 100; a delay of 0 or 1 gives 0, and RestartTimer then uses
    // 160.
    if (FShowsGif && FFramePicture.FrameCount() >= 2) FFrameInterval = FFramePicture.FrameDelayMs() / 2;
    return FFramePicture.Empty() ? TFrameRead::None : TFrameRead::Ready;
  } catch (const base::ImageTooLarge& e) {
    Refused(e.what());
  } catch (const std::exception&) {
    // A frame that cannot be read leaves the previous picture.
  }
  return TFrameRead::Failed;
}

void TCustomRxImage::DrawFrame(TFrameRead Read) {
  base::PixelBuffer* picture = GetCurrentPicture();
  // None leaves even the timer alone; Failed skips drawing but still reaches RestartTimer.
  if (Read == TFrameRead::None || (Read == TFrameRead::Ready && !picture)) return;
  if (Read == TFrameRead::Ready) {
    try {
      ResizeKeeping(*picture, FFramePicture.Width(), FFramePicture.Height());
      ApplyTransparency(*picture, FFramePicture, FAlpha, FKeyAlpha);
    } catch (const std::exception&) {
      // The picture stays as it was when the memory for the frame's size cannot be had.
    }
  }
  RestartTimer();
}

void TCustomRxImage::Refused(const std::string& Reason) {
  FLastRefusal = Reason;
  if (OnRefused) OnRefused(this, Reason);
}

void TCustomRxImage::CreateOverlay() { FOverlayPicture = std::make_unique<base::PixelBuffer>(); }

void TCustomRxImage::SetOverlay(bool Value) {
  // Turning the overlay off makes GetCurrentPicture fall back to the display picture.
  if (Value)
    CreateOverlay();
  else
    FOverlayPicture.reset();
}

base::PixelBuffer* TCustomRxImage::GetCurrentPicture() const {
  return FOverlayPicture ? FOverlayPicture.get() : FDisplayPicture;
}

void TCustomRxImage::SetDisplayPicture(base::PixelBuffer* Picture) {
  FDisplayPicture = Picture;
  // A null picture only detaches; a real one is refreshed at once.
  if (Picture) Refresh();
}

bool TCustomRxImage::MainWindowShown() const { return IsMainWindowShown && IsMainWindowShown(); }

void TCustomRxImage::SetAlpha(int Value) {
  // Clamped to 0..255, so 300 becomes 255; while animating the next painted frame takes the new
  // alpha instead of a reload.
  if (Value < 0) Value = 0;
  if (Value > 255) Value = 255;
  if (Value == FAlpha) return;
  FAlpha = Value;
  if (!FAnimating) Reload();
}

// --- animation ---

void TCustomRxImage::SetAnimating(bool Value) {
  if (Value == FAnimating) return;
  FAnimating = Value;
  if (Value) {
    FPicturesReleased = false;
    // The timer is made once; without a factory it is null and RestartTimer does nothing.
    if (!FTimer) FTimer = NewRxTimer();
    // Reset so RestartTimer does not skip starting because the interval matches the earlier one.
    FTimerInterval = 0;
    RestartTimer();
    return;
  }
  if (FTimer) FTimer->Stop();
  // Stopping lands an animated GIF on its last frame and a file list on frame 0.
  if (FShowsGif && FFramePicture.FrameCount() >= 2)
    FFrameIndex = FFramePicture.FrameCount() - 1;
  else
    FFrameIndex = 0;
  if (FShowsGif) {
    try {
      FFramePicture.SetCurrentFrame(FFrameIndex);
    } catch (const std::exception&) {
    }
  }
  PaintFrame();
}

void TCustomRxImage::RestartTimer() {
  if (!FAnimating || !FTimer) return;
  int interval = FFrameInterval > 0 ? FFrameInterval : kFrameInterval;
  // An unchanged interval leaves the running timer as it is.
  if (interval == FTimerInterval) return;
  FTimerInterval = interval;
  FTimer->Start(interval, [this] { AnimateTick(); });
}

void TCustomRxImage::AnimateTick() {
  if (!FAnimating) return;
  // The step itself is left to the OnAnimate handler; a tick after stopping does nothing.
  if (OnAnimate) OnAnimate(this);
}

void TCustomRxImage::Pump() {
  if (ProcessMessages) ProcessMessages();
}

}  // namespace service
