#pragma once
// One Brisa per user profile: two copies on one profile would show two windows and tray icons,
// download twice into one cache and overwrite each other's settings at exit. The first copy holds
// a named lock for its profile folder and marks its main window; a later start finds the lock
// taken, brings that window up and ends.
#include <string>

#include "win/win32.h"

namespace app {

class TInstanceLock {
public:
  // Takes the lock of the profile folder's key (InstanceKey) unless another copy holds it.
  explicit TInstanceLock(const std::string& Key);
  ~TInstanceLock();
  TInstanceLock(const TInstanceLock&) = delete;
  TInstanceLock& operator=(const TInstanceLock&) = delete;
  // False when another copy held the lock first.
  bool First() const { return FFirst; }
  // The first copy marks its main window with the key, so that a later start finds it among
  // other programs' windows of the same class.
  void MarkMainWindow(HWND Main);

private:
  std::string FKey;
  HANDLE FMutex = nullptr;
  bool FFirst = true;
  ATOM FAtom = 0;
};
// A later start: asks the marked window to come up (waiting up to Ms for it while the first copy
// is still starting). False when no marked window answered.
bool ShowRunningCopy(const std::string& Key, int Ms = 10000);

}  // namespace app
