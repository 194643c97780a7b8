#pragma once
// An animated GIF that plays itself into an image control: it takes the control's picture over,
// draws one frame at a time into it and steps the frames from a timer on the main thread.
//
// Every step is one timer tick; the wait between two frames is the next tick's interval, so
// nothing ever waits in a nested message loop. A stop lets the animation run on, one frame per
// tick, until the stop frame shows. The player checks that its control still lives before each
// step and lets it go when it is gone.
#include <functional>
#include <memory>

#include "win/graphics/gif_image.h"

class TImage;
class TTimer;

using TGifFrameEvent = std::function<void(base::TObject* Sender, int FrameIndex)>;

class TGifObject : public TGIFImage {
public:
  TGifObject();
  ~TGifObject() override;

  bool Animate() const { return FAnimate; }
  // Runs (true) or stops (false) the animation; a GIF of fewer than two frames never runs.
  void SetAnimate(bool Value);
  TImage* Image() const { return FImage; }
  // Attaches Image; when it shows a GIF, that GIF is taken over and the control's picture emptied.
  void SetImage(TImage* Image);
  int Interval() const { return FInterval; }
  void SetInterval(int Value);
  // The frame a stopping animation halts on (0 by default).
  int StopFrame() const { return FStopFrame; }
  void SetStopFrame(int Value) { FStopFrame = Value; }
  // The timer, once the first start made it (tests look at it).
  TTimer* Timer() const { return FTimer.get(); }

  // Runs the animation when it is on and the GIF has frames to step, then draws the current frame.
  void UpdateAnimation();

  virtual void FrameDelay();
  virtual void PaintFrame();
  virtual void TimerTick(base::TObject* Sender);
  virtual void StopTick(base::TObject* Sender);
  // For a GIF of fewer than two frames they change nothing and return Count() - 1; otherwise
  // they move to the first, last, next (the last wraps to 0) or prior (0 wraps to the last)
  // frame and return the new index. An empty GIF returns -1.
  virtual int FirstFrame();
  virtual int LastFrame();
  virtual int NextFrame();
  virtual int PriorFrame();
  virtual void Stop();
  virtual void Start();

  // Before the wait of each shown frame, and after each frame is drawn into the control.
  TGifFrameEvent OnFrame;
  TGifFrameEvent OnPaint;

protected:
  void Changed() override;

private:
  // False (and the control let go) when the attached control was destroyed.
  bool ImageAlive();
  void DisableTimer();

  bool FAnimate = false;
  bool FStopping = false;
  TImage* FImage = nullptr;
  int FInterval = 20;
  int FStopFrame = 0;
  std::unique_ptr<TTimer> FTimer;
  // Shared with running handlers, so they notice when an event handler freed the player.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
