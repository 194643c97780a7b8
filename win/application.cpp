/*
 * Implements the process's single application object. It creates the hidden window on first use,
 * and that window turns WM_CLOSE into closing the main form. The message loop runs through
 * ProcessMessage, DispatchQueuedMessage and HandleMessage. Exceptions go from HandleException to
 * OnException, or to a message box when no handler is set.
 */
#include "win/application.h"

#include "win/control.h"
#include "win/forms.h"
#include "win/hint_window.h"
#include "win/timer.h"
#include "win/utility_window.h"
#include "win/wide.h"

TApplication& Application() {
  static TApplication app;
  return app;
}

TApplication::TApplication() : base::TComponent(nullptr) {
  HintWindowClass = [](base::TComponent* AOwner) { return std::make_unique<THintWindow>(AOwner); };
}

TApplication::~TApplication() {
  // Forms first, while the hint state and the application window they use still exist.
  FMainForm = nullptr;
  while (ComponentCount() > 0) base::FreeComponent(Components(ComponentCount() - 1));
  CancelHint();
  FHintWindow.reset();
  FHintTimer.reset();
  FHideTimer.reset();
  FMainForm = nullptr;
}

// The window is created on the first call and takes the title at that point. Before that, SetTitle
// only stores the title.
HWND TApplication::Handle() {
  if (!FWindow) {
    FWindow = std::make_unique<TUtilityWindow>(
        [](TMessage& m) {
          // WM_CLOSE is always reported as handled, even when there is no main form to close.
          if (m.Msg == WM_CLOSE) {
            if (TCustomForm* main = Application().MainForm()) main->Close();
            return true;
          }
          return false;
        },
        L"TApplication", false);
    SetWindowTextW(FWindow->Handle(), win::Wide(FTitle).c_str());
  }
  return FWindow->Handle();
}

// Hints are cancelled before their window and timers go away. Handle and the hint code create all
// of these again on next use.
void TApplication::ReleaseWindows() {
  CancelHint();
  FHintWindow.reset();
  FHintTimer.reset();
  FHideTimer.reset();
  FWindow.reset();
}

void TApplication::SetTitle(const std::string& Value) {
  FTitle = Value;
  if (FWindow) SetWindowTextW(FWindow->Handle(), win::Wide(Value).c_str());
}

void TApplication::Initialize() {
  // Nothing to prepare ahead: the common controls library is initialised with the first window
  // that needs it (window_class.cpp), so a program that shows only its own windows first starts
  // without loading it.
}

void TApplication::Run() {
  // The loop ends only after ProcessMessage has taken WM_QUIT from the queue.
  if (FMainForm && ShowMainForm) FMainForm->Show();
  while (!FTerminated) HandleMessage();
}

bool TApplication::ProcessMessage(MSG& Msg) {
  if (!PeekMessageW(&Msg, nullptr, 0, 0, PM_REMOVE)) return false;
  // WM_QUIT is never dispatched. Returning true lets ProcessMessages see FTerminated and stop
  // there.
  if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return true;
  }
  DispatchQueuedMessage(Msg);
  return true;
}

void TApplication::DispatchQueuedMessage(MSG& Msg) {
  bool handled = false;
  if (OnMessage) {
    try {
      OnMessage(Msg, handled);
    } catch (...) {
      HandleException(this);
      handled = true;
    }
  }
  if (handled) return;
  switch (Msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    // Presses hide any hint, and the message still goes on to be dispatched.
    case WM_NCLBUTTONDOWN: CancelHint(); break;
    default: break;
  }
  TranslateMessage(&Msg);
  DispatchMessageW(&Msg);
}

void TApplication::HandleMessage() {
  MSG msg;
  if (!ProcessMessage(msg)) {
    if (OnIdle) {
      try {
        OnIdle(this);
      } catch (...) {
        HandleException(this);
      }
    }
    // Once terminated, the loop does not wait, so Run can return without blocking.
    if (!FTerminated) WaitMessage();
  }
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (ProcessMessage(msg)) {
    // Messages behind WM_QUIT stay in the queue.
    if (FTerminated) break;
  }
}

// FTerminated does not change here. It turns true only when a loop takes the posted quit message.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException(base::TObject* Sender) {
  // When called outside a catch block there is no current exception, and nothing is reported.
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  try {
    std::rethrow_exception(current);
  } catch (const std::exception& e) {
    if (OnException) {
      try {
        OnException(Sender, e);
      } catch (...) {
        // The handler itself failed; nothing may escape into Win32 from here.
      }
    } else {
      ShowException(e);
    }
  } catch (...) {
    // Exceptions that do not derive from std::exception reach OnException as a base::Exception
    // with this fixed text.
    base::Exception unknown("An unknown error occurred.");
    if (OnException) {
      try {
        OnException(Sender, unknown);
      } catch (...) {
      }
    } else {
      ShowException(unknown);
    }
  }
}

void TApplication::ShowException(const std::exception& E) {
  std::wstring text = win::Wide(E.what());
  OutputDebugStringW(text.c_str());
  // The title is used as the caption, or "Error" when the title is empty.
  std::wstring caption = win::Wide(FTitle.empty() ? std::string("Error") : FTitle);
  MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}
