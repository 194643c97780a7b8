// The image options form driven by messages: the list follows the imagery's options, a tick sets
// the option, the track bar sets the opacity.
#include "app/imagery/img_option_form_win.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/g_label.h"
#include "controls/n_check_list_box.h"
#include "service/rx_image.h"
#include "tests/support/control_driver.h"
#include "win/track_bar.h"

namespace {

// Imagery with four layers, added after the base options; only BackGround and Radar are added with
// the flag set, so the bound list shows rows 0 and 1 ticked and rows 2 and 3 not.
class TLayers : public service::TCustomRxImage {
public:
  TLayers() : TCustomRxImage(nullptr) {}
  void InitOptions() override {
    TCustomRxImage::InitOptions();
    for (const char* name : {"BackGround", "Radar", "Warnings", "Animate"}) {
      // The name goes into the option list first, and that list's order becomes the row order,
      // which the tests below use (Warnings is row 2).
      GetOptions().Add(name);
      AddOption(name, std::string(name) != "Warnings" && std::string(name) != "Animate", "255");
    }
  }
};

struct ImgOptionFormTest : ::testing::Test {
  std::unique_ptr<TImgOptionForm> form = base::MakeUnowned<TImgOptionForm>();
  // A click on the check box of a row.
  void Tick(int row) {
    // The list must have a window before the click. Rows are taken as 18 pixels high and clicked
    // in their middle, inside the check box: row 2 is clicked at y = 45.
    form->clImgOptions->HandleNeeded();
    MouseClick(form->clImgOptions, form->clImgOptions->CheckWidth() / 2, row * 18 + 9);
  }
};

TEST_F(ImgOptionFormTest, TheFormAsDesigned) {
  EXPECT_EQ(form->Caption(), "Image Options");
  EXPECT_EQ(form->ClientWidth(), 270);
  EXPECT_EQ(form->ClientHeight(), 242);
  // Before any imagery is bound, the list holds the nine rows the form was designed with.
  ASSERT_EQ(form->clImgOptions->Count(), 9);
  EXPECT_EQ(form->clImgOptions->Items()[2], "Lakes / Rivers");
  EXPECT_EQ(form->Transparency->Position(), 10);
  EXPECT_EQ(form->Transparency->Max(), 10);
  EXPECT_EQ(form->Transparency->Hint(), "Transparency Level");
}

// With no imagery bound, a tick and a track bar move must go through without effect, and binding
// nullptr empties the designed rows.
TEST_F(ImgOptionFormTest, WithoutImageryTicksAndTheTrackBarChangeNothing) {
  Tick(1);
  form->Transparency->SetPosition(3);
  EXPECT_EQ(form->Images(), nullptr);
  form->SetImages(nullptr);
  EXPECT_EQ(form->clImgOptions->Count(), 0);
}

TEST_F(ImgOptionFormTest, TheListFollowsTheImageryAndTicksSetItsOptions) {
  auto image = service::TCustomRxImage::Make<TLayers>();
  form->SetImages(image.get());
  ASSERT_EQ(form->clImgOptions->Count(), 4);
  EXPECT_EQ(form->clImgOptions->Items()[2], "Warnings");
  EXPECT_TRUE(form->clImgOptions->Checked(0));
  EXPECT_TRUE(form->clImgOptions->Checked(1));
  EXPECT_FALSE(form->clImgOptions->Checked(2));

  std::vector<std::string> changed;
  // The handler records the name at the imagery's current option index, so the test sees which
  // option each tick reached and in what order.
  image->OnOptionChange = [&](service::TCustomRxImage* Sender, bool, std::string&) {
    changed.push_back(Sender->GetOptions()[Sender->OptionIndex()]);
  };
  Tick(2);
  std::string value;
  EXPECT_TRUE(form->clImgOptions->Checked(2));
  EXPECT_TRUE(image->GetOption("Warnings", value));
  // Radar starts ticked, so this tick turns it off.
  Tick(1);
  EXPECT_FALSE(image->GetOption("Radar", value));
  EXPECT_EQ(changed, (std::vector<std::string>{"Warnings", "Radar"}));

  form->SetImages(nullptr);
  EXPECT_EQ(form->clImgOptions->Count(), 0);
}

// Worded in a language list, the rows show the layers' words (a layer the list has no word for by
// its name) and keep their ticks, and a tick still reaches the imagery's layer by its name.
TEST_F(ImgOptionFormTest, TheLayersAreShownByTheirWordsAndTickedByTheirNames) {
  // A fifth layer that the texts below have no word for, so its row keeps its own name.
  class TOtherLayers : public TLayers {
  public:
    void InitOptions() override {
      TLayers::InitOptions();
      GetOptions().Add("Lightning");
      AddOption("Lightning", false, "255");
    }
  };
  auto image = service::TCustomRxImage::Make<TOtherLayers>();
  form->SetImages(image.get());
  base::TStringList texts;
  // Only the caption, the hint and two layers get words; Radar and Animate keep their names, and
  // the label with no line keeps its English caption.
  for (const char* line : {"ImgOptionForm=Bildoptionen", "LayerBackGround=Hintergrund", "LayerWarnings=Warnungen",
                           "TransparencyHint=Transparenzstufe"})
    texts.Add(line);
  form->ApplyTexts(texts);
  EXPECT_EQ(form->Caption(), "Bildoptionen");
  EXPECT_EQ(form->Transparency->Hint(), "Transparenzstufe");
  EXPECT_EQ(form->ImageLabel01->Caption(), "Transparency");
  ASSERT_EQ(form->clImgOptions->Count(), 5);
  const std::vector<std::string> shown = {"Hintergrund", "Radar", "Warnungen", "Animate", "Lightning"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(form->clImgOptions->Items()[i], shown[static_cast<size_t>(i)]) << i;
  EXPECT_TRUE(form->clImgOptions->Checked(0));
  EXPECT_FALSE(form->clImgOptions->Checked(2));
  std::string value;
  Tick(2);
  EXPECT_TRUE(image->GetOption("Warnings", value));
  Tick(4);
  EXPECT_TRUE(image->GetOption("Lightning", value));
  // Worded again while bound: the ticks the user made stay.
  form->ApplyTexts(base::TStringList());
  EXPECT_EQ(form->clImgOptions->Items()[0], "Background");
  EXPECT_TRUE(form->clImgOptions->Checked(2));
  EXPECT_TRUE(form->clImgOptions->Checked(4));
}

TEST_F(ImgOptionFormTest, TheTrackBarSetsTheOpacity) {
  auto image = service::TCustomRxImage::Make<TLayers>();
  form->SetImages(image.get());
  struct Case {
    int position, alpha;
  } cases[] = {{9, 225}, {0, 0}, {4, 100}, {10, 255}};
  for (const Case& c : cases) {
    form->Transparency->SetPosition(c.position);
    EXPECT_EQ(image->Alpha(), c.alpha) << c.position;
  }
}

}  // namespace
