#include "app/update/update_client.h"

#include "base/files.h"
#include "base/http_util.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "service/file_replace.h"

namespace app {
namespace {

using base::TUIText;
using base::UIText;

constexpr const char* kControlFile = "Version.txt";
constexpr const char* kUpdater = "Update.exe";
constexpr const char* kUpdaterSignature = "Update.exe.sig";
constexpr const char* kMessageFile = "Message.txt";
constexpr const char* kPromotion = "Promo.png";

// What the update offer answers when nobody answered it before it closed itself: not the first
// button (so nothing is downloaded), and told apart from "No Thanks!" (so the setting stays).
constexpr int kOfferUnanswered = 7;

void ShowBox(TUpdateHost& Host, const std::string& Message, const std::string& Detail, const std::string& Caption,
             int Icon, const std::any& Picture = {}) {
  base::TMsgRequest r =
      base::MakeMsgRequest(Host.BoxOwner(), Message, Detail, Caption, "", base::MsgButtonHidden, Icon);
  r.Picture = Picture;
  bool dontAsk = false;
  base::ShowMsgRequest(r, dontAsk);
}

}  // namespace

bool IsWebAddress(const std::string& Url) {
  base::UrlParts parts;
  return base::SplitUrl(Url, parts) && (parts.scheme == "http" || parts.scheme == "https");
}

TUpdateClient::TUpdateClient(TUpdateHost& Host) : FHost(Host), FKey(base::BuiltInUpdateKey()) {}

void TUpdateClient::SetUpdaterCheck(std::string PublicXY, base::TEcdsaVerifier Verifier) {
  FKey = std::move(PublicXY);
  FVerifier = std::move(Verifier);
}

std::shared_ptr<base::IHttpTransport> TUpdateClient::Transport() const {
  return FTransport ? FTransport : base::DefaultHttpTransport();
}

std::string TUpdateClient::UserName() const { return base::UpdateUserName(FHost.Location()); }

std::string TUpdateClient::Agent(const std::string& Suffix) const {
  return base::UpdateUserAgent(FHost.FileVersion().value_or("0.0.0.0") + Suffix);
}

// --- the check ---

void TUpdateClient::DailyUpdateCheck() {
  if (FDaily.Due()) CheckForUpdate(true);
}

void TUpdateClient::CheckForUpdate(bool Silent) {
  if (FHost.SplashShown()) FHost.StopSplashTimer();
  FServerFailure.clear();
  const bool fetched = DownloadServerFile(FUpdateBase, kControlFile);
  if (!fetched && !Silent && !Stopped()) {
    // The user asked: a check that could not reach the server says so, and one whose server
    // answered says what the answer was.
    if (!FServerFailure.empty())
      ShowBox(FHost, FServerFailure, "", UIText(TUIText::VERSION_UPDATE), base::MsgIconError, {});
    else
      ShowBox(FHost, UIText(TUIText::SERVER_NO_CON), UIText(TUIText::SERVER_NO_DETAIL), UIText(TUIText::VERSION_UPDATE),
              base::MsgIconError, {});
  }
  if (fetched && !Stopped()) {
    const std::string folder = FHost.ProfileFolder();
    // An updater left from an earlier offer is never taken for a new one.
    base::DeleteFile(folder + kUpdater);
    base::DeleteFile(folder + kUpdaterSignature);
    base::ReadVersionFile(folder + kControlFile, FHost.UpdateEnabled(), FVersion);
    switch (base::DispatchUpdateCode(FVersion.Code, Silent)) {
      case base::TUpdateAction::OfferUpdate:
      case base::TUpdateAction::ShowPromotion: OfferUpdate(FVersion.Code); break;
      case base::TUpdateAction::ShowServerMessage: ShowServerMessage(FVersion.Code); break;
      case base::TUpdateAction::NoUpdateBox:
        ShowBox(FHost, UIText(TUIText::UPDATE_NOT), UIText(TUIText::UPDATE_NOT_NONE), UIText(TUIText::VERSION_UPDATE),
                base::MsgIconInformation, FHost.BuiltInPicture("DOWNLOAD01.PNG"));
        break;
      case base::TUpdateAction::None: break;
    }
  }
  if (!Stopped() && FHost.SplashShown()) FHost.StartSplashTimer();
}

void TUpdateClient::OfferUpdate(int Code) {
  if (Stopped()) return;
  if (Code == 1) {
    // The offer names the version it is for, when the control file gives one.
    const std::string detail = FVersion.Offered.empty()
                                   ? UIText(TUIText::VERSION_NEW_DETAIL)
                                   : base::ReplaceAll(UIText(TUIText::VERSION_OFFERED), "%s", FVersion.Offered) + " " +
                                         UIText(TUIText::VERSION_NEW_DETAIL);
    base::TMsgRequest offer =
        base::MakeMsgRequest(FHost.BoxOwner(), UIText(TUIText::VERSION_NEW), detail, UIText(TUIText::VERSION_UPDATE),
                             UIText(TUIText::BTN_YES), UIText(TUIText::BTN_NO_THANK), base::MsgIconInformation);
    offer.Picture = FHost.BuiltInPicture("DOWNLOAD00.PNG");
    offer.AutoCloseResult = kOfferUnanswered;
    // "Don't ask again." starts unticked: No Thanks declines this offer only, and turning the
    // offers off for good is what the user ticks, seeing it.
    offer.DontAskChecked = false;
    bool dontAsk = true;
    const int answer = base::ShowMsgRequest(offer, dontAsk);
    if (answer != base::MsgOk) {
      if (answer != kOfferUnanswered) FHost.SetUpdateEnabled(!dontAsk);
      return;
    }
    if (Stopped()) return;
    const std::string exe = FHost.ProfileFolder() + kUpdater;
    const std::string sig = FHost.ProfileFolder() + kUpdaterSignature;
    // A successful but empty answer leaves no file: that is a failed download too.
    FServerFailure.clear();
    if (!DownloadServerFile(FUpdateBase, kUpdater) || base::FileSize(exe) <= 0) {
      if (Stopped()) return;
      // Why, when the server answered (an updater over the size limit, an error answer).
      ShowBox(FHost, UIText(TUIText::UPDATE_NOT),
              FServerFailure.empty() ? UIText(TUIText::UPDATE_NOT_DETAIL) : FServerFailure,
              UIText(TUIText::VERSION_UPDATE), base::MsgIconInformation);
      return;
    }
    if (!DownloadServerFile(FUpdateBase, kUpdaterSignature)) base::DeleteFile(sig);
    if (Stopped()) {
      base::DeleteFile(exe);
      base::DeleteFile(sig);
      return;
    }
    // Only an updater whose signature the program's own key verifies is ever started, and only the
    // bytes that were verified: the file is held from the read through the start, so no other
    // process can change, replace or remove it in between.
    base::THeldFile updater(exe);
    std::string signature;
    base::ReadFileBytes(sig, signature);
    base::DeleteFile(sig);
    const bool verified = updater.Held() && base::CheckUpdater(updater.Bytes(), signature, FKey, FVerifier) ==
                                                base::TUpdaterVerdict::Verified;
    if (!verified) {
      updater.Release();
      base::DeleteFile(exe);
      // Said as it is: nothing was run, and the file that was refused is gone.
      ShowBox(FHost, UIText(TUIText::UPDATE_NOT), UIText(TUIText::UPDATE_UNVERIFIED), UIText(TUIText::VERSION_UPDATE),
              base::MsgIconError);
      return;
    }
    const int result = FHost.OpenUpdater(exe);
    updater.Release();
    if (result <= 32) {
      ShowBox(FHost, UIText(TUIText::UPDATE_ERR), UIText(TUIText::EXECUTE_ERR) + ": " + exe,
              UIText(TUIText::VERSION_UPDATE), base::MsgIconError);
      return;
    }
    FHost.CloseForUpdate();
    return;
  }
  if (Code == 10) {
    const std::string& picture = FVersion.Line2;
    if (!FHost.SplashShown() || picture.empty() || !IsWebAddress(picture)) return;
    // The promotion's address is not the update server: it gets no location.
    if (!DownloadFile(picture, "", "", Agent(""), kPromotion)) return;
    const std::string path = FHost.ProfileFolder() + kPromotion;
    if (Stopped() || !FHost.SplashShown() || !base::FileExists(path)) return;
    const std::string& link = FVersion.Line3;
    const size_t eq = link.find('=');
    FHost.ShowPromotion(path, link.substr(0, eq), eq == std::string::npos ? std::string() : link.substr(eq + 1));
  }
}

void TUpdateClient::ShowServerMessage(int Code) {
  if (Code != 21 || Stopped()) return;
  std::string text;
  if (!DownloadServerText(FUpdateBase, kMessageFile, &text) || Stopped()) return;
  const base::TServerMessage m = base::ServerMessageFromText(text);
  if (!m.Show) return;
  ShowBox(FHost, m.Message, m.Detail, m.Caption, base::MsgIconInformation);
}

// --- requests ---

bool TUpdateClient::DownloadServerFile(const std::string& Base, const std::string& FileName) {
  if (!FHost.HasProvider() || !IsWebAddress(Base)) return false;
  const std::optional<std::string> version = FHost.FileVersion();
  if (!version) return false;
  return DownloadFile(Base + FileName, "", UserName(), base::UpdateUserAgent(*version + "C" + FHost.LanguageCode()),
                      FileName);
}

bool TUpdateClient::DownloadServerText(const std::string& Base, const std::string& FileName, std::string* Stream) {
  if (!Stream || !FHost.HasProvider() || !IsWebAddress(Base)) return false;
  const std::optional<std::string> version = FHost.FileVersion();
  if (!version) return false;
  Stream->clear();
  const bool ok = RequestGet(
      Base + FileName, base::UpdateUserAgent(*version + "C"),
      [Stream](std::string_view chunk) {
        Stream->append(chunk);
        return true;
      },
      UserName());
  if (!ok) Stream->clear();
  return ok;
}

bool TUpdateClient::DownloadFile(const std::string& URL, const std::string& SubFolder, const std::string& UserName,
                                 const std::string& UserAgent, const std::string& FileName) {
  if (Stopped() || !FHost.ProbeHost() || Stopped()) return false;
  const std::string folder = base::IncludeTrailingPathDelimiter(FHost.ProfileFolder() + SubFolder);
  base::ForceDirectories(folder);
  const std::string target = folder + FileName;
  const std::string temp = service::TemporaryName(target);
  bool ok = false;
  {
    base::FileWriter out(temp);
    if (!out.IsOpen()) return false;
    ok = RequestGet(
        URL, UserAgent, [&out](std::string_view chunk) { return out.Write(chunk); }, UserName);
    ok = out.Close() && ok;
  }
  // Only a whole answer replaces the file: a failed transfer leaves whatever was there, and an
  // empty answer (still a success) leaves no file.
  if (ok && base::FileSize(temp) > 0) {
    if (!service::ReplaceFile(temp, target)) ok = false;
  } else if (ok) {
    base::DeleteFile(target);
  }
  base::DeleteFile(temp);
  return ok;
}

bool TUpdateClient::RequestGet(const std::string& URL, const std::string& UserAgent, const base::HttpBodySink& Sink,
                               const std::string& UserName) {
  if (FHost.Closing() || FHost.Terminated() || !Sink) return false;
  base::HttpRequest request;
  request.url = URL;
  request.userAgent = UserAgent;
  request.userName = UserName;
  request.maxRedirects = 8;
  request.connectTimeoutMs = 9000;
  request.cookies = FCookieManager;
  try {
    const base::HttpResponse response = Transport()->Send(request, Sink, FHost.WorkEvents());
    FServerFailure = base::ServerFailureText(response);
    return response.Succeeded();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace app
