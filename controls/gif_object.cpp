/*
 * Plays a GIF into an image control: it takes the control's GIF over, keeps the frames in this
 * object and rewrites the control's bitmap after each frame change. SetAnimate makes one timer.
 * Its handler is TimerTick while the animation runs and StopTick while a stop runs on, and
 * DisableTimer always puts TimerTick back. FrameDelay turns the shown frame's delay into the next
 * tick's interval, and PaintFrame copies the current frame into the control. FAlive is a shared
 * flag that handlers copy before firing events, so a player freed inside OnFrame or OnPaint is not
 * touched afterwards.
 */
#include "controls/gif_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "win/graphics/bitmap.h"
#include "win/image.h"
#include "win/timer.h"

TGifObject::TGifObject() = default;

TGifObject::~TGifObject() {
  *FAlive = false;
  if (FTimer) FTimer->SetEnabled(false);
}

bool TGifObject::ImageAlive() {
  // A destroyed control is forgotten here, so later steps and paints find no image.
  if (FImage && !ControlAlive(FImage)) FImage = nullptr;
  return FImage != nullptr;
}

void TGifObject::DisableTimer() {
  FStopping = false;
  if (!FTimer) return;
  FTimer->SetEnabled(false);
  // The handler goes back to TimerTick, so the next start steps frames instead of running a stop.
  FTimer->SetOnTimer([this](base::TObject* sender) { TimerTick(sender); });
}

void TGifObject::SetImage(TImage* Image) {
  if (Image != FImage && Image && ControlAlive(Image)) {
    // Only a GIF can be played; any other picture stays where it is.
    if (auto* gif = dynamic_cast<TGIFImage*>(Image->Picture()->Graphic()); gif && !gif->Empty()) {
      FImage = nullptr;  // the previous control keeps its last frame
      Assign(gif);
      Image->Picture()->SetGraphic(std::unique_ptr<TGraphic>());
    }
  }
  // Stored in every case, including null, which detaches the player.
  FImage = Image;
  UpdateAnimation();
}

void TGifObject::SetInterval(int Value) {
  FInterval = Value;
  // FInterval keeps the raw value while the timer gets at least 1, so 0 or -5 both become 1.
  if (FTimer) FTimer->SetInterval(static_cast<unsigned>(std::max(Value, 1)));
}

void TGifObject::SetAnimate(bool Value) {
  if (Count() < 2) {
    DisableTimer();
    FAnimate = false;
    return;
  }
  if (Value) {
    // A start while a stop still runs on to its frame keeps the animation going.
    if (FStopping) {
      FStopping = false;
      // The timer is still armed with its interval, so only the handler needs swapping back.
      FTimer->SetOnTimer([this](base::TObject* sender) { TimerTick(sender); });
      return;
    }
    if (FAnimate) return;
    try {
      if (!FTimer) FTimer = base::MakeUnowned<TTimer>();
      FTimer->SetEnabled(false);
      FTimer->SetInterval(static_cast<unsigned>(std::max(FInterval, 1)));
      FTimer->SetOnTimer([this](base::TObject* sender) { TimerTick(sender); });
      FTimer->SetEnabled(true);
      FAnimate = true;
    } catch (const std::exception&) {
      // No timer to be had: the picture simply stays on its frame.
    }
    return;
  }
  if (!FAnimate || FStopping) return;
  if (FTimer && FTimer->Armed()) {
    // A stop steps one frame per FInterval through StopTick, not by the frames' own delays.
    FStopping = true;
    FTimer->SetInterval(static_cast<unsigned>(std::max(FInterval, 1)));
    FTimer->SetOnTimer([this](base::TObject* sender) { StopTick(sender); });
  } else {
    DisableTimer();
    FAnimate = false;
  }
}

void TGifObject::Start() {
  if (!FAnimate || FStopping) SetAnimate(true);
}

void TGifObject::Stop() {
  if (FAnimate) SetAnimate(false);
}

void TGifObject::UpdateAnimation() {
  // This only keeps or ends a running animation. With FAnimate false or a stop running,
  // SetAnimate(false) returns at once, and under two frames the timer is turned off.
  SetAnimate(FAnimate && !FStopping && Count() > 1);
  PaintFrame();
}

void TGifObject::Changed() {
  TGIFImage::Changed();
  UpdateAnimation();
}

void TGifObject::FrameDelay() {
  std::shared_ptr<bool> alive = FAlive;
  base::Fire(OnFrame, this, FrameIndex());
  if (!*alive || !FAnimate || !FTimer || Count() == 0) return;
  // The frame shows for its delay over 1.5; the next tick comes then, instead of a wait here.
  const long wait = std::lrint(Frames(FrameIndex()).Delay / 1.5);
  // For example, a Delay of 150 gives 100, while a Delay of 0 rounds to 0 and falls back to
  // FInterval.
  FTimer->SetInterval(static_cast<unsigned>(wait > 0 ? wait : std::max(FInterval, 1)));
}

void TGifObject::TimerTick(base::TObject*) {
  if (!FAnimate) return;
  if (!ImageAlive()) {
    DisableTimer();
    FAnimate = false;
    return;
  }
  std::shared_ptr<bool> alive = FAlive;
  NextFrame();
  if (*alive && FAnimate) FrameDelay();
}

void TGifObject::StopTick(base::TObject*) {
  // StopFrame is clamped into range, so 10 with four frames halts on 3. The check comes before
  // stepping, so a stop asked for on the stop frame halts at the first tick.
  if (!ImageAlive() || Count() < 2 || FrameIndex() == std::clamp(FStopFrame, 0, Count() - 1)) {
    DisableTimer();
    FAnimate = false;
    return;
  }
  NextFrame();
}

int TGifObject::FirstFrame() {
  if (Count() < 2) return Count() - 1;
  SetFrameIndex(0);
  return FrameIndex();
}

int TGifObject::LastFrame() {
  if (Count() < 2) return Count() - 1;
  SetFrameIndex(Count() - 1);
  return FrameIndex();
}

int TGifObject::NextFrame() {
  if (Count() < 2) return Count() - 1;
  // With three frames, index 2 wraps to 0.
  SetFrameIndex(FrameIndex() + 1 < Count() ? FrameIndex() + 1 : 0);
  return FrameIndex();
}

int TGifObject::PriorFrame() {
  if (Count() < 2) return Count() - 1;
  SetFrameIndex(FrameIndex() > 0 ? FrameIndex() - 1 : Count() - 1);
  return FrameIndex();
}

void TGifObject::PaintFrame() {
  if (!ImageAlive() || Empty()) return;
  // The control's picture becomes a 32-bit bitmap of the control's size holding the screen after
  // the current frame, with its transparency, at the top-left corner.
  TBitmap* source = Bitmap();
  TBitmap* target = FImage->Picture()->Bitmap();
  target->SetPixelFormat(TPixelFormat::pf32bit);
  target->SetAlphaFormat(TAlphaFormat::afDefined);
  target->SetSize(FImage->Width(), FImage->Height());
  if (!target->Empty()) {
    const int w = std::min(target->Width(), source->Width());
    for (int y = 0; y < target->Height(); ++y) {
      auto* row = static_cast<uint8_t*>(target->ScanLine(y));
      // Rows are zeroed first, so whatever lies beyond the frame stays transparent black. For
      // example, a 100x50 control over an 80x60 frame gets 80 copied pixels and 20 zero pixels per
      // row, and the frame's last 10 rows are dropped.
      std::memset(row, 0, static_cast<size_t>(target->Width()) * 4);
      if (y < source->Height() && w > 0) std::memcpy(row, source->ScanLine(y), static_cast<size_t>(w) * 4);
    }
  }
  std::shared_ptr<bool> alive = FAlive;
  base::Fire(OnPaint, this, FrameIndex());
  // The player or its control may be gone after OnPaint, so both are checked before invalidating.
  if (*alive && ImageAlive()) FImage->Invalidate();
}
