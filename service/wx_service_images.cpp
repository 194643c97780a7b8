// Icons and pictures of a weather service: the image loader with its local fallbacks, and the
// pictures a service owns.
#include <exception>
#include <utility>

#include "base/files.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"

namespace service {
namespace {

TWxPictureFactory& Factory() {
  static TWxPictureFactory factory;
  return factory;
}

}  // namespace

TWxPictureFactory SetWxPictureFactory(TWxPictureFactory Factory_) {
  return std::exchange(Factory(), std::move(Factory_));
}

std::unique_ptr<TWxPicture> NewWxPicture() { return Factory() ? Factory()() : nullptr; }

namespace {

// Loads Path into Picture; a bad file is reported with the message box and gives false.
bool LoadPicture(TWxPicture& Picture, const std::string& Path) {
  try {
    Picture.LoadFromFile(Path);
    return true;
  } catch (const std::exception&) {
    base::ShowMsg(nullptr, base::UIText(base::TUIText::IMAGE_LOAD_ERROR),
                  base::UIText(base::TUIText::IMAGE_LOAD_CAPTION), "", base::MsgButtonHidden, base::MsgIconError);
    return false;
  }
}

}  // namespace

bool TCustomWxService::LoadImage(const std::string& URL, const std::string& FileName, TWxPicture* Picture) {
  if (!Picture) return false;
  // "Sub\File" names a file in a sub-folder; both parts may come from a server document.
  size_t slash = FileName.rfind('\\');
  std::string rawFile = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  std::string sub = slash == std::string::npos ? std::string() : FileName.substr(0, slash + 1);
  std::string file = SafeBaseName(rawFile);
  std::string relative = SafeRelativeFolder("Images\\" + SafeBaseName(GetName()) + "\\" + sub);
  std::string programFolder = GetProgramFolder();
  std::string dataFolder = GetDataFolder();
  std::string inProgram = base::NativeSeparators(programFolder + relative + file);
  std::string inData = base::NativeSeparators(dataFolder + relative + file);

  bool loaded = false;
  if (!file.empty()) {
    std::string found;
    if (PathInside(inProgram, programFolder) && base::FileExists(inProgram))
      found = inProgram;
    else if (PathInside(inData, dataFolder) && base::FileExists(inData))
      found = inData;
    else if (DownloadToCache(URL + rawFile, relative, file))
      found = inData;
    if (!found.empty()) {
      loaded = LoadPicture(*Picture, found);
      // A copy that does not load would fail again at every refresh; fetch it anew next time.
      if (!loaded && base::FileExists(inData)) base::DeleteFile(inData);
    }
  }
  if (!loaded) {
    std::string placeholder = base::NativeSeparators(programFolder + relative + "na.jpg");
    if (base::FileExists(placeholder)) LoadPicture(*Picture, placeholder);
  }
  return loaded;
}

TWxPicture* TCustomWxService::GetConditionIcon() { return nullptr; }
TWxPicture* TCustomWxService::GetLogo() { return nullptr; }
TWxPicture* TCustomWxService::GetRadarThumbnail() { return nullptr; }

void TCustomWxService::SetRadarThumbnail(const TWxPicture* Picture) {
  if (!FRadarThumbnail) FRadarThumbnail = NewWxPicture();
  if (FRadarThumbnail) FRadarThumbnail->Assign(Picture);
}

}  // namespace service
