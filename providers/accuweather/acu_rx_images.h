#pragma once
// The AccuWeather imagery: one satellite, radar or surface-map picture at a time, chosen from the
// image-set rows of the service; its "Animate" option replays the picture in its animated GIF
// form.
#include <set>
#include <string>

#include "base/string_list.h"
#include "service/rx_image.h"

namespace acu {

class TAcuService;

class TAcuRxImages : public service::TCustomRxImage {
public:
  // Service may be null (the rows' own host is then used).
  TAcuRxImages(base::TComponent* AOwner, TAcuService* Service);

  void SetImageID(const std::string& ID) override;
  std::string GetWebPageURL() override;
  void CheckConnection() override;
  void SetOptionChecked(const std::string& Name, bool Checked) override;

  const std::string& RegionKind() const { return FRegionKind; }
  const base::TStringList& ImageNames() const { return FImageNames; }
  // The address of the picture for the image set's current row (before it is split into the
  // base address and the file name); empty when none can be built.
  std::string ImageAddress();

  // Whether the program's main window exists (set by the program; unset counts as existing).
  std::function<bool()> HasMainWindow;

protected:
  void InitOptions() override;

private:
  void ImageInfo(service::TCustomRxImage* Sender, const std::string& ID, std::string& Folder, std::string& FileName,
                 int& Count);
  void AnimateStep(service::TCustomRxImage* Sender);
  std::string SelectorURL(const std::string& Selector);
  std::string ImageHost();

  TAcuService* FService;
  std::string FRegionKind;
  base::TStringList FImageNames;
  // The names fetched again in this run: a picture kept from an earlier run is refreshed once.
  std::set<std::string> FRefreshed;
  // The address the current set was built from.
  std::string FBuiltAddress;
};

}  // namespace acu
