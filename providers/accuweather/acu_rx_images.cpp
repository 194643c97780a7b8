#include "providers/accuweather/acu_rx_images.h"

#include <exception>

#include "base/client_dataset.h"
#include "base/files.h"
#include "base/http_util.h"
#include "base/strings.h"
#include "providers/accuweather/acu_consts.h"
#include "providers/accuweather/acu_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"

namespace acu {

namespace {

constexpr char kFramesFolder[] = "Cache\\Images\\";

std::string Field(base::TClientDataSet& DataSet, std::string_view Name) {
  try {
    return DataSet.FieldByName(Name).AsString();
  } catch (const std::exception&) {
    return "";
  }
}

// Address with its scheme and host replaced by Host (when Host is set).
std::string OnHost(const std::string& Address, std::string Host) {
  if (Host.empty()) return Address;
  while (!Host.empty() && Host.back() == '/') Host.pop_back();
  base::UrlParts parts;
  if (!base::SplitUrl(Address, parts)) return Address;
  return Host + parts.pathQuery;
}

void ReplaceFirst(std::string& Text, std::string_view From, std::string_view To) {
  size_t at = Text.find(From);
  if (at != std::string::npos) Text.replace(at, From.size(), To);
}

}  // namespace

TAcuRxImages::TAcuRxImages(base::TComponent* AOwner, TAcuService* Service)
    : service::TCustomRxImage(AOwner), FService(Service) {
  OnImageInfo = [this](service::TCustomRxImage* Sender, const std::string& ID, std::string& Folder,
                       std::string& FileName, int& Count) { ImageInfo(Sender, ID, Folder, FileName, Count); };
  OnAnimate = [this](service::TCustomRxImage* Sender) { AnimateStep(Sender); };
}

std::string TAcuRxImages::ImageHost() { return FService ? FService->ImageHost() : std::string(); }

void TAcuRxImages::InitOptions() {
  service::TCustomRxImage::InitOptions();
  GetOptions().Add("Animate");
}

std::string TAcuRxImages::GetWebPageURL() { return std::string(AcuSiteURL); }

void TAcuRxImages::CheckConnection() {
  // The bare host name of the image server, on port 80.
  base::UrlParts parts;
  std::string host = ImageHost().empty() ? std::string(AcuImageHost) : ImageHost();
  if (!base::SplitUrl(host, parts)) {
    CheckHost("");
    return;
  }
  CheckHost("http://" + parts.host + ":" + std::to_string(parts.explicitPort ? parts.port : 80) + "/");
}

void TAcuRxImages::SetOptionChecked(const std::string& Name, bool Checked) {
  service::TCustomRxImage::SetOptionChecked(Name, Checked);
  if (!base::SameText(Name, "Animate")) return;
  // The animated form is another file: the set is rebuilt by the first animation step.
  if (Checked && !Animating()) FFrames.Clear();
  SetAnimating(Checked);
}

void TAcuRxImages::SetImageID(const std::string& ID) {
  std::string id = ID;
  if (ID != ImageID() && DataModule) {
    std::string region = base::LowerCase(Field(DataModule->ImageSet, "Region"));
    if (region.empty() || region == "region") {
      id = "World";
      FRegionKind = "global";
    } else {
      FRegionKind = region;
    }
  }
  // Rows without a region all go by "World": another such row is another picture all the same.
  if (id == ImageID() && !FForceReload && !FBuiltAddress.empty() && ImageAddress() != FBuiltAddress) {
    Reload();
    return;
  }
  service::TCustomRxImage::SetImageID(id);
}

std::string TAcuRxImages::SelectorURL(const std::string& Selector) {
  // Read from the stored rows, with the table's filter and row left alone: the lists that show
  // the table (the imagery page's set list) would be filled anew at every change of them, and
  // this runs at every step of an animation, under a list the user may hold open.
  const base::TClientDataSet& set = DataModule->ImageSet;
  try {
    const int service = set.FieldByName("Service").Index();
    const int region = set.FieldByName("Region").Index();
    const int id = set.FieldByName("ID").Index();
    const int url = set.FieldByName("URL").Index();
    const std::string wanted = base::ReplaceAll(Selector, "'", "");
    for (int row = 0; row < set.StoredRowCount(); ++row) {
      if (base::FieldValueText(set.RowValue(row, service)) == "1" &&
          base::FieldValueText(set.RowValue(row, region)) == "Region" &&
          base::FieldValueText(set.RowValue(row, id)) == wanted)
        return base::FieldValueText(set.RowValue(row, url));
    }
  } catch (const std::exception&) {
  }
  return {};
}

std::string TAcuRxImages::ImageAddress() {
  if (!DataModule || FRegionKind.empty()) return "";
  base::TClientDataSet& set = DataModule->ImageSet;
  std::string name;
  if (FRegionKind == "regional" || FRegionKind == "province" || FRegionKind == "state") {
    std::string country = Field(set, "Country");
    std::string rowName = Field(set, "Name");
    std::string selector = "'R'";
    if (country == "US" && rowName.find("Radar") == std::string::npos)
      selector = FRegionKind == "state" ? "'RE'" : "'S'";
    name = Field(set, "ID");
    if (FRegionKind != "regional" && name.size() < 3) name += "_";
    std::string prefix = SelectorURL(selector);
    if (prefix.empty()) return "";
    name = prefix + name;
  } else {
    name = Field(set, "URL");
  }
  if (name.empty()) return "";
  if (Animating()) {
    name += ".gif";
  } else if (name.find("/inma") != std::string::npos) {
    ReplaceFirst(name, "/inma", "/inm");
    name += ".gif";
  } else {
    ReplaceFirst(name, "/isa", "/is");
    name += ".jpg";
  }
  return name;
}

void TAcuRxImages::ImageInfo(service::TCustomRxImage*, const std::string&, std::string& Folder, std::string& FileName,
                             int& Count) {
  Folder = kFramesFolder;
  bool mainWindow = !HasMainWindow || HasMainWindow();
  if (mainWindow && DataModule) {
    BaseURL.clear();
    if (Count < 1) {
      FImageNames.Clear();
      FBuiltAddress = ImageAddress();
      std::string name = OnHost(FBuiltAddress, ImageHost());
      size_t slash = name.rfind('/');
      if (!name.empty() && slash != std::string::npos) {
        BaseURL = name.substr(0, slash + 1);
        ImagePath.clear();
        std::string file = name.substr(slash + 1);
        FImageNames.Add(file);
        // A picture kept in the cache from an earlier run is fetched again once in this run
        // (the old copy stays when that fails).
        if (Online() && !service::SafeBaseName(file).empty() && FRefreshed.insert(file).second &&
            base::FileExists(DataPath(Folder, file)))
          DownloadFile(BaseURL, Folder, file, "", "");
      }
    }
  }
  if (Count >= 0 && Count < FImageNames.Count()) FileName = FImageNames[Count];
  Count = FImageNames.Count();
}

void TAcuRxImages::AnimateStep(service::TCustomRxImage*) {
  Refresh();
  Pump();
  base::PixelBuffer* shown = ShowFrame(FrameIndex() + 1);
  if (shown && DisplayPicture() && shown != DisplayPicture()) *DisplayPicture() = *shown;
  Pump();
}

}  // namespace acu
