#pragma once
// The provider-neutral imagery: option layers and views, the frames of the current image set
// (named by the owner through OnImageInfo, downloaded into the data folder when missing), the
// current frame painted into the display picture with an opacity, animation steps and download
// progress. The NWS and AccuWeather imagery derive from it.
//
// Pictures are pixel buffers: the owner hands over a display picture and shows it after a change.
// Animation runs on a main-thread timer (rx_timer.h), never in a loop that waits.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/component.h"
#include "base/http_transport.h"
#include "base/string_list.h"
#include "service/rx_graphic.h"
#include "service/rx_timer.h"

namespace service {

class TCustomRxImage;

class TRxOption : public base::TObject {
public:
  bool Checked() const { return FChecked; }
  // A different value fires OnChange.
  void SetChecked(bool Value);
  std::string Value;
  std::function<void(TRxOption*)> OnChange;

private:
  bool FChecked = false;
};

class TCustomRxImage : public base::TComponent {
public:
  using TOptionChangeEvent = std::function<void(TCustomRxImage* Sender, bool Checked, std::string& Value)>;
  using TOptionValueEvent = std::function<void(TCustomRxImage* Sender, bool Checked, const std::string& Value)>;
  // Count 0 asks for the set (Folder, first FileName, number of frames); Count k >= 1 for the
  // name of frame k.
  using TImageInfoEvent = std::function<void(TCustomRxImage* Sender, const std::string& ID, std::string& Folder,
                                             std::string& FileName, int& Count)>;
  using TImageEvent = std::function<void(TCustomRxImage* Sender)>;
  using TProgressBeginEvent = std::function<void(TCustomRxImage* Sender, base::TWorkMode Mode, int64_t Max)>;
  using TProgressEvent = std::function<void(TCustomRxImage* Sender, base::TWorkMode Mode, int64_t Position)>;
  using TProgressEndEvent = std::function<void(TCustomRxImage* Sender, base::TWorkMode Mode)>;
  using TRefusedEvent = std::function<void(TCustomRxImage* Sender, const std::string& Reason)>;

  static constexpr int kFrameInterval = 160;
  static constexpr int64_t kProgressThreshold = 0x9000;

  // Builds an imagery object of kind T and runs its initialisation (options, views, host probe),
  // which goes through the kind's own overrides.
  template <class T, class... Args>
  static std::unique_ptr<T> Make(Args&&... args) {
    auto image = std::make_unique<T>(std::forward<Args>(args)...);
    image->Initialize();
    return image;
  }

  explicit TCustomRxImage(base::TComponent* AOwner);
  ~TCustomRxImage() override;

  // --- options and views ---
  std::string GetOptionName(int Index);
  base::TStringList& GetOptions() { return FOptions; }
  std::string GetViewName(int Index);
  base::TStringList& GetViews() { return FViews; }
  bool GetOption(const std::string& Name, std::string& Value);
  void AddOption(const std::string& Name, bool Checked, const std::string& Value);
  virtual void SetOptionChecked(const std::string& Name, bool Checked);
  int OptionIndex() const { return FOptionIndex; }
  void SetOptionIndex(int Value);
  int ViewIndex() const { return FViewIndex; }
  void SetViewIndex(int Value);

  // --- the image set ---
  const std::string& ImageID() const { return FImageID; }
  virtual void SetImageID(const std::string& ID);
  virtual std::string GetWebPageURL() { return ""; }
  virtual void CheckConnection();
  bool Online() const { return FOnline; }
  bool FetchImage(const std::string& ID);
  base::PixelBuffer* GetPicture();
  base::PixelBuffer* ShowFrame(int Index);
  void ShowImage(const std::string& ID);
  void Refresh();
  void Reload();
  base::TStringList& LoadFrames(const std::string& ID);
  const base::TStringList& Frames() const { return FFrames; }
  int FrameIndex() const { return FFrameIndex; }
  int FrameInterval() const { return FFrameInterval; }
  const std::string& CurrentFrameFile() const { return FCurrentFrameFile; }
  const TRxGraphic& FramePicture() const { return FFramePicture; }
  void SetForceReload(bool Value) { FForceReload = Value; }
  // Gives up the decoded pictures (the frame, the display picture, a provider's map layers) while
  // nothing shows them, and decodes none until the next Refresh, GetPicture or animation, which
  // make them again from the files on disk (downloads go on meanwhile). Does nothing while the
  // animation runs.
  virtual void ReleasePictures();
  bool PicturesReleased() const { return FPicturesReleased; }

  // --- pictures ---
  // The owner's picture (not owned); setting one refreshes it.
  void SetDisplayPicture(base::PixelBuffer* Picture);
  base::PixelBuffer* DisplayPicture() const { return FDisplayPicture; }
  bool Overlay() const { return FOverlayPicture != nullptr; }
  void SetOverlay(bool Value);
  // The overlay picture while the overlay is on, else the display picture.
  base::PixelBuffer* GetCurrentPicture() const;
  int Alpha() const { return FAlpha; }
  void SetAlpha(int Value);
  int KeyAlpha() const { return FKeyAlpha; }

  // --- animation ---
  bool Animating() const { return FAnimating; }
  void SetAnimating(bool Value);
  // One step of the animation (what the timer runs): fires OnAnimate.
  void AnimateTick();

  // --- downloads ---
  // Body, when given, receives the bytes written to the file (empty when the download failed), so
  // that a caller that reads the file next need not read it back.
  bool DownloadFile(const std::string& BaseURL, const std::string& Folder, const std::string& FileName,
                    const std::string& UserAgent, const std::string& UserName, std::string* Body = nullptr);
  int64_t GetFileSize(const std::string& URL);
  bool CheckHost(const std::string& URL);
  void SetTransport(std::shared_ptr<base::IHttpTransport> Transport) { FTransport = std::move(Transport); }

  std::string BaseURL;
  std::string ImagePath;
  // The folder files go below (ends with a separator); the suite's data folder unless set.
  std::string DataFolder;
  // The always-reachable public host CheckConnection probes.
  std::string ProbeURL = "https://www.iana.org/";
  bool ShowProgress = true;
  bool ShowErrors = false;
  // What one load of a set may wait for its downloads together (its map layers, its frame list and
  // its frames): a host that stalls holds the load once for this long, not once per file.
  int32_t LoadDeadlineMs = base::kDefaultDeadlineMs;

  TOptionChangeEvent OnOptionChange;
  TOptionValueEvent OnOptionValue;
  TImageInfoEvent OnImageInfo;
  TImageEvent OnAnimate;
  TProgressBeginEvent OnProgressBegin;
  TProgressEvent OnProgress;
  TProgressEndEvent OnProgressEnd;
  // A picture refused for what it would cost (the program writes the reason to its debug trace);
  // the picture shown before stays.
  TRefusedEvent OnRefused;
  const std::string& LastRefusal() const { return FLastRefusal; }
  // Lets the program handle pending messages (set by the program; nothing in tests).
  std::function<void()> ProcessMessages;
  // Whether the program's main window exists and is shown (set by the program).
  std::function<bool()> IsMainWindowShown;
  // Whether a progress dialog exists to show frame-count progress (set by the program).
  std::function<bool()> HasProgressDialog;

protected:
  void Initialize();
  virtual void InitOptions();
  virtual void InitViews();
  virtual void OptionChanged(bool Checked);
  void OptionValueChanged(const std::string& Value);
  virtual void PaintFrame();
  // The two halves of PaintFrame. ReadFrame reads the current frame's file when the frame picture
  // does not hold it yet, and says whether there is a frame to draw (None: no frame; Failed: the
  // file was refused or unreadable, and nothing is drawn). DrawFrame draws a Ready frame into the
  // current picture, which takes the frame's size, and keeps the animation timer to the frame's
  // delay. A kind that composes under the frame reads it first, so that it composes only what the
  // frame's size leaves of the picture.
  enum class TFrameRead { None, Failed, Ready };
  TFrameRead ReadFrame();
  void DrawFrame(TFrameRead Read);
  // The pixels the current frame may have (a composition gives it what its layers left).
  virtual int64_t FramePixelBudget() const { return kRxMaxPicturePixels; }
  void Refused(const std::string& Reason);
  void CreateOverlay();
  void GetImageInfo(const std::string& ID, std::string& Folder, std::string& FileName, int& Count, std::string& URL);
  std::string DataPath(const std::string& Folder, const std::string& FileName) const;
  std::string DataRoot() const;
  void Pump();
  bool MainWindowShown() const;
  TRxOption* SelectedOption();

  base::TStringList FOptions;
  base::TStringList FViews;
  base::TStringList FFrames;
  std::string FFramesID;  // the image set the frames were loaded for
  std::vector<std::unique_ptr<TRxOption>> FOptionObjects;
  TRxGraphic FFramePicture;
  std::unique_ptr<base::PixelBuffer> FOverlayPicture;
  base::PixelBuffer* FDisplayPicture = nullptr;
  std::string FImageID;
  std::string FCurrentFrameFile;
  std::string FLoadedFile;  // the file in the frame picture
  bool FOnline = false;
  bool FForceReload = false;
  bool FAnimating = false;
  bool FShowsGif = false;
  int FFrameInterval = kFrameInterval;
  int FViewIndex = -1;
  int FOptionIndex = -1;
  int FFrameIndex = -1;
  int FAlpha = 255;
  int FKeyAlpha = 0;
  int64_t FExpectedSize = 0;
  std::string FLastRefusal;
  bool FPicturesReleased = false;
  // The end of the load running (LoadDeadlineMs from its start), for every download of it.
  base::THttpDeadline FLoadDeadline;

private:
  std::shared_ptr<base::IHttpTransport> Transport();
  void ShowError(const std::string& URL, const std::string& Message, const std::string& Caption);
  void RestartTimer();

  std::shared_ptr<base::IHttpTransport> FTransport;
  std::unique_ptr<IRxTimer> FTimer;
  int FTimerInterval = 0;
};

}  // namespace service
