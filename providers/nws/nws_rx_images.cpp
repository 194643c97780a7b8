#include "providers/nws/nws_rx_images.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "base/client_dataset.h"
#include "base/files.h"
#include "base/graphics/jpeg_codec.h"
#include "base/http_util.h"
#include "base/msg_box.h"
#include "base/strings.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/data_module.h"
#include "service/wx_folders.h"

namespace nws {

namespace {

constexpr char kImagesFolder[] = "Images\\NWS\\";
constexpr char kFramesFolder[] = "Cache\\Images\\";
constexpr int64_t kSmallestDrawnLayer = 1024;

std::string Field(base::TClientDataSet& DataSet, std::string_view Name) {
  try {
    return DataSet.FieldByName(Name).AsString();
  } catch (const std::exception&) {
    return "";
  }
}

int64_t Area(const base::PixelBuffer& Pixels) { return int64_t{Pixels.Width()} * Pixels.Height(); }

}  // namespace

TNWSRxImages::TNWSRxImages(base::TComponent* AOwner, TNWxService* Service)
    : service::TCustomRxImage(AOwner), FService(Service) {
  OnImageInfo = [this](service::TCustomRxImage* Sender, const std::string& ID, std::string& Folder,
                       std::string& FileName, int& Count) { ImageInfo(Sender, ID, Folder, FileName, Count); };
  OnAnimate = [this](service::TCustomRxImage* Sender) { AnimateFrame(Sender); };
}

std::string TNWSRxImages::ImagesFolder() const { return kImagesFolder; }

bool TNWSRxImages::Option(const std::string& Name) {
  std::string value;
  return GetOption(Name, value);
}

// --- options, views, host ---

void TNWSRxImages::InitOptions() {
  service::TCustomRxImage::InitOptions();
  struct Initial {
    const char* name;
    bool checked;
    const char* value;
  };
  static constexpr Initial kOptions[] = {
      {"BackGround", true, "255"}, {"Topography", true, "255"}, {"Lakes/Rivers", true, "255"},
      {"Radar", true, "255"},      {"Counties", true, "255"},   {"Highways", true, "255"},
      {"Cities", true, "255"},     {"Warnings", false, "255"},  {"Animate", false, "128"}};
  for (const Initial& o : kOptions) {
    GetOptions().Add(o.name);
    AddOption(o.name, o.checked, o.value);
  }
}

void TNWSRxImages::InitViews() {
  service::TCustomRxImage::InitViews();
  GetViews().Clear();
  GetViews().Add("Local");
}

void TNWSRxImages::CheckConnection() { CheckHost(FService ? FService->RadarBase() : std::string(NWSRadarHost)); }

std::string TNWSRxImages::GetWebPageURL() {
  std::string radar = FService ? FService->RadarBase() : std::string(NWSRadarHost);
  if (FRegion != "local") return radar + "/ridge/Conus/";
  if (!DataModule) return "";
  return radar + std::string(NWSRidgePage) + Field(DataModule->ImageSet, "ID");
}

void TNWSRxImages::OptionChanged(bool Checked) {
  service::TCustomRxImage::OptionChanged(Checked);
  if (!Animating() && MainWindowShown()) Reload();
}

void TNWSRxImages::SetOptionChecked(const std::string& Name, bool Checked) {
  service::TCustomRxImage::SetOptionChecked(Name, Checked);
  if (Name == "Animate") SetAnimating(Checked);
}

// --- the image set ---

void TNWSRxImages::SetImageID(const std::string& ID) {
  if (ID != ImageID() && DataModule) {
    FRegion = base::LowerCase(Field(DataModule->ImageSet, "Region"));
    FFilterName = base::LowerCase(Field(DataModule->FilterSet, "Name"));
    std::string setID = Field(DataModule->ImageSet, "ID");
    if (FRegion != "local")
      ClearLayers();
    else if (FFilterName != "advisory")
      LoadLocalLayers(setID);
    else
      LoadAdvisoryMap(setID);
  }
  service::TCustomRxImage::SetImageID(ID);
}

void TNWSRxImages::ImageInfo(service::TCustomRxImage*, const std::string&, std::string& Folder, std::string& FileName,
                             int& Count) {
  Folder = kFramesFolder;
  if (DataModule) {
    std::string setID = Field(DataModule->ImageSet, "ID");
    std::string radar = FService ? FService->RadarBase() : std::string(NWSRadarHost);
    BaseURL = radar;
    bool animate = Option("Animate");
    if (Count >= 1) {
      ImagePath = std::string(NWSRadarImagePath) + setID + "/";
    } else {
      FFrameNames.Clear();
      if (FRegion == "local" && FFilterName != "local") {
        BaseURL = FService ? FService->GetHttpBase() : std::string(NWSHttpBase);
        ImagePath = "/wwamap/png/";
        FFrameNames.Add(base::LowerCase(setID) + ".png");
        if (LayerCount() == 0) LoadAdvisoryMap(setID);
      } else if (FRegion == "local") {
        ImagePath = std::string(NWSRadarImagePath);
        FFrameNames.Add(setID + "_NCR_0.gif");
        if (animate) ReadImageIndex(FFrameNames, setID);
        if (LayerCount() == 0) LoadLocalLayers(setID);
      } else if (!FRegion.empty()) {
        std::string url = Field(DataModule->ImageSet, "URL");
        size_t slash = url.rfind('/');
        std::string folderPart = slash == std::string::npos ? "" : url.substr(0, slash + 1);
        std::string namePart = slash == std::string::npos ? url : url.substr(slash + 1);
        std::string name;
        if (animate) {
          ImagePath = "/Conus/Loop/";
          std::string lower = base::LowerCase(url);
          bool latest = lower.find("latest") != std::string::npos;
          if (latest && lower.find("small") != std::string::npos)
            name = "NatLoop_Small.gif";
          else if (latest)
            name = "NatLoop.gif";
          else {
            size_t dot = namePart.rfind('.');
            name = namePart.substr(0, dot) + "_loop.gif";
          }
        } else {
          // The row's address is absolute; its path goes to the radar host of the settings, so
          // that the base and the path do not both carry a host.
          base::UrlParts parts;
          ImagePath = base::SplitUrl(folderPart, parts) ? parts.pathQuery : folderPart;
          name = namePart;
        }
        FFrameNames.Add(name);
      }
      // The warnings layer follows the current warnings of the site (read again into the old
      // layer's memory).
      base::PixelBuffer warnings;
      if (FWarningsIndex > 0 && FWarningsIndex < LayerCount()) {
        warnings = std::move(FLayers[static_cast<size_t>(FWarningsIndex)].Pixels);
        FLayers[static_cast<size_t>(FWarningsIndex)] = TRxLayer{};
        FLayerCount = 0;
        for (int i = 0; i < lyCount; ++i)
          if (!FLayers[static_cast<size_t>(i)].Empty()) FLayerCount = i + 1;
        LayersChanged();
      }
      FWarningsIndex = -1;
      if (FRegion == "local" && Option("Warnings")) {
        std::string file = setID + "_Warnings_0.gif";
        std::string bytes;
        if (DownloadFile(radar + "/Warnings/Short/", kImagesFolder, file, std::string(NWSUserAgent),
                         std::string(NWSUserName), &bytes)) {
          AddLayer(lyWarnings, DataRoot() + base::NativeSeparators(kImagesFolder) + service::SafeBaseName(file),
                   TRxLayer::TDraw::OwnTransparency, std::move(warnings), std::move(bytes));
          if (!FLayers[lyWarnings].Empty()) FWarningsIndex = lyWarnings;
        }
      }
    }
  }
  if (Count >= 0 && Count < FFrameNames.Count()) FileName = FFrameNames[Count];
  Count = FFrameNames.Count();
}

void TNWSRxImages::ReadImageIndex(base::TStringList& List, const std::string& ID) {
  // The page as it was written to the cache, without reading the file back.
  std::string page;
  if (!DownloadFile(BaseURL + ImagePath + ID + "/", "Cache\\", "Index.htm", std::string(NWSUserAgent),
                    std::string(NWSUserName), &page) ||
      base::LineCount(page) > kMaxIndexLines)
    return;
  base::TStringList lines;
  lines.LoadFromBytes(page);
  std::string id = base::LowerCase(ID);
  std::vector<std::string> names;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string& line = lines[i];
    std::string lower = base::LowerCase(line);
    if (lower.find("gif") == std::string::npos || lower.find(id) == std::string::npos) continue;
    size_t tag = lower.find("f\">");
    size_t end = lower.find("</a>");
    if (tag == std::string::npos || end == std::string::npos) continue;
    size_t start = tag + 3;
    if (start < line.size() && line[start] == ' ') ++start;
    if (end <= start) continue;
    // Only a plain file name is taken from the page.
    std::string name = service::SafeBaseName(line.substr(start, end - start));
    if (!name.empty()) names.push_back(std::move(name));
  }
  // The page lists the site's frames oldest first, as many as the server keeps: every frame is a
  // download on the window's thread and a file in the profile, so only the newest are taken.
  const size_t first = names.size() > kMaxIndexFrames ? names.size() - kMaxIndexFrames : 0;
  for (size_t i = first; i < names.size(); ++i) List.Add(names[i]);
}

// --- layers ---

int TNWSRxImages::LayerCount() const { return FLayerCount; }

int64_t TNWSRxImages::LayerPixels() const {
  int64_t sum = 0;
  for (const TRxLayer& layer : FLayers) sum += Area(layer.Pixels);
  return sum;
}

int64_t TNWSRxImages::FramePixelBudget() const {
  if (FLayerCount == 0) return service::kRxMaxPicturePixels;
  // The frame is drawn into the picture of the layers: its size counts as well.
  return std::min(service::kRxMaxPicturePixels, kCompositionPixels - LayerPixels());
}

std::array<base::PixelBuffer, TNWSRxImages::lyCount> TNWSRxImages::ClearLayers() {
  std::array<base::PixelBuffer, lyCount> memory;
  for (size_t i = 0; i < FLayers.size(); ++i) {
    memory[i] = std::move(FLayers[i].Pixels);
    FLayers[i] = TRxLayer{};
  }
  FLayerCount = 0;
  LayersChanged();
  return memory;
}

void TNWSRxImages::LayersChanged() { FUnder = {}; }

void TNWSRxImages::ReleasePictures() {
  if (Animating()) return;
  service::TCustomRxImage::ReleasePictures();
  ClearLayers();
}

void TNWSRxImages::AddLayer(int Index, const std::string& FileName, TRxLayer::TDraw Draw, base::PixelBuffer Memory,
                            std::string Bytes) {
  if (PicturesReleased()) return;  // read from the file when the pictures are wanted again
  TRxLayer layer;
  layer.FileName = FileName;
  layer.Draw = Draw;
  try {
    // What the other layers left of the composition's budget (this position's old layer goes).
    const int64_t left = kCompositionPixels - LayerPixels() + Area(FLayers[static_cast<size_t>(Index)].Pixels);
    if (Bytes.empty()) Bytes = service::ReadPictureFile(FileName);
    service::TRxGraphic graphic;
    graphic.LoadFromBytes(Bytes, FileName, left, std::move(Memory));
    // The picture takes the size of the largest layer each way: that, too, is one picture.
    int width = graphic.Width(), height = graphic.Height();
    for (const TRxLayer& other : FLayers) {
      width = std::max(width, other.Pixels.Width());
      height = std::max(height, other.Pixels.Height());
    }
    if (int64_t{width} * height > service::kRxMaxPicturePixels)
      throw base::ImageTooLarge("Map layers too large together (" + std::to_string(width) + " x " +
                                std::to_string(height) + "): " + FileName);
    // A picture opaque by its kind needs no pass over its pixels to say so.
    const bool knownOpaque = graphic.KnownOpaque();
    layer.Pixels = graphic.TakePixels();
    layer.Size = static_cast<int64_t>(Bytes.size());
    if (Draw == TRxLayer::TDraw::KeyColor) {
      // Drawn onto a plain bitmap first: the picture's own transparent pixels become white.
      for (int y = 0; y < layer.Pixels.Height(); ++y) {
        base::Bgra* row = layer.Pixels.Row(y);
        for (int x = 0; x < layer.Pixels.Width(); ++x) {
          uint32_t w;
          std::memcpy(&w, row + x, 4);
          w = (w >> 24) == 0 ? 0xFFFFFFFFu : w | 0xFF000000u;
          std::memcpy(static_cast<void*>(row + x), &w, 4);
        }
      }
      layer.Key = service::TransparentColorOf(layer.Pixels);
      // Opaque now throughout, but drawn only where it is not of its key colour: there it draws.
      layer.Opaque = true;
      layer.Runs = service::TLayerRuns::Of(layer.Pixels, &layer.Key);
    } else {
      layer.Opaque = knownOpaque || service::AllOpaque(layer.Pixels);
      if (!layer.Opaque) layer.Runs = service::TLayerRuns::Of(layer.Pixels);
    }
  } catch (const base::ImageTooLarge& e) {
    // Left out like a layer that cannot be had; no box for what a server sent.
    Refused(e.what());
    return;
  } catch (const std::exception& e) {
    base::ShowMsg(nullptr, e.what(), "Overlay Error", "", "btnHidden", base::MsgIconInformation);
    return;
  }
  FLayers[static_cast<size_t>(Index)] = std::move(layer);
  if (Index + 1 > FLayerCount) FLayerCount = Index + 1;
  LayersChanged();
}

bool TNWSRxImages::FetchOverlay(const std::string& ID, const std::string& Folder, const std::string& Name,
                                const std::string& Ext, std::string& Bytes) {
  Bytes.clear();
  std::string file = ID + "_" + Name + "_Short." + Ext;
  if (base::FileExists(DataPath(kImagesFolder, file))) return true;
  std::string radar = FService ? FService->RadarBase() : std::string(NWSRadarHost);
  return DownloadFile(radar + std::string(NWSOverlaysPath) + Folder + "/Short/", kImagesFolder, file,
                      std::string(NWSUserAgent), std::string(NWSUserName), &Bytes);
}

void TNWSRxImages::LoadLocalLayers(const std::string& ID) {
  const base::THttpDeadlineScope deadline(FLoadDeadline, LoadDeadlineMs);
  ShowProgress = false;
  std::array<base::PixelBuffer, lyCount> memory = ClearLayers();
  if (BackgroundData && !PicturesReleased()) {
    std::string bytes = BackgroundData();
    try {
      TRxLayer background;
      background.Pixels = base::DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), {},
                                           std::move(memory[lyBackground]));
      background.Size = static_cast<int64_t>(bytes.size());
      background.Opaque = true;  // a JPEG's pixels are
      FLayers[lyBackground] = std::move(background);
      FLayerCount = 1;
    } catch (const std::exception&) {
    }
  }
  struct Overlay {
    const char* folder;
    const char* name;
    const char* ext;
    int index;
    TRxLayer::TDraw draw;
  };
  // The cities layer lives in the "Cities" folder of the server but is named "City".
  static constexpr Overlay kOverlays[] = {
      {"Topo", "Topo", "jpg", lyTopography, TRxLayer::TDraw::Opaque},
      {"Rivers", "Rivers", "gif", lyRivers, TRxLayer::TDraw::KeyColor},
      {"County", "County", "gif", lyCounties, TRxLayer::TDraw::OwnTransparency},
      {"Highways", "Highways", "gif", lyHighways, TRxLayer::TDraw::KeyColor},
      {"Cities", "City", "gif", lyCities, TRxLayer::TDraw::OwnTransparency},
  };
  // A layer just downloaded is read from the bytes that were written to its file.
  std::string bytes;
  for (const Overlay& o : kOverlays)
    if (FetchOverlay(ID, o.folder, o.name, o.ext, bytes))
      AddLayer(o.index, DataPath(kImagesFolder, ID + "_" + o.name + "_Short." + o.ext), o.draw,
               std::move(memory[static_cast<size_t>(o.index)]), std::move(bytes));
  ShowProgress = true;
}

void TNWSRxImages::LoadAdvisoryMap(const std::string& ID) {
  if (ID.empty()) return;
  std::array<base::PixelBuffer, lyCount> memory = ClearLayers();
  std::string file = base::LowerCase(ID) + "-is.gif";
  std::string state = DataModule ? Field(DataModule->ImageSet, "State") : "";
  std::string host = FService ? FService->RegionHostOf(StateToRegionCode(state)) : std::string();
  if (!host.empty() && host.back() != '/') host += '/';
  std::string bytes;
  if (base::FileExists(DataPath(kImagesFolder, file)) ||
      DownloadFile(host + "wwamaps/", kImagesFolder, file, std::string(NWSUserAgent), std::string(NWSUserName), &bytes))
    AddLayer(lyBackground, DataPath(kImagesFolder, file), TRxLayer::TDraw::Opaque, std::move(memory[lyBackground]),
             std::move(bytes));
}

// --- composition ---

std::optional<service::TLayerDraw> TNWSRxImages::LayerDraw(int Index) const {
  if (Index < 0 || Index >= FLayerCount) return std::nullopt;
  const TRxLayer& layer = FLayers[static_cast<size_t>(Index)];
  if (layer.Empty()) return std::nullopt;
  return layer.Draw == TRxLayer::TDraw::KeyColor ? service::TLayerDraw::Keyed(layer.Pixels, layer.Key, &layer.Runs)
                                                 : service::TLayerDraw::Over(layer.Pixels, &layer.Runs);
}

void TNWSRxImages::DrawLayers(base::PixelBuffer& Picture, std::initializer_list<int> Indices) const {
  std::vector<service::TLayerDraw> layers;
  layers.reserve(Indices.size());
  for (int index : Indices)
    if (auto draw = LayerDraw(index)) layers.push_back(*draw);
  service::ComposeLayers(Picture, layers);
}

void TNWSRxImages::PaintFrame() {
  if (PicturesReleased()) return;
  // The frame is read first: the picture takes the frame's size when it is drawn, keeping its
  // top-left corner, so the map is composed only where the frame leaves it in the picture.
  const bool radar = Option("Radar");
  const TFrameRead frame = radar ? ReadFrame() : TFrameRead::None;
  base::PixelBuffer* picture = GetCurrentPicture();
  bool advisory = FFilterName == "advisory";
  if (picture && FLayerCount > 0) {
    // The picture takes the size of the map: its largest layer.
    int width = 0, height = 0;
    for (const TRxLayer& layer : FLayers) {
      width = std::max(width, layer.Pixels.Width());
      height = std::max(height, layer.Pixels.Height());
    }
    if (frame == TFrameRead::Ready) {
      width = std::min(width, FFramePicture.Width());
      height = std::min(height, FFramePicture.Height());
    }
    // A ground that covers the whole picture replaces what it held: nothing needs keeping.
    const int covering = advisory ? -1 : CoveringGround(width, height);
    if (covering < 0) service::ResizeKeeping(*picture, width, height);
    if (!advisory) PaintUnderFrame(*picture, width, height, covering);
  }
  if (radar) DrawFrame(frame);
  picture = GetCurrentPicture();
  if (!picture || FLayerCount == 0) return;
  if (advisory) {
    DrawLayers(*picture, {lyBackground});
    return;
  }
  // The layers over the frame are drawn in one composition, a row of the picture at a time.
  const int none = -1;
  DrawLayers(*picture, {Option("Counties") ? lyCounties : none,
                        Option("Highways") && FLayers[lyHighways].Size > kSmallestDrawnLayer ? lyHighways : none,
                        Option("Cities") ? lyCities : none,
                        Option("Warnings") && FLayerCount > lyWarnings && FLayers[lyWarnings].Size > kSmallestDrawnLayer
                            ? lyWarnings
                            : none});
}

int TNWSRxImages::Ground() {
  if (Option("Topography") && !FLayers[lyTopography].Empty()) return lyTopography;
  if (Option("BackGround") && !FLayers[lyBackground].Empty()) return lyBackground;
  return -1;
}

int TNWSRxImages::CoveringGround(int Width, int Height) {
  const int ground = Ground();
  if (ground < 0) return -1;
  const TRxLayer& layer = FLayers[static_cast<size_t>(ground)];
  return layer.Opaque && layer.Pixels.Width() >= Width && layer.Pixels.Height() >= Height ? ground : -1;
}

void TNWSRxImages::PaintUnderFrame(base::PixelBuffer& Picture, int Width, int Height, int Covering) {
  const int ground = Ground();
  const bool rivers = Option("Lakes/Rivers");
  // A ground that covers the picture whole, or the white brush, leaves nothing of what the picture
  // held; then what lies under the frame is the same at every step of an animation, and it is
  // composed once and copied at the next steps while the same layers and options make it.
  const bool covers = ground < 0 || Covering == ground;
  if (Animating() && covers && FUnder.ground == ground && FUnder.rivers == rivers && FUnder.pixels.Width() == Width &&
      FUnder.pixels.Height() == Height) {
    Picture = FUnder.pixels;
    return;
  }
  if (ground >= 0 && covers)
    // Drawn over, an opaque picture is a copy (of the part the picture keeps).
    service::CopyCorner(Picture, FLayers[static_cast<size_t>(ground)].Pixels, Width, Height);
  else if (ground < 0)
    Picture.Fill({255, 255, 255, 255});  // the canvas's white brush
  // What was kept before is not what this makes; its memory stays for the copy while the
  // animation runs (a step that composes again writes into the pages it has).
  FUnder.ground = -2;
  DrawLayers(Picture, {ground >= 0 && !covers ? ground : -1, rivers ? lyRivers : -1});
  if (!Animating() || !covers) {
    FUnder = {};
    return;
  }
  FUnder.pixels = Picture;
  FUnder.ground = ground;
  FUnder.rivers = rivers;
}

void TNWSRxImages::AnimateFrame(service::TCustomRxImage*) {
  Pump();
  base::PixelBuffer* shown = ShowFrame(FrameIndex() + 1);
  if (shown && DisplayPicture() && shown != DisplayPicture()) *DisplayPicture() = *shown;
  Pump();
}

}  // namespace nws
