#pragma once
// The National Weather Service imagery: a radar site's latest frame (or its recent frames as an
// animation) composed over the site's map layers, a state's advisory map, or a national image or
// loop, following the current row of the data module's image-set table. Map layers are kept in
// "Images\NWS\" of the data folder between runs; frames go to "Cache\Images\".
#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "base/string_list.h"
#include "service/rx_graphic.h"
#include "service/rx_image.h"

namespace nws {

class TNWxService;

// One map layer: its file, its pixels and how it is drawn.
struct TRxLayer {
  enum class TDraw { Opaque, OwnTransparency, KeyColor };
  std::string FileName;
  base::PixelBuffer Pixels;
  TDraw Draw = TDraw::Opaque;
  base::Bgra Key{255, 255, 255, 255};
  int64_t Size = 0;     // bytes of the file
  bool Opaque = false;  // every pixel of alpha 255
  // Where a layer that is not opaque draws, found when it is read (the composition at every step
  // then reads only those pixels).
  service::TLayerRuns Runs;
  bool Empty() const { return Pixels.Empty(); }
};

class TNWSRxImages : public service::TCustomRxImage {
public:
  // The layer positions of a radar site; a layer that cannot be had leaves its position empty, so
  // the later layers keep theirs.
  enum TLayerIndex { lyBackground, lyTopography, lyRivers, lyCounties, lyHighways, lyCities, lyWarnings, lyCount };
  // The pixels of all map layers and the frame of one composition together: a radar site needs
  // eight pictures of 600 x 550 (2.6 megapixels); the rest is margin, and the whole is what can be
  // decoded in well under a second. A layer beyond it is left out, a frame beyond it refused (the
  // reason goes to OnRefused).
  static constexpr int64_t kCompositionPixels = int64_t{4} * 1024 * 1024;

  TNWSRxImages(base::TComponent* AOwner, TNWxService* Service);

  void SetImageID(const std::string& ID) override;
  std::string GetWebPageURL() override;
  void CheckConnection() override;
  void SetOptionChecked(const std::string& Name, bool Checked) override;
  // The layers go too; the next fetch of the image set reads them again from the images folder.
  void ReleasePictures() override;

  // Adds the frame file names of a radar site's recent frames to List (from the site's directory
  // page): the newest kMaxIndexFrames at most.
  virtual void ReadImageIndex(base::TStringList& List, const std::string& ID);
  static constexpr size_t kMaxIndexFrames = 24;
  // A directory page of more lines than this lists no frames: megabytes of line breaks would make
  // a list of millions of lines.
  static constexpr size_t kMaxIndexLines = 50000;

  const std::string& Region() const { return FRegion; }
  const std::string& FilterName() const { return FFilterName; }
  int WarningsIndex() const { return FWarningsIndex; }
  // Layers present (an empty position counts as present while a later one exists).
  int LayerCount() const;
  const TRxLayer& Layer(int Index) const { return FLayers[static_cast<size_t>(Index)]; }
  const base::TStringList& FrameNames() const { return FFrameNames; }

  // The bytes of the program's own background picture (set by the program; without it the
  // background layer stays empty).
  std::function<std::string()> BackgroundData;

protected:
  void InitOptions() override;
  void InitViews() override;
  void OptionChanged(bool Checked) override;
  void PaintFrame() override;
  int64_t FramePixelBudget() const override;

private:
  void ImageInfo(service::TCustomRxImage* Sender, const std::string& ID, std::string& Folder, std::string& FileName,
                 int& Count);
  void AnimateFrame(service::TCustomRxImage* Sender);
  // Whether the overlay's file (ID_Name_Short.Ext, in the server's folder Folder) is there (Bytes
  // empty) or was downloaded (Bytes, its bytes).
  bool FetchOverlay(const std::string& ID, const std::string& Folder, const std::string& Name, const std::string& Ext,
                    std::string& Bytes);
  void LoadAdvisoryMap(const std::string& ID);
  void LoadLocalLayers(const std::string& ID);
  // Reads the layer at Index from FileName (or from Bytes, the file's bytes as just downloaded), into
  // Memory's memory when that is large enough.
  void AddLayer(int Index, const std::string& FileName, TRxLayer::TDraw Draw, base::PixelBuffer Memory = {},
                std::string Bytes = {});
  // Drops every layer and hands back their pixels by position: the layers read next at the same
  // positions (another site, of the same size as a rule) are decoded into that memory instead of
  // fresh pages, and what is left over is freed when the caller's array goes.
  std::array<base::PixelBuffer, lyCount> ClearLayers();
  int64_t LayerPixels() const;
  // How the layer at Index is drawn; none for a position without a layer (or -1).
  std::optional<service::TLayerDraw> LayerDraw(int Index) const;
  // The layers at Indices (-1 for none) drawn over Picture in their order, in one composition.
  void DrawLayers(base::PixelBuffer& Picture, std::initializer_list<int> Indices) const;
  // The ground and the rivers under the frame, on a picture of the map's size (Width x Height, or
  // the part of it that the frame's size keeps);
  // Covering is CoveringGround of that size, which the caller has already asked.
  void PaintUnderFrame(base::PixelBuffer& Picture, int Width, int Height, int Covering);
  // The ground layer the options choose under the frame (topography, else the background), or -1.
  int Ground();
  // The ground layer that covers a picture of Width x Height whole (from its top-left corner), or -1.
  int CoveringGround(int Width, int Height);
  void LayersChanged();
  bool Option(const std::string& Name);
  std::string ImagesFolder() const;

  TNWxService* FService;
  std::array<TRxLayer, lyCount> FLayers;
  int FLayerCount = 0;
  std::string FRegion;
  std::string FFilterName;
  int FWarningsIndex = 0;
  base::TStringList FFrameNames;
  // What PaintUnderFrame composed while the animation runs, with what made it.
  struct TUnderFrame {
    base::PixelBuffer pixels;
    int ground = -2;
    bool rivers = false;
  } FUnder;
};

}  // namespace nws
