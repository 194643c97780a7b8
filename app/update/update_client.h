#pragma once
// The program's update check and its own HTTP requests: once a day (or when the user asks) the
// control file "Version.txt" comes from the update base, and its code offers an update, shows a
// promotion on the splash or a server message.
//
// Window-free: the main window reaches it through TUpdateHost, the network through the HTTP
// transport seam. Requests pump messages while they wait, so the host may start closing during
// any of them; every step asks Closing() again before it goes on.
#include <any>
#include <memory>
#include <optional>
#include <string>

#include "base/cookie_manager.h"
#include "base/http_transport.h"
#include "base/update_check.h"
#include "base/updater_signature.h"

namespace base {
class TComponent;
}

namespace app {

// What the update check needs of the main window.
class TUpdateHost {
public:
  virtual ~TUpdateHost() = default;
  // The window is closing, or the application is ending.
  virtual bool Closing() const = 0;
  virtual bool Terminated() const = 0;
  // A provider exists, and (asked before each download) its host answers.
  virtual bool HasProvider() const = 0;
  virtual bool ProbeHost() = 0;
  // The provider's location ("" when none is set).
  virtual std::string Location() const = 0;
  // The program's file version as "1.2.3.4"; nullopt when it cannot be read.
  virtual std::optional<std::string> FileVersion() const = 0;
  // The current language code ("ENU").
  virtual std::string LanguageCode() const = 0;
  // The profile folder, ending with its separator.
  virtual std::string ProfileFolder() const = 0;
  // [Options] Update.
  virtual bool UpdateEnabled() const = 0;
  virtual void SetUpdateEnabled(bool Value) = 0;
  // The owner of the message boxes, and a built-in picture for one of them (empty: none).
  virtual base::TComponent* BoxOwner() const = 0;
  virtual std::any BuiltInPicture(const std::string& Name) const { return {}; }
  // The splash: whether it is shown, its timer, and the promotion put on it.
  virtual bool SplashShown() const { return false; }
  virtual void StopSplashTimer() {}
  virtual void StartSplashTimer() {}
  virtual void ShowPromotion(const std::string& PicturePath, const std::string& Caption, const std::string& Target) {}
  // Starts the verified updater as one of the program's own files; the shell's result (above 32:
  // started). The file is held while this runs: it is the file that was verified.
  virtual int OpenUpdater(const std::string& Path) = 0;
  // Ends the program so the updater can replace it.
  virtual void CloseForUpdate() = 0;
  // Progress of the requests, when the window shows it (nullptr: none).
  virtual const base::HttpWorkEvents* WorkEvents() const { return nullptr; }
};

class TUpdateClient {
public:
  explicit TUpdateClient(TUpdateHost& Host);

  // The update base ([Options] URL), ending with "/"; used only when it is an http or https address.
  const std::string& UpdateBase() const { return FUpdateBase; }
  void SetUpdateBase(const std::string& Value) { FUpdateBase = Value; }
  // What the last control file said (its code; the kept lines 2 and 3).
  const base::TVersionInfo& Version() const { return FVersion; }

  // At the end of every current-conditions refresh: a check when a day has passed.
  void DailyUpdateCheck();
  // Silent is the daily check; the user's own request hears when nothing is available.
  void CheckForUpdate(bool Silent);
  void OfferUpdate(int Code);
  void ShowServerMessage(int Code);

  bool DownloadServerFile(const std::string& Base, const std::string& FileName);
  bool DownloadServerText(const std::string& Base, const std::string& FileName, std::string* Stream);
  // Into the profile folder's SubFolder, through a temporary name renamed on success; a failed or
  // empty answer leaves no file (and an existing file as it was).
  bool DownloadFile(const std::string& URL, const std::string& SubFolder, const std::string& UserName,
                    const std::string& UserAgent, const std::string& FileName);
  // GET into Sink; true for the status codes 200 to 202.
  bool RequestGet(const std::string& URL, const std::string& UserAgent, const base::HttpBodySink& Sink,
                  const std::string& UserName);

  // The cookies of every request of the update check, for the owner's life (kept in memory only).
  const std::shared_ptr<base::TCookieManager>& CookieManager() const { return FCookieManager; }

  // The transport (the program's default unless a test gives another).
  void SetTransport(std::shared_ptr<base::IHttpTransport> Value) { FTransport = std::move(Value); }
  // The key and verifier an updater must pass; only code sets them (the program keeps the
  // built-in key; tests give their own).
  void SetUpdaterCheck(std::string PublicXY, base::TEcdsaVerifier Verifier);

private:
  std::string UserName() const;
  // The user agent for this program version followed by Suffix.
  std::string Agent(const std::string& Suffix) const;
  std::shared_ptr<base::IHttpTransport> Transport() const;
  bool Stopped() const { return FHost.Closing() || FHost.Terminated(); }

  TUpdateHost& FHost;
  // What the user reads of the last request's failure when the server answered (an error
  // answer, an answer too large); "" when it succeeded or no answer came.
  std::string FServerFailure;
  std::string FUpdateBase;
  base::TVersionInfo FVersion;
  base::TDailyCheck FDaily;
  std::shared_ptr<base::IHttpTransport> FTransport;
  std::shared_ptr<base::TCookieManager> FCookieManager = std::make_shared<base::TCookieManager>();
  std::string FKey;
  base::TEcdsaVerifier FVerifier;
};

// True for an http or https address (what the update base and the promotion may be).
bool IsWebAddress(const std::string& Url);

}  // namespace app
