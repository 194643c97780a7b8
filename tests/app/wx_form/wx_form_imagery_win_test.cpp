// Brisa's imagery page under Wine against the fixture server: the image-set and area-filter lists
// bound to the data module, closing them, the options button under another filter, the mouse wheel
// over the picture, and a screenshot of the page with its lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/imagery/img_option_form_win.h"
#include "app/program/program_win.h"
#include "app/advisories/advisory_page_win.h"
#include "app/wx_form/wx_form_win.h"
#include "app/setup/setup_run_win.h"
#include "app/setup/wx_setup_dlg_win.h"
#include "win/std_controls.h"
#include "app/imagery/imagery_page_win.h"
#include "app/common/page_navigator_win.h"
#include "base/http_transport.h"
#include "base/msg_box.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_button.h"
#include "controls/n_check_list_box.h"
#include "controls/n_control.h"
#include "controls/n_label.h"
#include "controls/nz_image.h"
#include "service/data_module.h"
#include "service/rx_image.h"
#include "service/wx_service.h"
#include "win/graphics/bitmap.h"
#include "tests/app/wx_form/brisa_user_win.h"
#include "tests/controls/showcase/screen_shot.h"
#include "tests/support/test_paths.h"
#include "tests/support/control_driver.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/seeded_program_win.h"
#include "win/db_lookup_combo_box.h"
#include "win/graphics/bitmap.h"
#include "win/graphics/graphic.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/timer.h"
#include "win/track_bar.h"
#include "win/tree_view.h"
#include "win/wide.h"

namespace {

constexpr int kSite = 9000;      // a radar site of the fixture server, under the "Local" filter
constexpr int kTwin = 9002;      // the same site under another name
constexpr int kNational = 9001;  // a national image (the "Regional" filter) of the same picture
constexpr int kMissing = 9003;   // a site the fixture server has no pictures for

class BrisaImagery : public ::testing::Test {
protected:
  static void SetUpTestSuite() { app::InstallProgramSeams(); }
  void SetUp() override {
    ASSERT_NE(testsupport::FixturePort(), 0);
    ASSERT_TRUE(app::StartProgram(program, false));
    main = program.Main;
    main->Show();
    showcase::Pump(300);
    ASSERT_NE(main->ImageryPage().ImageryComponent(), nullptr);
    ASSERT_NE(DataModule, nullptr);
    main->Settings()->WriteString("Service0", "RadarHost", testsupport::FixtureUrl("/imagery/nws"));
    base::TClientDataSet& images = DataModule->ImageSet;
    images.AppendRecord({kSite, 0, "United States", "Local", "PA", "KXYZ", "Test site", ""});
    images.AppendRecord({kTwin, 0, "United States", "Local", "PA", "KXYZ", "Twin site", ""});
    images.AppendRecord({kNational, 0, "Conus", "Regional", "", "NATX", "Test national",
                         "https://radar.example/RadarImg/NCR/KXYZ_NCR_0.gif"});
  }
  void TearDown() override { base::ResetUITexts(); }
  // A local set whose pictures the fixture server does not have ("Gone site, PA" in the lists).
  void AddGoneSite() {
    DataModule->ImageSet.AppendRecord({kMissing, 0, "United States", "Local", "PA", "KNOP", "Gone site", ""});
  }

  static std::vector<std::string> Rows(TCustomComboBox* Combo) {
    std::vector<std::string> rows;
    for (int i = 0; i < Combo->Items().Count(); ++i) rows.push_back(Combo->Items()[i]);
    return rows;
  }
  static int RowOf(TCustomComboBox* Combo, const std::string& Text) { return Combo->Items().IndexOf(Text); }
  static void Notify(TCustomComboBox* Combo, WORD Code) {
    SendMessageW(GetParent(Combo->Handle()), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Combo->Handle()), Code),
                 reinterpret_cast<LPARAM>(Combo->Handle()));
  }
  // What the system sends when the user opens the list, picks a row (-1: none) and closes it.
  static void UserChooses(TCustomComboBox* Combo, int Row) {
    Notify(Combo, CBN_DROPDOWN);
    if (Row >= 0) {
      SendMessageW(Combo->Handle(), CB_SETCURSEL, static_cast<WPARAM>(Row), 0);
      Notify(Combo, CBN_SELCHANGE);
    }
    Notify(Combo, CBN_CLOSEUP);
  }
  std::string ImageID() const { return main->ImageryPage().ImageryComponent()->ImageID(); }
  // The radar site on the imagery page, as a user opens it.
  void OpenSite() {
    main->ImageryPage().SelectImagery(kSite);
    main->ImageryPage().RefreshImagery();
    main->Pages().btnTabMouseUp(main->ImageryTab);
    ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
    ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  }
  // The radar site shown and the image options form opened with the page's Options button (null
  // when it did not open).
  TImgOptionForm* OpenOptions() {
    OpenSite();
    MouseClick(main->ImageryPage().iBtnImgOptions, 10, 10);
    TImgOptionForm* form = main->ImageryPage().ImgOptionForm();
    return form && form->Visible() ? form : nullptr;
  }
  // A click on the check box of a row of the options form.
  static void Tick(TImgOptionForm* Form, int Row) {
    Form->clImgOptions->HandleNeeded();
    MouseClick(Form->clImgOptions, Form->clImgOptions->CheckWidth() / 2, Row * 18 + 9);
  }
  base::PixelBuffer PageImage() const { return PaintControlToBitmap(main->ImageryPage().FWxImage)->ToPixels(); }
  // Pumps messages until the imagery shows another frame than From (at most Ms milliseconds).
  int NextFrame(int From, int Ms = 4000) {
    const DWORD start = GetTickCount();
    while (main->ImageryPage().ImageryComponent()->FrameIndex() == From &&
           GetTickCount() - start < static_cast<DWORD>(Ms))
      showcase::Pump(20);
    return main->ImageryPage().ImageryComponent()->FrameIndex();
  }
  // The zoom image shows the whole picture (fitted to its shape: whole one way, centred the other).
  bool ShowsWholePicture() const {
    PaintControlToBitmap(main->ImageryPage().FWxImage);
    const TRect r = main->ImageryPage().FWxImage->ZoomRect();
    const int w = main->ImageryPage().FWxImage->Picture()->Width(),
              h = main->ImageryPage().FWxImage->Picture()->Height();
    return (r.Left == 0 && r.Right == w) || (r.Top == 0 && r.Bottom == h);
  }
  // A click on the Animate check box, where a user clicks.
  void ClickAnimate() {
    const TRect box = main->ImageryPage().Animate->CheckRect();
    MouseClick(main->ImageryPage().Animate, (box.Left + box.Right) / 2, (box.Top + box.Bottom) / 2);
  }
  void Wheel(int Delta) {
    main->ImageryPage().FWxImage->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(Delta))),
                                          0);
  }
  int OptionField(const char* Name) const { return DataModule->OptionSet.FieldByName(Name).AsInteger(); }

  testsupport::SeededFolders folders;
  testsupport::TMsgRecorder boxes;
  app::TProgram program;
  TWxForm* main = nullptr;
};

TEST_F(BrisaImagery, TheListsShowTheServicesFiltersAndTheImageSetsOfTheChosenFilter) {
  main->ImageryPage().SelectImagery(kSite);
  EXPECT_EQ(ImageID(), "Test site");
  // The option row of the service now holds the site, its filter and its ID; the lists show them.
  EXPECT_EQ(OptionField("Location"), kSite);
  EXPECT_EQ(OptionField("Filter"), 0);
  EXPECT_EQ(DataModule->OptionSet.FieldByName("ID").AsString(), "KXYZ");
  EXPECT_EQ(Rows(main->ImageryPage().dbFilters), (std::vector<std::string>{"Local", "Regional", "National"}));
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Local");
  EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Test site, PA");
  EXPECT_GE(RowOf(main->ImageryPage().dblImages, "Twin site, PA"), 0);
  EXPECT_GE(RowOf(main->ImageryPage().dblImages, "Denver, CO"), 0);
  EXPECT_LT(RowOf(main->ImageryPage().dblImages, "Test national"), 0);  // another filter's row
  EXPECT_EQ(main->ImageryPage().dblImages->DropDownRows(), 10);

  // An unknown key keeps the image and the filter; the settings take the key all the same.
  main->ImageryPage().SelectImagery(123456);
  EXPECT_EQ(ImageID(), "Test site");
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Local");
  EXPECT_EQ(main->Settings()->ReadInteger("Service0", "Radar", 0), 123456);

  // The page's own pictures: the legend under the image and the picture of the control panel.
  for (TImage* image : {main->ImageryPage().ImageLegend, main->ImageryPage().ImageryAd}) {
    ASSERT_NE(image->Picture()->Graphic(), nullptr) << image->Name();
    EXPECT_GT(image->Picture()->Graphic()->Width(), 0);
  }
  EXPECT_LE(main->ImageryPage().ImageFade->Width(), 587);
}

TEST_F(BrisaImagery, ClosingTheImageListLoadsOnlyAChangedChoice) {
  main->ImageryPage().SelectImagery(kSite);
  main->ImageryPage().RefreshImagery();
  main->Pages().btnTabMouseUp(main->ImageryTab);
  ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);

  // Closed on the row it showed (or on none): nothing is loaded or painted again.
  main->ImageryPage().FWxImage->Picture()->SetGraphic(nullptr);
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Test site, PA"));
  UserChooses(main->ImageryPage().dblImages, -1);
  EXPECT_EQ(ImageID(), "Test site");
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);

  // Another row: the imagery shows it, and the option row holds its key.
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Twin site, PA"));
  EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Twin site, PA");
  EXPECT_EQ(ImageID(), "Twin site");
  EXPECT_EQ(OptionField("Location"), kTwin);
  ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  EXPECT_GT(main->ImageryPage().FWxImage->Picture()->Graphic()->Width(), 0);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The lists picked with the real pointer: under Wine the list closes before it reports the
// selection, and the picked set is fetched and shown all the same.
TEST_F(BrisaImagery, ASetPickedWithTheMouseIsFetchedAndShownUnderItsName) {
  OpenSite();
  SetForegroundWindow(main->Handle());
  showcase::Pump(200);
  const int twin = RowOf(main->ImageryPage().dblImages, "Twin site, PA");
  ASSERT_GE(twin, 0);
  main->ImageryPage().FWxImage->Picture()->SetGraphic(nullptr);
  ASSERT_TRUE(testsupport::RealClickListRow(main->ImageryPage().dblImages->Handle(), twin));
  DWORD start = GetTickCount();
  while ((main->ImageryPage().dblImages->DroppedDown() || ImageID() != "Twin site") && GetTickCount() - start < 10000)
    showcase::Pump(20);
  EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Twin site, PA");
  EXPECT_EQ(ImageID(), "Twin site");
  EXPECT_EQ(OptionField("Location"), kTwin);
  ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);

  const int regional = RowOf(main->ImageryPage().dbFilters, "Regional");
  ASSERT_GE(regional, 0);
  ASSERT_TRUE(testsupport::RealClickListRow(main->ImageryPage().dbFilters->Handle(), regional));
  start = GetTickCount();
  while ((main->ImageryPage().dbFilters->DroppedDown() || OptionField("Filter") == 0) && GetTickCount() - start < 10000)
    showcase::Pump(20);
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Regional");
  EXPECT_EQ(DataModule->ImageSet.Filter(), DataModule->FilterSet.FieldByName("Filter").AsString());
  EXPECT_LT(RowOf(main->ImageryPage().dblImages, "Twin site, PA"), 0);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// A set whose pictures the host does not have: the status line says which set failed.
TEST_F(BrisaImagery, AnImageSetWhosePicturesCannotBeFetchedSaysSoOnTheStatusLine) {
  AddGoneSite();
  OpenSite();
  const std::string before = main->glCurrentTime->Caption();
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
  EXPECT_EQ(ImageID(), "Gone site");
  EXPECT_EQ(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(),
            main->ImageryTab->Caption() + ": the pictures of Gone site, PA could not be fetched.")
      << "before: " << before;
  // The line is read whole, and no picture of the set chosen before stays under this one's name.
  TBitmap probe{8, 8};
  probe.Canvas()->Font()->Assign(main->glCurrentTime->Font());
  EXPECT_LE(probe.Canvas()->TextWidth(main->glCurrentTime->Caption()), main->glCurrentTime->Width());
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  // The page as the user sees it then (shots/imagery_set_not_fetched.png).
  showcase::Pump(300);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("imagery_set_not_fetched.png")));

  // A set that loads shows its time again.
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Test site, PA"));
  EXPECT_GT(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption().find("could not be fetched"), std::string::npos);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// A refresh of a set whose pictures do not come, from the page's Refresh button, the page shown
// again or the setup dialog's choice of that set: the status line says so, as a pick from the page's list does, and
// the radar of the site shown before does not come back under the new set's name.
TEST_F(BrisaImagery, ARefreshOfASetWhosePicturesDoNotComeSaysSoWhicheverWayItRuns) {
  AddGoneSite();
  const struct {
    const char* way;
    std::function<void()> chooseAndRefresh;
  } ways[] = {
      {"the Refresh button",
       [&] {
         UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
         TnButton* refresh = main->ImageryPage().iBtnImgRefresh;
         MouseClick(refresh, refresh->Width() / 2, refresh->Height() / 2);
       }},
      {"the page shown again",
       [&] {
         UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
         main->Pages().btnTabMouseUp(main->CurrentTab);
         main->Pages().btnTabMouseUp(main->ImageryTab);
       }},
      {"the setup dialog",
       [&] {
         app::TSetupRun::SetupRunner = [](TWxSetupDlg& Dialog) {
           UserChooses(Dialog.ImageBox, RowOf(Dialog.ImageBox, "Gone site, PA"));
           return mrOk;
         };
         main->ShowSetup(2);
         app::TSetupRun::SetupRunner = nullptr;
       }},
  };
  for (const auto& w : ways) {
    SCOPED_TRACE(w.way);
    OpenSite();
    w.chooseAndRefresh();
    showcase::Pump(100);
    ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
    EXPECT_EQ(ImageID(), "Gone site");
    EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Gone site, PA");
    EXPECT_EQ(OptionField("Location"), kMissing);
    EXPECT_EQ(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
    EXPECT_EQ(main->glCurrentTime->Caption(),
              main->ImageryTab->Caption() + ": the pictures of Gone site, PA could not be fetched.");
    EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr)
        << "the radar of the site shown before is back under the new set's name";
  }
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// Two presses of the down arrow key on the closed set list, the second while the first one's set
// is still downloading its map layers (the download pumps messages): the set of the last press is
// loaded once the first is done, and the page speaks of the set its list names.
TEST_F(BrisaImagery, ASetPickedWhileAnotherLoadsIsLoadedAfterIt) {
  // The list is in the order of the keys: the gone site, then two sites whose layers are not yet
  // kept, so that they are downloaded (the fixture server has none of the last one's pictures).
  AddGoneSite();
  DataModule->ImageSet.AppendRecord({9005, 0, "United States", "Local", "PA", "KSML", "Other site", ""});
  DataModule->ImageSet.AppendRecord({9006, 0, "United States", "Local", "PA", "KLST", "Last site", ""});
  OpenSite();
  TDBLookupComboBox* list = main->ImageryPage().dblImages;
  UserChooses(list, RowOf(list, "Gone site, PA"));
  ASSERT_EQ(ImageID(), "Gone site");
  const int gone = RowOf(list, "Gone site, PA");
  ASSERT_EQ(RowOf(list, "Other site, PA"), gone + 1);
  ASSERT_EQ(RowOf(list, "Last site, PA"), gone + 2);
  auto press = [list] {
    PostMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 1);
    PostMessageW(list->Handle(), WM_KEYUP, VK_DOWN, static_cast<LPARAM>(0xC0000001u));
  };
  // The second press comes while the first one's set asks for its first map layer, and is taken
  // from the queue by the messages that download pumps.
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  auto transport = std::make_shared<brisauser::TInputMidDownload>(base::DefaultHttpTransport(), press, 200);
  transport->UrlPart = "KSML";
  transport->Armed = true;
  imagery->SetTransport(transport);
  press();
  showcase::Pump(500);
  imagery->SetTransport(nullptr);
  ASSERT_TRUE(transport->Given);
  EXPECT_EQ(list->Text(), "Last site, PA");
  EXPECT_EQ(ImageID(), "Last site");
  EXPECT_EQ(OptionField("Location"), 9006);
  EXPECT_EQ(main->glCurrentTime->Caption(),
            main->ImageryTab->Caption() + ": the pictures of Last site, PA could not be fetched.");
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// A change to the imagery made while a set loads (its frame is downloading, which pumps messages):
// the radar's opacity moved in the image options form, a layer unticked there, the radar switched
// on. Each waits for the load and then applies to the set it loaded: the frame list is the set's
// own, not one refilled under the running load, the change is not lost, and the page shows it.
TEST_F(BrisaImagery, AnImageryChangeMadeWhileASetLoadsIsAppliedAfterIt) {
  TImgOptionForm* form = OpenOptions();
  ASSERT_NE(form, nullptr);
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  const int radar = form->clImgOptions->Items().IndexOf("Radar");
  ASSERT_GE(radar, 0);
  std::string value;
  ASSERT_TRUE(imagery->GetOption("Radar", value));
  ASSERT_EQ(imagery->Alpha(), 255);
  auto frames = [imagery] {
    std::vector<std::string> list;
    for (int i = 0; i < imagery->Frames().Count(); ++i) list.push_back(imagery->Frames()[i]);
    return list;
  };
  const struct {
    const char* change;
    std::function<void()> make;  // the user's input, as it arrives
    std::function<bool()> made;
    bool repaints;  // the still picture changes with it
  } changes[] = {
      {"the opacity moved", [&] { SendKey(form->Transparency, VK_LEFT); },
       [&] { return form->Transparency->Position() == 9 && imagery->Alpha() == 225; }, true},
      {"a layer unticked", [&] { Tick(form, radar); },
       [&] { return !imagery->GetOption("Radar", value) && !form->clImgOptions->Checked(radar); }, true},
      {"the radar switched on", [&] { ClickAnimate(); }, [&] { return imagery->Animating(); }, false},
  };
  const char* sets[] = {"Twin site, PA", "Test site, PA"};
  int pick = 0;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.change);
    // The set's frame is downloaded again (not read from the disk), and the change made during it.
    const std::vector<std::string> before = frames();
    ASSERT_FALSE(before.empty());
    const base::PixelBuffer shown = PageImage();
    for (const std::string& file : before) DeleteFileW(win::Wide(file).c_str());
    auto transport = std::make_shared<brisauser::TInputMidDownload>(base::DefaultHttpTransport(), c.make, 200);
    transport->UrlPart = "_NCR_0.gif";
    transport->Armed = true;
    imagery->SetTransport(transport);
    const char* set = sets[pick++ % 2];
    UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, set));
    imagery->SetTransport(nullptr);
    ASSERT_TRUE(transport->Given);
    EXPECT_EQ(main->ImageryPage().dblImages->Text(), set);
    EXPECT_TRUE(c.made());
    const std::vector<std::string> loaded = frames();
    EXPECT_FALSE(loaded.empty());
    imagery->LoadFrames(imagery->ImageID());
    EXPECT_EQ(loaded, frames()) << "the frame list was refilled under the running load";
    ASSERT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
    // The page shows the picture as the change left it (both sets show the same site).
    if (c.repaints) {
      EXPECT_NE(PageImage(), shown);
    }
  }
  ClickAnimate();
  form->Hide();
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The imagery's status line in the language chosen while it stands: a served set whose pictures
// did not come is said again in that language and in English again, and so is the time of a set
// that came, under the imagery tab's word of each language.
TEST_F(BrisaImagery, TheImageryLineIsSaidAgainInTheLanguageChosenWhileItStands) {
  struct Case {
    const char* code;
    const char* failed;    // the failure line after the tab's word
    const char* zoomHint;  // how the zoom bar's hint begins
  };
  const Case cases[] = {
      {"DEU", "die Bilder von Gone site, PA konnten nicht geladen werden.", "Mausrad"},
      {"ESN", "no se pudieron obtener las im\xC3\xA1genes de Gone site, PA.", "Rueda del rat\xC3\xB3n"},
      {"FRA",
       "les images de Gone site, PA n'ont pas pu \xC3\xAAtre r\xC3\xA9"
       "cup\xC3\xA9r\xC3\xA9"
       "es.",
       "Molette"},
  };
  AddGoneSite();
  OpenSite();
  // The language picked in the setup dialog with its language button, and the dialog OK'd.
  auto choose = [&](const std::string& Code) {
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& dialog) {
      dialog.LanguageChooser = [&](const std::string&) { return Code; };
      SendMessageW(dialog.btnLanguage->Handle(), BM_CLICK, 0, 0);
      return mrOk;
    };
    main->ShowSetup(2);
    app::TSetupRun::SetupRunner = nullptr;
    showcase::Pump(100);
    ASSERT_EQ(main->iLanguage->Caption(), Code);
    ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
  };
  const std::string english = "Imagery: the pictures of Gone site, PA could not be fetched.";
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
  ASSERT_EQ(main->glCurrentTime->Caption(), english);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    choose(c.code);
    EXPECT_NE(main->ImageryTab->Caption(), "Imagery");
    EXPECT_EQ(main->glCurrentTime->Caption(), main->ImageryTab->Caption() + ": " + c.failed);
    EXPECT_EQ(main->ImageryPage().ZoomBar->Hint().rfind(c.zoomHint, 0), 0u) << main->ImageryPage().ZoomBar->Hint();
    // The page as the user sees it then (shots/imagery_not_fetched_DEU.png and the others).
    showcase::Pump(300);
    EXPECT_TRUE(showcase::SaveWindow(main->Handle(),
                                     testsupport::ShotPath(std::string("imagery_not_fetched_") + c.code + ".png")));
    choose("ENU");
    EXPECT_EQ(main->glCurrentTime->Caption(), english);
  }

  // A set that came: its time, said again under the German tab's word and the English one.
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Twin site, PA"));
  ASSERT_GT(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
  const std::string line = main->glCurrentTime->Caption();
  ASSERT_EQ(line.rfind("Imagery: ", 0), 0u) << line;
  const std::string time = line.substr(std::string("Imagery: ").size());
  choose("DEU");
  EXPECT_EQ(main->glCurrentTime->Caption(), main->ImageryTab->Caption() + ": " + time);
  choose("ENU");
  EXPECT_EQ(main->glCurrentTime->Caption(), line);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The image options form opened with the page's button stays open while the user picks another
// language with the language label: its caption, label, hint and layers take the new words, the
// ticks stay, and a tick still switches the imagery's layer by its own name; the picture's and the
// button's hints follow too. English again at the end.
TEST_F(BrisaImagery, TheOpenImageOptionsFormTakesTheWordsOfTheLanguageChosen) {
  struct Case {
    int row;  // in the language dialog
    const char* code;
    const char* caption;
    const char* label;
    const char* hint;
    const char* background;
    const char* lakes;
    const char* pictureHint;  // how the picture's hint begins
    const char* optionsHint;  // the options button's hint
  };
  const Case cases[] = {
      {0, "DEU", "Bildoptionen", "Transparenz", "Transparenzstufe", "Hintergrund", "Seen / Fl\xC3\xBCsse",
       "Mausrad: vergr\xC3\xB6\xC3\x9F"
       "ern",
       "Erweiterte Bildoptionen"},
      {2, "ESN", "Opciones de imagen", "Transparencia", "Nivel de transparencia", "Fondo", "Lagos / R\xC3\xADos",
       "Rueda del rat\xC3\xB3n: acercar", "Opciones de imagen ampliadas"},
      {3, "FRA", "Options de l'image", "Transparence", "Niveau de transparence", "Fond de carte",
       "Lacs / Rivi\xC3\xA8res", "Molette : zoom avant",
       "Options d'image avanc\xC3\xA9"
       "es"},
      {1, "ENU", "Image Options", "Transparency", "Transparency Level", "Background", "Lakes / Rivers",
       "Mouse Wheel:       Zoom In/Zoom Out\nDrag Left Mouse:   Pan Image\nDrag Right Mouse: Define Zoom Area",
       "Extended Image Options"},
  };
  TImgOptionForm* form = OpenOptions();
  ASSERT_NE(form, nullptr);
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  const int warnings = form->clImgOptions->Items().IndexOf("Warnings");
  ASSERT_GE(warnings, 0);
  ASSERT_EQ(form->LayerName(warnings), "Warnings");
  EXPECT_EQ(form->Transparency->Hint(), "Transparency Level");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    std::string value;
    const bool shown = imagery->GetOption("Warnings", value);
    brisauser::ChooseLanguageRow(c.row);
    MouseClick(main->iLanguage, 10, 10);
    ASSERT_EQ(main->iLanguage->Caption(), c.code);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(form->Caption(), c.caption);
    EXPECT_EQ(form->ImageLabel01->Caption(), c.label);
    EXPECT_EQ(form->Transparency->Hint(), c.hint);
    ASSERT_EQ(form->clImgOptions->Count(), 9);
    EXPECT_EQ(form->clImgOptions->Items()[0], c.background);
    EXPECT_EQ(form->clImgOptions->Items()[2], c.lakes);
    EXPECT_EQ(form->clImgOptions->Checked(warnings), shown);
    EXPECT_EQ(main->ImageryPage().FWxImage->Hint().rfind(c.pictureHint, 0), 0u) << main->ImageryPage().FWxImage->Hint();
    EXPECT_EQ(main->ImageryPage().iBtnImgOptions->Hint(), c.optionsHint);
    // The form as the user sees it (shots/image_options_DEU.png and the others).
    showcase::Pump(100);
    EXPECT_TRUE(
        showcase::SaveWindow(form->Handle(), testsupport::ShotPath(std::string("image_options_") + c.code + ".png")));
    // A tick on the row of the warnings switches the imagery's "Warnings" layer.
    Tick(form, warnings);
    EXPECT_EQ(imagery->GetOption("Warnings", value), !shown);
    EXPECT_EQ(form->clImgOptions->Checked(warnings), !shown);
  }
  form->Hide();
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// A set whose pictures did not come, then the setup dialog closed without a change: the list
// still names the set the page shows, and a pick of the configured set fetches it. Picks are made
// with the real pointer, as under Wine.
TEST_F(BrisaImagery, TheSetListNamesTheShownSetAfterTheSetupDialog) {
  AddGoneSite();
  OpenSite();
  SetForegroundWindow(main->Handle());
  showcase::Pump(200);
  TDBLookupComboBox* list = main->ImageryPage().dblImages;
  auto pick = [&](const std::string& Text, const std::string& Set) {
    const int row = RowOf(list, Text);
    ASSERT_GE(row, 0) << Text;
    ASSERT_TRUE(testsupport::RealClickListRow(list->Handle(), row));
    const DWORD start = GetTickCount();
    while ((list->DroppedDown() || ImageID() != Set) && GetTickCount() - start < 10000) showcase::Pump(20);
  };
  for (TModalResult result : {mrOk, mrCancel}) {
    SCOPED_TRACE(result == mrOk ? "OK" : "Cancel");
    pick("Gone site, PA", "Gone site");
    ASSERT_EQ(ImageID(), "Gone site");
    ASSERT_EQ(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);

    app::TSetupRun::SetupRunner = [result](TWxSetupDlg&) { return result; };
    main->ShowSetup(2);
    app::TSetupRun::SetupRunner = nullptr;
    showcase::Pump(100);
    ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
    EXPECT_EQ(list->Text(), "Gone site, PA");
    EXPECT_EQ(OptionField("Location"), kMissing);
    EXPECT_EQ(ImageID(), "Gone site");
    // The page as the user sees it then (shots/imagery_list_after_setup.png).
    if (result == mrOk) {
      showcase::Pump(300);
      EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("imagery_list_after_setup.png")));
    }

    // The configured set, picked from the list, is fetched and shown.
    pick("Test site, PA", "Test site");
    EXPECT_EQ(list->Text(), "Test site, PA");
    EXPECT_EQ(ImageID(), "Test site");
    EXPECT_GT(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
    EXPECT_EQ(main->glCurrentTime->Caption().find("could not be fetched"), std::string::npos)
        << main->glCurrentTime->Caption();
    EXPECT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  }
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The page under another area than the configured set's: the setup dialog shows the configured
// set under its own area, and the page keeps the area and the set it shows.
TEST_F(BrisaImagery, TheSetupDialogShowsTheConfiguredSetUnderItsOwnArea) {
  OpenSite();
  UserChooses(main->ImageryPage().dbFilters, RowOf(main->ImageryPage().dbFilters, "Regional"));
  ASSERT_EQ(main->ImageryPage().dbFilters->Text(), "Regional");
  ASSERT_EQ(main->Settings()->ReadInteger("Service0", "Radar", 0), kSite);
  const std::string pageSet = main->ImageryPage().dblImages->Text();
  const std::string pageID = ImageID();
  for (TModalResult result : {mrCancel, mrOk}) {
    SCOPED_TRACE(result == mrOk ? "OK" : "Cancel");
    std::string shownSet, shownArea;
    app::TSetupRun::SetupRunner = [&](TWxSetupDlg& Dialog) {
      shownSet = Dialog.ImageBox->Text();
      shownArea = Dialog.FilterBox->Text();
      return result;
    };
    main->ShowSetup(2);
    app::TSetupRun::SetupRunner = nullptr;
    showcase::Pump(100);
    EXPECT_EQ(shownSet, "Test site, PA");
    EXPECT_EQ(shownArea, "Local");
    EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Regional");
    EXPECT_EQ(OptionField("Filter"), 1);
    EXPECT_EQ(main->ImageryPage().dblImages->Text(), pageSet);
    EXPECT_EQ(ImageID(), pageID);
  }
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// An area chosen in the setup dialog's filter box only narrows the dialog's own list of sets: after
// Cancel, and after OK with another change to apply, the imagery page lists its sets under the
// area it had, its option row keeps that area, and the set it names is the one it shows and
// fetches when the page is shown again (the imagery reads the image table's row as it fetches).
TEST_F(BrisaImagery, AnAreaChosenInTheSetupDialogLeavesThePagesAreaAfterOkAndCancel) {
  OpenSite();
  const struct {
    const char* pageArea;  // the area the page shows, and a set of it other than its first
    const char* pageSet;
    const char* dialogArea;
  } cases[] = {{"Local", "Test site, PA", "Regional"}, {"Regional", "Test national", "National"}};
  for (const auto& c : cases) {
    UserChooses(main->ImageryPage().dbFilters, RowOf(main->ImageryPage().dbFilters, c.pageArea));
    ASSERT_EQ(main->ImageryPage().dbFilters->Text(), c.pageArea);
    UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, c.pageSet));
    ASSERT_EQ(main->ImageryPage().dblImages->Text(), c.pageSet);
    ASSERT_GT(RowOf(main->ImageryPage().dblImages, c.pageSet), 0);
    const int pageFilterKey = OptionField("Filter");
    const std::string pageFilter = DataModule->ImageSet.Filter();
    const std::vector<std::string> pageSets = Rows(main->ImageryPage().dblImages);
    const std::string pageSet = main->ImageryPage().dblImages->Text();
    const std::string pageID = ImageID();
    for (TModalResult result : {mrCancel, mrOk}) {
      SCOPED_TRACE(std::string(c.pageArea) + (result == mrOk ? ", OK" : ", Cancel"));
      std::string chosen;
      std::vector<std::string> dialogSets;
      app::TSetupRun::SetupRunner = [&](TWxSetupDlg& Dialog) {
        Dialog.Show();
        SetForegroundWindow(Dialog.Handle());
        Dialog.Tree->SetSelected(Dialog.Tree->Find("Imagery"));
        showcase::Pump(200);
        const int row = RowOf(Dialog.FilterBox, c.dialogArea);
        EXPECT_GE(row, 0);
        if (row >= 0 && testsupport::RealClickListRow(Dialog.FilterBox->Handle(), row))
          testsupport::PumpUntil(
              [&] { return !Dialog.FilterBox->DroppedDown() && Dialog.FilterBox->Text() == c.dialogArea; }, 10000);
        showcase::Pump(100);
        chosen = Dialog.FilterBox->Text();
        dialogSets = Rows(Dialog.ImageBox);
        // OK has something to apply: the refresh interval, which reloads no provider.
        if (result == mrOk) Dialog.SettingControls.at("ccInterval")->SetText("30");
        Dialog.Hide();
        return result;
      };
      // Opened from the weather page, as the setup button is usually clicked.
      main->Pages().btnTabMouseUp(main->CurrentTab);
      main->ShowSetup(1);
      app::TSetupRun::SetupRunner = nullptr;
      showcase::Pump(100);
      EXPECT_EQ(chosen, c.dialogArea);
      EXPECT_NE(dialogSets, pageSets);
      EXPECT_EQ(main->ImageryPage().dbFilters->Text(), c.pageArea);
      EXPECT_EQ(DataModule->ImageSet.Filter(), pageFilter);
      EXPECT_TRUE(DataModule->ImageSet.Filtered());
      EXPECT_EQ(OptionField("Filter"), pageFilterKey);
      EXPECT_EQ(Rows(main->ImageryPage().dblImages), pageSets);
      // The picture is still the set the page names, and coming back to the page fetches that
      // set again.
      EXPECT_EQ(main->ImageryPage().dblImages->Text(), pageSet);
      EXPECT_EQ(ImageID(), pageID);
      EXPECT_EQ(DataModule->ImageSet.FieldByName("Name").AsString(), pageID);
      main->ImageryPage().FWxImage->Picture()->SetGraphic(nullptr);
      main->Pages().btnTabMouseUp(main->ImageryTab);
      testsupport::PumpUntil([&] { return main->ImageryPage().FWxImage->Picture()->Graphic() != nullptr; }, 10000);
      EXPECT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
      EXPECT_EQ(main->glCurrentTime->Caption().find(pageSet), std::string::npos) << main->glCurrentTime->Caption();
      EXPECT_EQ(ImageID(), pageID);
    }
  }
  EXPECT_EQ(main->Settings()->ReadInteger("Wx", "ccInterval", 0), 30);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

TEST_F(BrisaImagery, AnotherFilterFallsBackToTheConfiguredImageAndOnlyLocalHasExtendedOptions) {
  main->ImageryPage().SelectImagery(kSite);
  main->ImageryPage().RefreshImagery();
  main->Pages().btnTabMouseUp(main->ImageryTab);
  main->ImageryPage().iBtnImgOptionsMouseUp();  // "Local": the layers of the radar site
  ASSERT_NE(main->ImageryPage().ImgOptionForm(), nullptr);
  EXPECT_TRUE(main->ImageryPage().ImgOptionForm()->Visible());
  main->ImageryPage().ImgOptionForm()->Hide();
  EXPECT_TRUE(boxes.Shown.empty());

  // "Regional" does not list the site shown: the configured image set is taken when listed.
  main->Settings()->WriteInteger("Service0", "Radar", kNational);
  main->ImageryPage().Animate->SetChecked(true);
  main->ImageryPage().ZoomBar->SetPosition(4);
  UserChooses(main->ImageryPage().dbFilters, RowOf(main->ImageryPage().dbFilters, "Regional"));
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Regional");
  EXPECT_FALSE(main->ImageryPage().Animate->Checked());  // the animation stopped first
  EXPECT_FALSE(main->ImageryPage().ImageryComponent()->Animating());
  EXPECT_EQ(ImageID(), "Test national");
  EXPECT_EQ(OptionField("Filter"), 1);
  EXPECT_EQ(OptionField("Location"), kNational);
  EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Test national");
  EXPECT_LT(RowOf(main->ImageryPage().dblImages, "Test site, PA"), 0);
  EXPECT_EQ(main->ImageryPage().ZoomBar->Position(), 4);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 4);

  // With a provider that has layers, "Regional" still has no extended options.
  main->ImageryPage().iBtnImgOptionsMouseUp();
  ASSERT_EQ(boxes.Shown.size(), 1u);
  EXPECT_EQ(boxes.Shown[0].Message, "Sorry, there are no extended options for the current Imagery.");
  EXPECT_EQ(boxes.Shown[0].Caption, "Imagery Options");

  // A filter that lists the image shown keeps it.
  UserChooses(main->ImageryPage().dbFilters, RowOf(main->ImageryPage().dbFilters, "National"));
  EXPECT_EQ(ImageID(), "Test national");
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// An area filter whose image set sends no picture: said as the image list says it, with no
// picture of the set before under the new name, and the filter stays the one chosen.
TEST_F(BrisaImagery, AFilterWhoseImageCannotBeFetchedSaysSoAndStaysChosen) {
  constexpr int kGoneNational = 9004;
  DataModule->ImageSet.AppendRecord({kGoneNational, 0, "Conus", "Regional", "", "GONE", "Gone national",
                                     "https://radar.example/RadarImg/NCR/GONE_NCR_0.gif"});
  OpenSite();
  main->Settings()->WriteInteger("Service0", "Radar", kGoneNational);
  // A click on a row of the open list, in the order Wine's combo box tells it: the close-up comes
  // before the change of selection.
  Notify(main->ImageryPage().dbFilters, CBN_DROPDOWN);
  SendMessageW(main->ImageryPage().dbFilters->Handle(), CB_SETCURSEL,
               static_cast<WPARAM>(RowOf(main->ImageryPage().dbFilters, "Regional")), 0);
  Notify(main->ImageryPage().dbFilters, CBN_CLOSEUP);
  Notify(main->ImageryPage().dbFilters, CBN_SELCHANGE);
  EXPECT_EQ(ImageID(), "Gone national");
  EXPECT_EQ(main->ImageryPage().dblImages->Text(), "Gone national");
  EXPECT_EQ(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
  EXPECT_EQ(main->glCurrentTime->Caption(),
            main->ImageryTab->Caption() + ": the pictures of Gone national could not be fetched.");
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr)
      << "the radar of the set before stays under the new name";
  // What the user sees a moment later: the filter chosen, not the one before.
  showcase::Pump(300);
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Regional");
  EXPECT_EQ(OptionField("Filter"), 1);
  EXPECT_TRUE(showcase::SaveWindow(main->Handle(), testsupport::ShotPath("imagery_filter_not_fetched.png")));

  // Back to "Local": its site shows again, with its time.
  main->Settings()->WriteInteger("Service0", "Radar", kSite);
  UserChooses(main->ImageryPage().dbFilters, RowOf(main->ImageryPage().dbFilters, "Local"));
  EXPECT_EQ(main->ImageryPage().dbFilters->Text(), "Local");
  EXPECT_GT(main->ImageryPage().ImageryComponent()->Frames().Count(), 0);
  EXPECT_NE(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr);
  EXPECT_EQ(main->glCurrentTime->Caption().find("could not be fetched"), std::string::npos);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

TEST_F(BrisaImagery, TheWheelOverThePictureZoomsWithinItsLevels) {
  auto wheel = [this](int Delta) {
    main->ImageryPage().FWxImage->Perform(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(static_cast<short>(Delta))),
                                          0);
  };
  main->ImageryPage().FWxImage->SetZoom(3);
  wheel(120);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 4);
  EXPECT_EQ(main->ImageryPage().ZoomBar->Position(), 4);
  wheel(-120);
  wheel(-120);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 2);
  main->ImageryPage().FWxImage->SetZoom(0);
  wheel(-120);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 0);
  main->ImageryPage().FWxImage->SetZoom(9);
  wheel(120);
  EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 9);
  EXPECT_EQ(main->ImageryPage().ZoomBar->Position(), 9);
}

TEST_F(BrisaImagery, ClickingAnimateStepsThroughTheFramesOnThePageUntilClickedAgain) {
  OpenSite();
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  const base::PixelBuffer still = PageImage();
  ClickAnimate();
  ASSERT_TRUE(main->ImageryPage().Animate->Checked());
  ASSERT_TRUE(imagery->Animating());
  ASSERT_EQ(imagery->Frames().Count(), 3);  // the newest frame and the two of the directory page
  std::set<int> seen{imagery->FrameIndex()};
  bool pictureChanged = false;
  int frame = imagery->FrameIndex();
  for (int step = 0; step < 4; ++step) {
    frame = NextFrame(frame);
    seen.insert(frame);
    pictureChanged = pictureChanged || PageImage() != still;
  }
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_TRUE(pictureChanged);

  ClickAnimate();
  EXPECT_FALSE(main->ImageryPage().Animate->Checked());
  EXPECT_FALSE(imagery->Animating());
  EXPECT_EQ(imagery->FrameIndex(), 0);
  showcase::Pump(400);
  EXPECT_EQ(imagery->FrameIndex(), 0);  // no step after the stop
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The page's drawn controls are stops of the window's keyboard ring as its lists and zoom bar
// are: Tab from the set list reaches Animate, which Space ticks and unticks as a click does, and
// from the zoom bar Options, whose Enter opens the options form, then Refresh.
TEST_F(BrisaImagery, TabReachesAnimateOptionsAndRefreshAndTheKeysPressThem) {
  OpenSite();
  app::TImageryPage& page = main->ImageryPage();
  testsupport::TRealKeyboard keyboard;
  auto focusIn = [&](TWinControl* Control) { return keyboard.FocusIn(main->Handle(), Control->Handle()); };
  ASSERT_TRUE(focusIn(page.dblImages));
  ASSERT_TRUE(testsupport::RealKeys("Tab"));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return main->KeyButton() == page.Animate; }, 4000));
  ASSERT_TRUE(testsupport::RealKeys("space"));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return page.Animate->Checked(); }, 4000));
  EXPECT_TRUE(page.ImageryComponent()->Animating());
  ASSERT_TRUE(testsupport::RealKeys("space"));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return !page.Animate->Checked(); }, 4000));
  EXPECT_FALSE(page.ImageryComponent()->Animating());
  ASSERT_TRUE(focusIn(page.ZoomBar));
  ASSERT_TRUE(testsupport::RealKeys("Tab"));
  ASSERT_TRUE(testsupport::PumpUntil([&] { return page.iBtnImgOptions->Focused(); }, 4000));
  ASSERT_TRUE(testsupport::RealKeys("Return"));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return page.ImgOptionForm() && page.ImgOptionForm()->Visible(); }, 4000));
  if (page.ImgOptionForm()) page.ImgOptionForm()->Hide();
  ASSERT_TRUE(focusIn(page.iBtnImgOptions));
  ASSERT_TRUE(testsupport::RealKeys("Tab"));
  EXPECT_TRUE(testsupport::PumpUntil([&] { return page.iBtnImgRefresh->Focused(); }, 4000));
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// A set whose pictures do not come, picked while the radar runs: the radar of the set before
// does not run on under the new set's name; the switch is unticked, as there is nothing to run.
TEST_F(BrisaImagery, ASetPickedWhileTheRadarRunsStopsItWhenNoneOfItsPicturesCame) {
  AddGoneSite();
  OpenSite();
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  ClickAnimate();
  ASSERT_TRUE(imagery->Animating());
  NextFrame(imagery->FrameIndex());
  UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
  EXPECT_EQ(main->glCurrentTime->Caption(),
            main->ImageryTab->Caption() + ": the pictures of Gone site, PA could not be fetched.");
  EXPECT_FALSE(main->ImageryPage().Animate->Checked());
  EXPECT_FALSE(imagery->Animating());
  // Longer than a few steps of the radar: no picture comes back.
  testsupport::PumpUntil([&] { return main->ImageryPage().FWxImage->Picture()->Graphic() != nullptr; }, 2000);
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr)
      << "the radar of the site before runs under the new set's name";
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// The same pick made while a step of the radar pumps messages: it runs after the step, and the
// step does not show the set before's picture under the new set's name.
TEST_F(BrisaImagery, ASetPickedDuringAStepOfTheRadarRunsAfterTheStep) {
  AddGoneSite();
  OpenSite();
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  ClickAnimate();
  ASSERT_TRUE(imagery->Animating());
  // The pick is made by the messages the next step pumps.
  const auto step = imagery->OnAnimate;
  const auto pump = imagery->ProcessMessages;
  bool stepping = false, picked = false;
  imagery->OnAnimate = [&](service::TCustomRxImage* Sender) {
    stepping = true;
    step(Sender);
    stepping = false;
  };
  imagery->ProcessMessages = [&] {
    if (stepping && !picked) {
      picked = true;
      UserChooses(main->ImageryPage().dblImages, RowOf(main->ImageryPage().dblImages, "Gone site, PA"));
    }
    pump();
  };
  testsupport::PumpUntil([&] { return picked; }, 4000);
  imagery->OnAnimate = step;
  imagery->ProcessMessages = pump;
  ASSERT_TRUE(picked);
  EXPECT_EQ(ImageID(), "Gone site");
  EXPECT_EQ(main->glCurrentTime->Caption(),
            main->ImageryTab->Caption() + ": the pictures of Gone site, PA could not be fetched.");
  EXPECT_FALSE(imagery->Animating());
  EXPECT_EQ(main->ImageryPage().FWxImage->Picture()->Graphic(), nullptr)
      << "the step showed the set before's picture under the new set's name";
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

TEST_F(BrisaImagery, TheRadarRunsAgainWhenTheAdvisoryDisplayReturnsToIt) {
  OpenSite();
  service::TCustomRxImage* imagery = main->ImageryPage().ImageryComponent();
  ClickAnimate();
  ASSERT_TRUE(imagery->Animating());
  // A new advisory comes in (the state's red flag warning): its display takes the advisory page
  // for a while, which stops the radar, then brings the imagery page back.
  main->Settings()->WriteString("Service0", "StateCode", "AK");
  main->Settings()->WriteBool("Wx", "AlSwitch", true);
  main->RefreshAlerts();
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Advisory);
  ASSERT_TRUE(main->Advisories().DurationTimer->Enabled());
  EXPECT_FALSE(imagery->Animating());
  main->Advisories().DoDurationTimer(main->Advisories().DurationTimer);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
  // As the user left it: running.
  EXPECT_TRUE(main->ImageryPage().Animate->Checked());
  EXPECT_TRUE(imagery->Animating());
  const int frame = imagery->FrameIndex();
  EXPECT_NE(NextFrame(frame), frame);

  main->Pages().btnTabMouseUp(main->CurrentTab);
}

TEST_F(BrisaImagery, TheLowestZoomShowsTheWholePictureAgainWhicheverWayItIsReached) {
  OpenSite();
  struct Way {
    const char* name;
    std::function<void()> reset;
  } ways[] = {
      {"double click",
       [&] {
         SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
         SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONUP, 50, 50);
         SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONDBLCLK, 50, 50, MK_LBUTTON);
         SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONUP, 50, 50);
       }},
      {"zoom bar to its start", [&] { SendKey(main->ImageryPage().ZoomBar, VK_HOME); }},
      {"wheel down to the end",
       [&] {
         for (int i = 0; i < 12; ++i) Wheel(-120);
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    for (int i = 0; i < 10 && main->ImageryPage().FWxImage->Zoom() < 5; ++i) Wheel(120);  // zoomed in, as a user does
    ASSERT_EQ(main->ImageryPage().ZoomBar->Position(), 5);
    ASSERT_FALSE(ShowsWholePicture());
    way.reset();
    EXPECT_EQ(main->ImageryPage().FWxImage->Zoom(), 0);
    EXPECT_EQ(main->ImageryPage().ZoomBar->Position(), 0);
    EXPECT_TRUE(ShowsWholePicture());
  }
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// Pictures to look at: with BRISA_SHOT_DIR set, the imagery page with its lists, and the same with
// the image-set list dropped down.
TEST_F(BrisaImagery, ScreenShotOfThePageWithItsListsWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  main->ImageryPage().SelectImagery(kSite);
  main->ImageryPage().RefreshImagery();  // a reachable image host enables the tab
  main->Pages().btnTabMouseUp(main->ImageryTab);
  ASSERT_EQ(main->Pages().ShownPage(), app::TPage::Imagery);
  main->ImageryPage().FWxImage->SetZoom(2);
  showcase::Pump(400);
  showcase::SaveWindow(main->Handle(), std::string(shots) + "/imagery_lists.png");
  main->ImageryPage().dblImages->SetDroppedDown(true);
  showcase::Pump(400);
  RECT r;
  GetWindowRect(main->Handle(), &r);
  showcase::SaveScreenArea(r, std::string(shots) + "/imagery_list_open.png");
  main->ImageryPage().dblImages->SetDroppedDown(false);
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

// Pictures to look at: with BRISA_SHOT_DIR set, the page while it animates (three frames) and after
// a zoom in and the double click that resets it.
TEST_F(BrisaImagery, ScreenShotsOfTheAnimationAndOfAZoomResetWhenAsked) {
  const char* shots = std::getenv("BRISA_SHOT_DIR");
  if (!shots) GTEST_SKIP() << "BRISA_SHOT_DIR not set";
  OpenSite();
  ClickAnimate();
  int frame = main->ImageryPage().ImageryComponent()->FrameIndex();
  for (int k = 0; k < 3; ++k) {
    frame = NextFrame(frame);
    main->Repaint();
    showcase::SaveWindow(main->Handle(),
                         std::string(shots) + "/imagery_animating_frame" + std::to_string(frame) + ".png");
  }
  ClickAnimate();
  for (int i = 0; i < 4; ++i) Wheel(120);
  showcase::Pump(300);
  showcase::SaveWindow(main->Handle(), std::string(shots) + "/imagery_zoomed_in.png");
  SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONDOWN, 50, 50, MK_LBUTTON);
  SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONUP, 50, 50);
  SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONDBLCLK, 50, 50, MK_LBUTTON);
  SendMouse(main->ImageryPage().FWxImage, WM_LBUTTONUP, 50, 50);
  showcase::Pump(300);
  showcase::SaveWindow(main->Handle(), std::string(shots) + "/imagery_zoom_reset.png");
  main->Pages().btnTabMouseUp(main->CurrentTab);
}

}  // namespace
