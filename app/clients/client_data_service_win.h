#pragma once
// The main window's data service for its clients (the gadget and the weather panel): the
// WM_COPYDATA protocol, the client list with its expiry, the pushes of the record, and the
// gadget process the window starts and stops.
//
// Requests are answered only for windows of other processes: a request naming the main window
// or any window of this process, and a reply (1001) sent to the main window, are ignored, so no
// message can make the window serve itself. Only the program folder's gadget, or a process the
// window started itself, is tracked and may be terminated; other clients are only dropped.
#include <functional>
#include <string>

#include "app/clients/data_clients.h"
#include "service/gadget_record.h"
#include "win/process.h"
#include "win/win32.h"

namespace app {

class TClientDataService {
public:
  struct TSeams {
    HWND (*MainWindow)(void* Context) = nullptr;
    void* Context = nullptr;
    // Writes the display into the record; false when there is nothing to show (no provider):
    // the previous content is sent again.
    std::function<bool(service::GadgetDataRecord&)> BuildRecord;
    // The "show" command.
    std::function<void()> Show;
    // The gadget went on (a process was started) or off.
    std::function<void(bool On)> GadgetChanged;
    // The gadget could not be started (Error: the system's code).
    std::function<void(unsigned long Error)> StartFailed;
  };

  TClientDataService(std::string ProgramFolder, TSeams Seams);
  ~TClientDataService();
  TClientDataService(const TClientDataService&) = delete;
  TClientDataService& operator=(const TClientDataService&) = delete;

  // WM_COPYDATA to the main window. Handled false: the message is none of the service's (wParam
  // 0 or a request the service ignores) and gets no result.
  LRESULT CopyData(WPARAM WParam, LPARAM LParam, bool& Handled);
  // Sends the record to Client and records it after a delivered reply; false when it was not
  // delivered within TimeoutMs.
  bool ServeClient(HWND Client, unsigned TimeoutMs = kReplyTimeoutMs);
  // Pushes the record to the clients, those heard from most recently first, within one budget
  // for the round (kPushRoundMs): a client whose window does not take the record within what is
  // left is dropped (it is recorded again when it asks), and those the round did not reach wait
  // for the next. Then drops those that have expired.
  void NotifyClients();

  // A client that asks waits for its reply in its own send, so it answers at once; this bounds
  // what a stuck one costs.
  static constexpr unsigned kReplyTimeoutMs = 1000;
  // What one round of pushes may hold the window in all, however many clients are slow.
  static constexpr unsigned kPushRoundMs = 400;
  // Stops the tracked gadget when it runs, else starts the program folder's "Gustlet.exe".
  void ToggleGadget();
  // Ends every client process that still runs (only gadgets have one) and the tracked gadget,
  // and forgets all clients.
  void ShutDown();

  bool GadgetRunning() const { return FGadget.Running(); }
  DWORD GadgetProcessId() const { return FGadgetPid; }
  const TClientList& Clients() const { return FClients; }
  service::GadgetDataRecord& Record() { return FRecord; }
  std::string GadgetPath() const { return FProgramFolder + "Gustlet.exe"; }

private:
  HWND Main() const { return FSeams.MainWindow ? FSeams.MainWindow(FSeams.Context) : nullptr; }
  // The process of a client becomes the tracked gadget when it may be: the program folder's
  // gadget or a process this window started. A replaced handle is closed.
  void TrackClientProcess(DWORD Pid, DWORD Tid);

  std::string FProgramFolder;
  TSeams FSeams;
  TClientList FClients;
  service::GadgetDataRecord FRecord;
  win::TProcessHandle FGadget;
  DWORD FGadgetPid = 0;
  DWORD FGadgetTid = 0;
  DWORD FStartedPid = 0;
  bool FNotifying = false;
};

}  // namespace app
