/*
 * Builds and runs the weather setup dialog. It has three tab pages: the location search, a tree of
 * weather settings panels, and general options, all created in code. Each setting control is
 * registered by key in SettingControls and named by that key. LoadSettings fills the controls from
 * the model's values, and ControlChange reports each later edit to the model under the control's
 * name, while FFilling keeps fill-time changes quiet. Location searches run as nested steps
 * through RunSearchStep, which reports once for the outermost step, and a settled place also picks
 * a radar image set. CloseQuery checks the coordinates and the image-set choice before telling the
 * model the dialog closed.
 */
#include "app/setup/wx_setup_dlg_win.h"

#include <algorithm>

#include "app/common/help_win.h"
#include "app/language/language_texts.h"
#include "app/common/place_control.h"
#include "app/common/plain_panel_win.h"
#include "app/tray/tray_picture_win.h"
#include "base/event_sounds.h"
#include "base/files.h"
#include "base/flag_scope.h"
#include "base/msg_box.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "base/ui_texts.h"
#include "controls/g_label.h"
#include "controls/n_spin_button.h"
#include "service/data_module.h"
#include "service/us_cityzip.h"
#include "service/wx_folders.h"
#include "service/wx_service.h"
#include "win/application.h"
#include "win/check_list_box.h"
#include "win/combo_box.h"
#include "win/common_dialogs.h"
#include "win/db_lookup_combo_box.h"
#include "win/edit.h"
#include "win/graphics/picture.h"
#include "win/image.h"
#include "win/list_box.h"
#include "win/page_control.h"
#include "win/shell.h"
#include "win/std_controls.h"
#include "win/tree_view.h"
#include "win/windows_version.h"
#include "win/wide.h"

using service::TCustomWxService;

namespace {

// Name: the component name the language files translate the caption by (empty: not translated).
TgLabel* AddCaption(TComponent* Owner, TWinControl* Parent, int X, int Y, int W, const std::string& Text,
                    const std::string& Name = {}) {
  // Every caption has the same height of 17 pixels. Only captions given a Name get a component
  // name, so the language files translate only those.
  auto* label = Place<TgLabel>(Owner, Parent, nullptr, X, Y, W, 17, Text);
  label->SetTransparent(true);
  if (!Name.empty()) label->SetName(Name);
  return label;
}

// The Weather page's tree: the resource names that translate each node, and the English texts
// (the top-level ones also name the panels). A node's Data is its index here.
struct TNodeText {
  // For the tree nodes this is the resource name the language texts are looked up by; for the
  // built-in backgrounds it is the value stored in the settings.
  const char* Name;
  const char* Text;
};
// The order matters: a top node's Data is its index here, and TreeChange turns that index back
// into the Text, which must equal the key AddPanel gave the panel ("General", "Advisories",
// "Imagery", "Visual Options", "Tray Options").
constexpr TNodeText kTopNodes[] = {{"tnGeneral", "General"},
                                   {"tnAdvisories", "Advisories"},
                                   {"tnImagery", "Imagery"},
                                   {"tnVisual", "Visual Options"},
                                   {"tnTray", "Tray Options"}};
// The children of the Advisories node, in this order; TreeChange shows the event list at the
// child's position, so kind k shows EventLists[k], filled from kEventNames[k].
constexpr TNodeText kAdvisoryKinds[] = {{"tnStatements", "Statements"},
                                        {"tnWatches", "Watches"},
                                        {"tnAdvisoryItems", "Advisories"},
                                        {"tnWarnings", "Warnings"},
                                        {"tnOther", "Other"}};
// The English caption shown while the provider has no city name; ApplyTexts replaces it with the
// translated "NoCityName" text.
constexpr const char* kNoCityName = "Current Location";
// The built-in backgrounds of the balloon and tray lists: the stored value, the resource name that
// translates the shown name, and the English name.
constexpr TNodeText kBuiltInBackgrounds[] = {
    {"*FCBACK01", "Morning sky"}, {"*FCBACK02", "Warm evening"}, {"*FCBACK03", "Pale night"}};
// Parallel to kBuiltInBackgrounds by index: entry i here translates the shown name of background
// i.
constexpr const char* kBackgroundNames[] = {"BackMorningSky", "BackWarmEvening", "BackPaleNight"};
// Five rows, one per advisory kind in kAdvisoryKinds order, each with four event names; every row
// starts checked.
constexpr const char* kEventNames[5][4] = {
    {"Special Weather Statement", "Hydrologic Statement", "Coastal Flood Statement", "Flood Statement"},
    {"Tornado Watch", "Severe Thunderstorm Watch", "Flood Watch", "Winter Storm Watch"},
    {"Wind Advisory", "Heat Advisory", "Winter Weather Advisory", "Dense Fog Advisory"},
    {"Tornado Warning", "Severe Thunderstorm Warning", "Flash Flood Warning", "Winter Storm Warning"},
    {"Air Quality Alert", "Red Flag Warning", "Fire Weather Watch", "Small Craft Advisory"},
};

}  // namespace

// The tab sheets are made before the Create*Page calls, because each of those fills its own sheet;
// FNoCityText is set first because the location group's caption is taken from it.
TWxSetupDlg::TWxSetupDlg(TComponent* AOwner) : TForm(AOwner) {
  FNoCityText = kNoCityName;
  // The names below are the ones the language files translate the captions by.
  SetName("WxSetupDlg");
  SetText("Weather Setup");
  SetBorderStyle(TFormBorderStyle::bsDialog);
  SetPosition(TPosition::poScreenCenter);
  SetClientSize(470, 400);
  // The page control fills the dialog above the button row at y 365.
  Pages = Place<TPageControl>(this, this, nullptr, 6, 6, 458, 350);
  const struct {
    TTabSheet** page;
    const char* name;
    const char* caption;
  } pages[] = {{&LocationPage, "LocationTab", "Location"},
               {&WeatherPage, "WeatherTab", "Weather"},
               {&OptionsPage, "OptionsTab", "Options"}};
  // Sheets are added in this order, so page index 0 is Location, 1 is Weather and 2 is Options,
  // the numbers SelectPage takes.
  for (const auto& [page, name, caption] : pages) {
    *page = base::MakeOwned<TTabSheet>(this);
    (*page)->SetName(name);
    (*page)->SetText(caption);
    (*page)->SetPageControl(Pages);
  }
  // Every later tab switch runs PageChange, which loads or releases the city and ZIP library and
  // may start the stored-place search.
  Pages->OnChange = [this](TObject*) { PageChange(); };
  CreateLocationPage();
  CreateWeatherPage();
  CreateOptionsPage();

  btnHelp = Place<TButton>(this, this, "btnSetupHelp", 6, 365, 75, 25, "&Help");
  btnHelp->OnClick = [this](TObject*) {
    // A HelpFile set on the dialog takes precedence; otherwise the help file in ProgramFolder is
    // opened.
    app::OpenHelpOrSay(this, HelpFile.empty() ? ProgramFolder + "Brisa.chm" : HelpFile);
  };
  btnOK = Place<TButton>(this, this, nullptr, 308, 365, 75, 25, "&OK");
  btnOK->SetModalResult(mrOk);
  // OK starts disabled; UpdateOk enables it once the model allows it.
  btnOK->SetEnabled(false);
  btnCancel = Place<TButton>(this, this, "btnCancel", 389, 365, 75, 25, "&Cancel");
  btnCancel->SetModalResult(mrCancel);
  // Cancel also answers the Escape key.
  btnCancel->SetCancel(true);
  // The dialog opens on the Location page; the caller chooses another through SelectPage.
  Pages->SetActivePageIndex(0);
}

// The city and ZIP library goes first. The station and zone tables, which the dialog's searches
// and LocateZone may have opened, are closed with the dialog.
TWxSetupDlg::~TWxSetupDlg() {
  FCityZip.reset();
  if (DataModule) {
    DataModule->Station.Close();
    DataModule->Zone.Close();
  }
}

// The model learns the dialog is showing before the base class's show handling runs.
void TWxSetupDlg::DoShow() {
  FModel.Visible = true;
  TForm::DoShow();
}

void TWxSetupDlg::DoHide() {
  FModel.Visible = false;
  TForm::DoHide();
}

// ---- construction --------------------------------------------------------------------------

void TWxSetupDlg::CreateLocationPage() {
  TWinControl* p = LocationPage;
  // The blank caption is a placeholder until LoadSettings writes " " plus the provider's
  // description.
  ServiceCaption = AddCaption(this, p, 10, 10, 430, " ");
  ServiceList = Place<TComboBox>(this, p, nullptr, 10, 32, 250, 24);
  ServiceList->SetStyle(TComboBoxStyle::csDropDownList);
  // Choosing a provider goes through ServiceChosen, which asks the owner through OnServiceChange
  // to load that provider.
  ServiceList->OnSelect = [this](TObject* s) { ServiceChosen(s); };

  AddCaption(this, p, 10, 66, 200, "City, ZIP code or place:", "EnterLabel");
  Search = Place<TComboBox>(this, p, nullptr, 10, 86, 250, 24);
  // Sorting is safe for the city and ZIP entries: each item keeps its record number as its object,
  // and CityZipChosen goes back to the row through it.
  Search->SetSorted(true);
  Search->OnSelect = [this](TObject*) { SearchPicked(); };
  btnSearch = Place<TButton>(this, p, "btnSearch", 270, 85, 90, 25, "&Search    ");
  // As the default button, the Enter key runs the search.
  btnSearch->SetDefault(true);
  btnSearch->OnClick = [this](TObject*) { SearchClick(); };

  AddCaption(this, p, 10, 118, 200, "Locations found:", "LocationLabel");
  // Not sorted: row i must stay paired with FLocationIDs[i], which LocationChosen looks the place
  // up by.
  cbLocations = Place<TComboBox>(this, p, nullptr, 10, 138, 350, 24);
  cbLocations->SetStyle(TComboBoxStyle::csDropDownList);
  cbLocations->OnSelect = [this](TObject* s) { LocationChosen(s); };

  AddCaption(this, p, 10, 170, 200, "Saved locations:", "glSavedLocations");
  Saved = Place<TComboBox>(this, p, nullptr, 10, 190, 250, 24);
  Saved->SetSorted(true);
  // The saved names are read again each time the list opens, so saves and deletes made meanwhile
  // show up.
  Saved->OnDropDown = [this](TObject*) { SavedDropDown(); };
  Saved->OnSelect = [this](TObject*) { SavedPicked(); };
  btnSave = Place<TButton>(this, p, "btnSaveLocation", 270, 189, 90, 25, "Save Location");
  // Save and Delete stay disabled until UpdateLocationButtons finds a click on them could act.
  btnSave->SetEnabled(false);
  btnSave->OnClick = [this](TObject* s) { SaveClick(s); };
  btnDelete = Place<TButton>(this, p, "btnDelete", 366, 189, 75, 25, "Delete");
  btnDelete->SetEnabled(false);
  btnDelete->OnClick = [this](TObject* s) { DeleteClick(s); };
  // Typing in either box decides afresh whether Search and Delete can act.
  for (TComboBox* box : {Search, Saved}) box->OnChange = [this](TObject*) { UpdateLocationButtons(); };

  auto* group = Place<TPlainPanel>(this, p, nullptr, 10, 224, 430, 90);
  group->SetBevelKind(TBevelKind::bkFlat);
  // The group shows the provider's place: its city name, location code and coordinates.
  CityName = AddCaption(this, group, 8, 6, 410, FNoCityText);
  AddCaption(this, group, 8, 32, 70, "Location:", "glID");
  Location = Place<TEdit>(this, group, nullptr, 80, 30, 120, 22);
  AddCaption(this, group, 8, 60, 70, "Latitude:", "glLatiLabel");
  Latitude = Place<TEdit>(this, group, nullptr, 80, 58, 100, 22);
  AddCaption(this, group, 200, 60, 70, "Longitude:", "glLongLabel");
  Longitude = Place<TEdit>(this, group, nullptr, 272, 58, 100, 22);
  // LocationFieldChange tells the three edits apart by identity and reports each under its own
  // field name.
  for (TEdit* e : {Location, Latitude, Longitude}) e->OnChange = [this](TObject* s) { LocationFieldChange(s); };
}

// Every panel takes the same bounds to the right of the tree and starts hidden; TreeChange shows
// the one keyed by its node's English text.
TWinControl* TWxSetupDlg::AddPanel(const std::string& Node) {
  auto* panel = Place<TPlainPanel>(this, WeatherPage, nullptr, 150, 30, 296, 286);
  panel->SetVisible(false);
  WeatherPanels[Node] = panel;
  return panel;
}

// The edit's width follows Places: 10 pixels a digit plus 16, so 2 places give a 36-pixel edit and
// the spin button starts at x 216. The spin is named Key + "Spin", so LoadSettings can find
// "NumDaysSpin" by name.
TEdit* TWxSetupDlg::AddNumber(TWinControl* Parent, const std::string& Key, const std::string& Text, int Y, int Min,
                              int Max, int Step, int Places, const std::string& CaptionName) {
  AddCaption(this, Parent, 4, Y + 3, 170, Text, CaptionName);
  auto* edit = Place<TEdit>(this, Parent, Key.c_str(), 180, Y, Places * 10 + 16, 22);
  // The edit takes no more characters than the spin button shows digits.
  edit->SetMaxLength(Places);
  auto* spin = Place<TnSpinButton>(this, Parent, (Key + "Spin").c_str(), 180 + Places * 10 + 16, Y, 16, 22);
  spin->SetFocusControl(edit);
  spin->SetMin(Min);
  spin->SetMax(Max);
  spin->SetIncrement(Step);
  spin->SetPlaces(Places);
  // Unlike the other setting controls, a number edit reports even while LoadSettings fills it (see
  // ControlChange).
  edit->OnChange = [this](TObject* s) { ControlChange(s); };
  // Registering by key lets LoadSettings fill the control from the model's value of the same name.
  SettingControls[Key] = edit;
  return edit;
}

// The check is named by its key, which is also the name ControlChange reports its "1" or "0"
// under.
TgCheckLabel* TWxSetupDlg::AddCheck(TWinControl* Parent, const std::string& Key, const std::string& Text, int X,
                                    int Y) {
  auto* check = Place<TgCheckLabel>(this, Parent, Key.c_str(), X, Y, 280, 19, Text);
  check->SetTransparent(true);
  check->OnCheck = [this](TObject* s) { ControlChange(s); };
  SettingControls[Key] = check;
  return check;
}

// The caption sits 28 pixels right of the 22 by 18 sample. The sample's Color is the setting's
// value, changed through ColorClick and read back by ControlValue.
TgLabel* TWxSetupDlg::AddColor(TWinControl* Parent, const std::string& Key, const std::string& Text, int X, int Y,
                               const std::string& CaptionName) {
  AddCaption(this, Parent, X + 28, Y + 2, 200, Text, CaptionName);
  auto* sample = Place<TgLabel>(this, Parent, nullptr, X, Y, 22, 18);
  sample->SetAutoSize(false);
  sample->SetBounds(X, Y, 22, 18);
  sample->SetName(Key);
  sample->SetBevelKind(TBevelKind::bkFlat);
  sample->OnClick = [this](TObject* s) { ColorClick(s); };
  SettingControls[Key] = sample;
  return sample;
}

// The box shows readable sound names; FSoundValues holds the stored values by the same index.
TComboBox* TWxSetupDlg::AddSound(TWinControl* Parent, const std::string& Key, const std::string& Text, int Y,
                                 const std::string& CaptionName) {
  AddCaption(this, Parent, 4, Y + 3, 120, Text, CaptionName);
  auto* box = Place<TComboBox>(this, Parent, Key.c_str(), 130, Y, 160, 24);
  box->SetStyle(TComboBoxStyle::csDropDownList);
  box->OnDropDown = [this](TObject* s) { SoundDropDown(s); };
  box->OnSelect = [this](TObject* s) { SoundSelect(s); };
  SettingControls[Key] = box;
  return box;
}

void TWxSetupDlg::CreateWeatherPage() {
  // The tree runs down the left of the page; the panels and event lists share the area to its
  // right.
  Tree = Place<TTreeView>(this, WeatherPage, nullptr, 6, 8, 136, 308);
  WeatherTitle = AddCaption(this, WeatherPage, 150, 8, 290, "Settings", "glSettings");
  // Each top node's Data is its index in kTopNodes. Only the Advisories node gets children, whose
  // Data is their index in kAdvisoryKinds.
  for (size_t i = 0; i < std::size(kTopNodes); ++i) {
    TTreeNode* n = Tree->Add(nullptr, kTopNodes[i].Text);
    n->SetData(static_cast<intptr_t>(i));
    if (std::string_view(kTopNodes[i].Name) == "tnAdvisories")
      for (size_t k = 0; k < std::size(kAdvisoryKinds); ++k)
        Tree->Add(n, kAdvisoryKinds[k].Text)->SetData(static_cast<intptr_t>(k));
  }
  Tree->OnChange = [this](TObject* s, TTreeNode* n) { TreeChange(s, n); };

  TWinControl* general = AddPanel("General");
  // Minimum, maximum and step go to the spin button; the range of NumDays is set again for each
  // provider in LoadSettings.
  AddNumber(general, "ccInterval", "Current conditions (minutes):", 4, 5, 90, 5, 2, "glCurUpdateInt");
  AddNumber(general, "fcInterval", "Forecast (minutes):", 32, 15, 90, 15, 2, "glForUpdateInt");
  AddNumber(general, "NumDays", "Forecast days:", 60, 1, 10, 1, 2, "glForecastDays");
  AddNumber(general, "Periods", "Forecast period hours:", 88, 12, 24, 12, 2, "glForecastHrs");
  AddCheck(general, "ServiceIcons", "Use Service's Icon set", 4, 122);
  AddCheck(general, "WebImages", "Use Images from  the Internet ", 4, 146);

  TWinControl* advisories = AddPanel("Advisories");
  AddCheck(advisories, "AlAuto", " Automatically check for Advisory updates ", 4, 4);
  AddCheck(advisories, "AlRestore", " Restore window view on Advisory ", 4, 26);
  AddCheck(advisories, "AlSwitch", " Switch to the Advisories Page on New", 4, 48);
  AddCheck(advisories, "AlSound", " Play sounds for advisory messages ", 4, 70);
  // Indented under AlSound, and enabled only while AlSound is checked (kept so by ControlChange
  // and LoadSettings).
  AddCheck(advisories, "AlSoundAny", " Play if ANY Active advisory", 20, 92);
  AddCheck(advisories, "AlAnimate", " Animate Tray Icon for Advisories ", 4, 114);
  AddSound(advisories, "AlSoundFile", "Advisory sound:", 142, "glSoundFile");
  // One check list per advisory kind. The lists are parented to the page itself at the panels'
  // bounds, are not in WeatherPanels, and are not registered as setting controls, so their checks
  // never go through ControlChange.
  for (int i = 0; i < 5; ++i) {
    auto* list = Place<TCheckListBox>(this, WeatherPage, nullptr, 150, 30, 296, 286);
    for (const char* name : kEventNames[i]) list->Items().Add(name);
    for (int row = 0; row < list->Items().Count(); ++row) list->SetChecked(row, true);
    list->SetVisible(false);
    EventLists.push_back(list);
  }

  TWinControl* imagery = AddPanel("Imagery");
  AddCaption(this, imagery, 4, 6, 280, "Area filter:", "glAreaFilter");
  FilterBox = Place<TDBLookupComboBox>(this, imagery, nullptr, 4, 26, 280, 24);
  AddCaption(this, imagery, 4, 60, 280, "Default image set:", "ImageryLabel");
  ImageBox = Place<TDBLookupComboBox>(this, imagery, nullptr, 4, 80, 280, 24);
  FilterBox->OnSelect = [this](TObject* s) { FilterCloseUp(s); };
  ImageBox->OnSelect = [this](TObject* s) { ImageCloseUp(s); };
  // Without the data module the two boxes stay unbound. FilterBox writes the option row's Filter
  // field from the filter table's Key and shows its Name. ImageBox writes the option row's
  // Location from the image table's Key and lists Name and State.
  if (DataModule) {
    FilterBox->SetKeyField("Key");
    FilterBox->SetListField("Name");
    FilterBox->SetDataSource(&DataModule->OptionSource);
    FilterBox->SetDataField("Filter");
    FilterBox->SetListSource(&DataModule->FilterSource);
    ImageBox->SetKeyField("Key");
    ImageBox->SetListField("Name;State");
    ImageBox->SetDataSource(&DataModule->OptionSource);
    ImageBox->SetDataField("Location");
    ImageBox->SetListSource(&DataModule->ImageSource);
  }
  // Both lookup lists open twelve rows deep.
  FilterBox->SetDropDownRows(12);
  ImageBox->SetDropDownRows(12);

  TWinControl* visual = AddPanel("Visual Options");
  AddColor(visual, "fcBalloonColor", "Forecast balloon colour", 4, 6, "glBalloonColor");
  AddColor(visual, "fbTextColor", "Forecast balloon text colour", 4, 30, "glBalloonTextColor");
  // Opacity runs from 128 to 254 in steps of 8, with three digits, so its edit is 46 pixels wide.
  AddNumber(visual, "fbTransparency", "Balloon opacity:", 56, 128, 254, 8, 3, "glFbTransparent");
  AddCheck(visual, "fbImage", "Use Image for forecast Balloons", 4, 88);
  // A click maps the list's index into FImageValues and writes that value under "ForecastImage";
  // the preview beside it shows the picture.
  fcImageList = Place<TListBox>(this, visual, "fcImageList", 4, 112, 150, 120);
  fcPreview = Place<TImage>(this, visual, nullptr, 160, 112, 124, 120);
  fcPreview->SetStretch(true);
  fcImageList->OnClick = [this](TObject* s) { ImageListClick(s); };

  TWinControl* tray = AddPanel("Tray Options");
  const std::pair<const char*, const char*> shows[] = {
      {"trFeelsLike", "Feels like"}, {"trHumidity", "Humidity"}, {"trPressure", "Pressure"}, {"trWind", "Wind"},
      {"trSunUp", "Sunrise"},        {"trSunDown", "Sunset"},    {"trForecast", "Forecast"}};
  // Seven checks in two columns: i % 2 picks x 4 or x 144, and i / 2 the row 22 pixels apart. For
  // example, i = 5 ("Sunset") lands at x 144, y 48, and i = 6 ("Forecast") at x 4, y 70.
  for (size_t i = 0; i < std::size(shows); ++i) {
    auto* check = AddCheck(tray, shows[i].first, shows[i].second, 4 + static_cast<int>(i % 2) * 140,
                           4 + static_cast<int>(i / 2) * 22);
    check->SetWidth(130);
  }
  // One colour a line: side by side the translated captions ran into the second sample.
  AddColor(tray, "trColor", "Tray pop-up colour", 4, 96, "glTrayColor");
  // Each colour gets its own line, 24 pixels below the previous one.
  AddColor(tray, "trTextColor", "Tray pop-up text colour", 4, 120, "glTrayTextColor");
  AddCheck(tray, "trImage", "Use Tray background image", 4, 146);
  // Shares FImageValues with the forecast list, and its click writes "TrayImage".
  trImageList = Place<TListBox>(this, tray, "trImageList", 4, 170, 150, 110);
  trPreview = Place<TImage>(this, tray, nullptr, 160, 170, 124, 110);
  trPreview->SetStretch(true);
  trImageList->OnClick = [this](TObject* s) { ImageListClick(s); };
  // The page opens on its first node's panel.
  Tree->SetSelected(TreeNode("tnGeneral"));
}

void TWxSetupDlg::CreateOptionsPage() {
  // Options are placed straight on the tab sheet; only the sound box gets a panel of its own.
  TWinControl* p = OptionsPage;
  AddCheck(p, "Tray", " Show Tray Icon", 10, 10);
  AddCheck(p, "Notify", " Show Tray Notifications ", 10, 32);
  AddCheck(p, "cNotify", "  Play Sound on Current Conditions", 26, 54);
  AddCheck(p, "fNotify", "  Play Sound on Forecast", 26, 76);
  AddCheck(p, "Minimize", " Minimize to System Tray on startup ", 10, 98);
  auto* sounds = Place<TPlainPanel>(this, p, nullptr, 6, 122, 300, 28);
  AddSound(sounds, "NotifySound", "Notification sound:", 2, "glNotifySound");

  AddCaption(this, p, 10, 162, 150, "Window colours:", "gbColors");
  // Three gradient samples 46 pixels apart. SetColorN spreads the three window colours across
  // them, and WindowColor reads them back: Color of the first two and Color2 of the third.
  for (int i = 0; i < 3; ++i) {
    ColorSample[i] = Place<TgLabel>(this, p, nullptr, 120 + i * 46, 158, 40, 24);
    ColorSample[i]->SetAutoSize(false);
    ColorSample[i]->SetBounds(120 + i * 46, 158, 40, 24);
    ColorSample[i]->SetGradient(true);
    ColorSample[i]->OnClick = [this](TObject* s) { SampleClick(s); };
  }
  AddCaption(this, p, 270, 162, 90, "Tray number:", "TempColorLabel");
  // The tray icon as the tray will show it: 16 x 16 pixels, each drawn twice as large.
  TempSample = Place<TTraySample>(this, p, nullptr, 360, 153, 34, 34, "72");
  // A click picks the tray number's colour, which TempClick writes under "TempColor".
  TempSample->OnClick = [this](TObject* s) { TempClick(s); };

  AddCaption(this, p, 10, 198, 120, "Update address:", "glURL");
  // The update address reports its edits, but not while LoadSettings fills it.
  auto* url = Place<TEdit>(this, p, "URL", 130, 196, 310, 22);
  url->OnChange = [this](TObject* s) { ControlChange(s); };
  SettingControls["URL"] = url;
  AddCaption(this, p, 10, 228, 120, "Contact address:", "EmailLabel");
  auto* email = Place<TEdit>(this, p, "email", 130, 226, 310, 22);
  email->OnChange = [this](TObject* s) { ControlChange(s); };
  SettingControls["email"] = email;

  // The button closes the dialog with OK; its click first marks an update request, which
  // CloseQuery reads so it does not validate the place.
  btnUpdate = Place<TButton>(this, p, "btnUpdate", 10, 262, 100, 25, "Update Now");
  btnUpdate->SetModalResult(mrOk);
  btnUpdate->OnClick = [this](TObject*) { FModel.RequestUpdate(); };
  // Closes with OK as well, after opening a mail to the contact address typed in the box.
  btnEmail = Place<TButton>(this, p, "btnEmail", 116, 262, 100, 25, "email Support");
  btnEmail->SetModalResult(mrOk);
  btnEmail->OnClick = [this](TObject*) {
    // The "email" entry is the edit registered just above.
    auto* box = static_cast<TEdit*>(SettingControls["email"]);
    win::ShellOpen(app::SupportMailto(box->Text()), SW_SHOWNORMAL);
  };
  btnLanguage = Place<TButton>(this, p, "btnLanguage", 340, 262, 100, 25, "Language...");
  btnLanguage->OnClick = [this](TObject* s) { LanguageClick(s); };
}

// ---- values --------------------------------------------------------------------------------

std::string TWxSetupDlg::ControlValue(TControl* Control) const {
  // The value reported for each kind of control: a check gives "1" or "0", an edit its text, a
  // combo box the stored sound value behind its selection, and anything else its colour as setting
  // text.
  if (auto* check = dynamic_cast<TgCheckLabel*>(Control)) return check->Checked() ? "1" : "0";
  if (auto* edit = dynamic_cast<TCustomEdit*>(Control)) return edit->Text();
  if (auto* box = dynamic_cast<TComboBox*>(Control)) return SoundValue(box);
  // Every remaining setting control is a colour sample.
  return app::ColorSettingText(Control->Color());
}

// The model alone decides whether OK is enabled; this only mirrors its answer.
void TWxSetupDlg::UpdateOk() { btnOK->SetEnabled(FModel.OkAllowed()); }

void TWxSetupDlg::ControlChange(TObject* Sender) {
  auto* control = dynamic_cast<TControl*>(Sender);
  // Only controls report: another sender is ignored.
  if (!control) return;
  // Check labels, colour labels and sound boxes report nothing while the pages are filled; nor
  // does the update address, which shows the built-in one without writing it into the file.
  if (FFilling && (!dynamic_cast<TCustomEdit*>(control) || control->Name() == "URL")) return;
  // Unchecking AlSound disables AlSoundAny at once, as LoadSettings does when filling.
  if (control->Name() == "AlSound")
    SettingControls["AlSoundAny"]->SetEnabled(static_cast<TgCheckLabel*>(control)->Checked());
  // The control's component name is its setting key, as registered by the Add helpers.
  FModel.ControlChange(control->Name(), ControlValue(control));
  UpdateOk();
}

// Handing over the provider already held does nothing. Null clears the model without refilling the
// lists, which is why ServiceChange passes null before the newly loaded provider: a provider at
// the same address is then still filled again.
void TWxSetupDlg::SetService(TCustomWxService* Value) {
  if (Value == FModel.Service()) return;
  FModel.SetService(Value);
  if (Value) LoadServices();
}

// Built-in backgrounds come first, then each file in the program's Images folder, so index i of
// the lists and of FImageValues names the same picture.
void TWxSetupDlg::FillImageLists() {
  // The lists show names a user reads; the settings keep the values, by the same index.
  FImageValues.clear();
  std::vector<std::string> shown;
  for (size_t i = 0; i < std::size(kBuiltInBackgrounds); ++i) {
    FImageValues.push_back(kBuiltInBackgrounds[i].Name);
    // Translated names from ApplyTexts are used once it has run; before that the English ones.
    shown.push_back(FBackgroundNames.size() > i ? FBackgroundNames[i] : kBuiltInBackgrounds[i].Text);
  }
  for (std::string& name : base::FilesInFolder(ProgramFolder + "Images")) {
    shown.push_back(name);
    FImageValues.push_back(std::move(name));
  }
  for (TListBox* list : {fcImageList, trImageList}) {
    const int selected = list->ItemIndex();
    list->Items().Clear();
    for (const auto& n : shown) list->Items().Add(n);
    // A list keeps its selected index when the refilled list is long enough to hold it.
    if (selected >= 0 && selected < list->Items().Count()) list->SetItemIndex(selected);
  }
}

// Compares case-insensitively. A value not found gives -1, which leaves the list with no
// selection.
int TWxSetupDlg::ImageIndex(const std::string& Value) const {
  for (size_t i = 0; i < FImageValues.size(); ++i)
    if (base::SameText(FImageValues[i], Value)) return static_cast<int>(i);
  return -1;
}

// The image lists are filled even before the model has settings; without settings nothing else is
// loaded.
void TWxSetupDlg::LoadServices() {
  FillImageLists();
  if (!FModel.Settings()) return;
  int selected = -1;
  auto list = FModel.ServiceDescriptions(selected);
  ServiceList->Items().Clear();
  for (const auto& d : list) ServiceList->Items().Add(d);
  // The controls are filled only when the model names the provider currently chosen.
  if (selected >= 0) {
    ServiceList->SetItemIndex(selected);
    LoadSettings();
  }
  // The WebImages check is shown or hidden as the model says for this provider.
  SettingControls["WebImages"]->SetVisible(FModel.WebImagesVisible());
}

void TWxSetupDlg::LoadSettings() {
  // Without a provider there is nothing to fill.
  TCustomWxService* s = FModel.Service();
  if (!s) return;
  // Suppresses the reports of check labels, colour samples, sound boxes and the URL edit while
  // their values are set.
  FFilling = true;
  ServiceCaption->SetText(" " + s->Description());
  Location->SetText(s->GetLocation());
  CityName->SetText(s->GetCityName().empty() ? FNoCityText : s->GetCityName());
  Latitude->SetText(s->GetLatitude());
  Longitude->SetText(s->GetLongitude());
  // Keys with a registered control fill that control; the rest are handled by name below.
  for (const auto& [key, value] : FModel.LoadValues()) {
    auto it = SettingControls.find(key);
    if (it == SettingControls.end()) {
      // "Color1" to "Color3": six characters starting with "Color", the last digit giving the
      // index, so "Color2" gives index 1. SetColorN ignores any other digit.
      if (key.rfind("Color", 0) == 0 && key.size() == 6)
        SetColorN(key[5] - '1', base::StrToIntDef(value, 0));
      else if (key == "TempColor")
        TempSample->Font()->SetColor(!value.empty()                ? base::StrToIntDef(value, 0)
                                     : WindowsVersion().Major == 5 ? clBlack
                                                                   : clHighlightText);
      else if (key == "ForecastImage")
        fcImageList->SetItemIndex(ImageIndex(value));
      else if (key == "TrayImage")
        trImageList->SetItemIndex(ImageIndex(value));
      continue;
    }
    TControl* c = it->second;
    // The kind of control decides how the value is applied: a check is set only by "1", a sound
    // box is filled keeping even an unlisted value, an edit takes the text, and a colour sample
    // parses the number, 0 when it is not one.
    if (auto* check = dynamic_cast<TgCheckLabel*>(c))
      check->SetChecked(value == "1");
    else if (auto* box = dynamic_cast<TComboBox*>(c)) {
      FillSoundList(box, value, true);
    } else if (dynamic_cast<TCustomEdit*>(c)) {
      c->SetText(value);
    } else
      c->SetColor(base::StrToIntDef(value, 0));
  }
  // The dependent checks follow their parents once all values are in.
  auto check = [this](const char* key) { return static_cast<TgCheckLabel*>(SettingControls[key]); };
  check("AlSoundAny")->SetEnabled(check("AlSound")->Checked());
  check("cNotify")->SetEnabled(check("Notify")->Checked());
  check("fNotify")->SetEnabled(FModel.ForecastSoundEnabled());
  check("WebImages")->SetEnabled(check("ServiceIcons")->Checked());
  // The spin's range follows the provider: its maximum is the provider's maximum number of days,
  // but never below the model's minimum.
  if (auto* spin = dynamic_cast<TnSpinButton*>(FindComponent("NumDaysSpin"))) {
    spin->SetMin(FModel.DaysMinimum());
    spin->SetMax(std::max(FModel.DaysMinimum(), s->GetMaxDays()));
  }
  // The configured radar set is found in the image table, under another area filter if needed, and
  // written into the option row, appending one when the table is empty, so the bound ImageBox
  // shows it.
  if (DataModule) {
    int32_t key = FModel.RadarKey();
    ShowFilterOfImageSet(key);
    if (DataModule->ImageSet.Active() && DataModule->ImageSet.Locate("Key", base::TFieldValue{key}) &&
        DataModule->OptionSet.Active()) {
      try {
        if (DataModule->OptionSet.State() == base::TDataSetState::Browse) {
          if (DataModule->OptionSet.IsEmpty())
            DataModule->OptionSet.Append();
          else
            DataModule->OptionSet.Edit();
        }
        DataModule->OptionSetImage().SetAsInteger(key);
        DataModule->OptionSet.Post();
      } catch (const base::EDatabaseError&) {
      }
    }
    // The box is given the key even when the set was not found or the tables are closed.
    ImageBox->SetKeyValue(base::IntToStr(key));
  }
  // After filling, the model's pending-place and image-picked marks start clear.
  FFilling = false;
  FModel.EndLoad();
  FModel.PlacePending = false;
  FModel.ImagePicked = false;
  FCityPicked = false;
  // The place as loaded is the last whole place; CloseQuery puts it back when a city was picked
  // without its station.
  FWholePlace = app::TPlaceSnapshot::Of(*s);
  UpdateLocationButtons();
  UpdateOk();
}

// Any index other than 0 or 1 reads the third sample's second gradient colour.
TColor TWxSetupDlg::WindowColor(int Index) const {
  if (Index == 0) return ColorSample[0]->Color();
  if (Index == 1) return ColorSample[1]->Color();
  return ColorSample[2]->Color2();
}

// Colour 1 ends the first sample's gradient, colours its font, fills the second sample solid and
// starts the third, so the samples read as colour 0 to 1, colour 1, then colour 1 to 2. The value
// is written under "Options" as "Color1" to "Color3".
void TWxSetupDlg::SetColorN(int Index, TColor Value) {
  if (Index < 0 || Index > 2) return;
  if (Index == 0) ColorSample[0]->SetColor(Value);
  if (Index == 1) {
    ColorSample[0]->SetColor2(Value);
    ColorSample[0]->Font()->SetColor(Value);
    ColorSample[1]->SetColor(Value);
    ColorSample[1]->SetColor2(Value);
    ColorSample[2]->SetColor(Value);
  }
  if (Index == 2) ColorSample[2]->SetColor2(Value);
  if (FModel.Settings()) FModel.Settings()->WriteInteger("Options", "Color" + std::to_string(Index + 1), Value);
  FModel.SetModified(true);
  UpdateOk();
}

// ---- pages and tree ------------------------------------------------------------------------

void TWxSetupDlg::SelectPage(int Page) { Pages->SetActivePageIndex(Page); }

void TWxSetupDlg::PageChange() {
  // Messages waiting in the queue are handled before the page is looked at.
  Application().ProcessMessages();
  TCustomWxService* s = FModel.Service();
  // On the Location page with a provider, before the dialog shows and with no found locations yet,
  // the stored place is searched so its entry is listed.
  if (Pages->ActivePage() == LocationPage && s) {
    if (!Visible() && cbLocations->Items().Count() == 0) SearchStoredPlace();
    // Only the national service uses the city and ZIP library; for any other provider it is
    // released.
    if (!FModel.IsNWS())
      FCityZip.reset();
    else
      CityZipReady();
  } else if (Pages->ActivePage() == WeatherPage && Visible() && Tree->CanFocus()) {
    // Focusing the tree is attempted only once the dialog is showing and the tree can take focus.
    Tree->SetFocus();
  }
}

void TWxSetupDlg::TreeChange(TObject*, TTreeNode* Node) {
  // A change to no node keeps the panel that is showing.
  if (!Node) return;
  for (auto& [name, panel] : WeatherPanels) panel->SetVisible(false);
  for (TCheckListBox* list : EventLists) list->SetVisible(false);
  // Each panel is headed by its own node; the first by the settings of the whole page.
  WeatherTitle->SetText(Node->Level() == 0 && Node->Data() == 0
                            ? (FSettingsTitle.empty() ? base::UIText(base::TUIText::glSettings) : FSettingsTitle)
                            : Node->Text());
  // A top node shows its panel. The two image panels also load their previews from the settings,
  // "*FCBACK01" when none is set or there are no settings.
  if (Node->Level() == 0) {
    // The panels go by the node's place, not its text, which follows the language.
    const std::string panel = Node->Data() >= 0 && static_cast<size_t>(Node->Data()) < std::size(kTopNodes)
                                  ? kTopNodes[Node->Data()].Text
                                  : std::string();
    auto it = WeatherPanels.find(panel);
    if (it != WeatherPanels.end()) it->second->SetVisible(true);
    base::TMemIniFile* ini = FModel.Settings();
    if (panel == "Visual Options")
      LoadPreviewImage(ini ? ini->ReadString("Options", "ForecastImage", "*FCBACK01") : "*FCBACK01", fcPreview);
    else if (panel == "Tray Options")
      LoadPreviewImage(ini ? ini->ReadString("Options", "TrayImage", "*FCBACK01") : "*FCBACK01", trPreview);
  } else if (Node->Parent()) {
    for (int i = 0; i < Node->Parent()->Count(); ++i)
      if (Node->Parent()->Item(i) == Node) EventLists[static_cast<size_t>(i)]->SetVisible(true);
  }
}

// Finds a node by its resource name. Child names are checked under every top node, but only the
// Advisories node has children to return.
TTreeNode* TWxSetupDlg::TreeNode(std::string_view Name) const {
  // Both loops stop at whichever is shorter, the tree's nodes or the name tables.
  for (int i = 0; i < Tree->TopCount() && i < static_cast<int>(std::size(kTopNodes)); ++i) {
    TTreeNode* top = Tree->TopItem(i);
    if (Name == kTopNodes[i].Name) return top;
    for (int k = 0; k < top->Count() && k < static_cast<int>(std::size(kAdvisoryKinds)); ++k)
      if (Name == kAdvisoryKinds[k].Name) return top->Item(k);
  }
  return nullptr;
}

// Run calls this after the form is translated, and before the provider is handed over.
void TWxSetupDlg::ApplyTexts(const base::TStringList& Texts) {
  // The tree's nodes are no controls: the language files name them by their resource names.
  for (int i = 0; i < Tree->TopCount() && i < static_cast<int>(std::size(kTopNodes)); ++i) {
    TTreeNode* top = Tree->TopItem(i);
    top->SetText(app::TextOr(Texts, kTopNodes[i].Name, kTopNodes[i].Text));
    for (int k = 0; k < top->Count() && k < static_cast<int>(std::size(kAdvisoryKinds)); ++k)
      top->Item(k)->SetText(app::TextOr(Texts, kAdvisoryKinds[k].Name, kAdvisoryKinds[k].Text));
  }
  // The first panel's heading, from the texts applied now (the program's UI texts may follow
  // only after the dialog is translated).
  FSettingsTitle = app::TextOr(Texts, "glSettings", base::UIText(base::TUIText::glSettings));
  // The built-in backgrounds' names in the two lists.
  FBackgroundNames.clear();
  for (size_t i = 0; i < std::size(kBuiltInBackgrounds); ++i)
    FBackgroundNames.push_back(app::TextOr(Texts, kBackgroundNames[i], kBuiltInBackgrounds[i].Text));
  FillImageLists();
  // The system sounds' words in the two sound lists, which keep the sounds they show.
  FSoundWords.clear();
  for (const app::TSystemSound& sound : app::SystemSounds)
    FSoundWords.push_back(app::TextOr(Texts, sound.TextName, sound.Word));
  // Each sound box is refilled keeping its own stored value, so only the shown words of the system
  // sounds change.
  for (auto& [box, values] : FSoundValues) FillSoundList(box, SoundValue(box), true);
  // Running TreeChange again re-heads the shown panel in the new language.
  if (TTreeNode* node = Tree->Selected()) TreeChange(Tree, node);
  // The location group's caption while the provider has no city name.
  const std::string noCity = app::TextOr(Texts, "NoCityName", kNoCityName);
  // The caption changes only while it shows the old no-city text; a real city name stays.
  if (CityName->Text() == FNoCityText) CityName->SetText(noCity);
  FNoCityText = noCity;
}

// ---- service and location ------------------------------------------------------------------

void TWxSetupDlg::ServiceChosen(TObject*) {
  // No selection, no change.
  int index = ServiceList->ItemIndex();
  if (index < 0) return;
  FModel.ChooseService(index);
  // The owner answers this event by loading the chosen provider and handing it back through
  // SetService.
  base::Fire(OnServiceChange, this);
  Pages->SetActivePage(LocationPage);
  PageChange();
  // The new provider's stored place is searched so the list shows its entry.
  SearchStoredPlace();
  TCustomWxService* s = FModel.Service();
  // OK is offered only when the new provider already has a location.
  FModel.OkEnabled = s && !s->GetLocation().empty();
  UpdateOk();
}

void TWxSetupDlg::LocationFieldChange(TObject* Sender) {
  auto* edit = dynamic_cast<TEdit*>(Sender);
  // The sender's identity names the field: neither Location nor Latitude means Longitude.
  std::string field = edit == Location ? "Location" : edit == Latitude ? "Latitude" : "Longitude";
  // Only a change the model accepts counts as an edit of the place, and only an edited place can
  // be saved.
  if (FModel.LocationFieldChanged(field, edit->Text())) FPlaceEdited = true;
  UpdateLocationButtons();
  UpdateOk();
}

void TWxSetupDlg::UpdateLocationButtons() {
  // A button of the page is enabled only while a click on it can act, as OK is: Search with
  // something to search for, Save Location with a changed place that has a location, Delete with
  // the saved location named in its box being the place shown.
  btnSearch->SetEnabled(FModel.SearchPossible(Search->Text(), Location->Text(), Latitude->Text(), Longitude->Text()));
  // Save also needs a location code in the field.
  btnSave->SetEnabled(FPlaceEdited && !Location->Text().empty());
  btnDelete->SetEnabled(DataModule && app::SavedLocationHeld(DataModule->LocationSet, Saved->Text(), Location->Text()));
}

// FSearching keeps a search from starting inside another, for instance from a handler run by a
// ProcessMessages call.
void TWxSetupDlg::SearchClick() {
  TCustomWxService* s = FModel.Service();
  if (FSearching || !s) return;
  FSearching = true;
  try {
    // A provider with no location is given the Location field, or the search text when that field
    // is empty, before it searches.
    if (s->GetLocation().empty()) s->SetLocation(Location->Text().empty() ? Search->Text() : Location->Text());
    // Providers other than the national service search their own host, with the search text or
    // else the Location field.
    if (!FModel.IsNWS()) {
      SearchService(Search->Text().empty() ? Location->Text() : Search->Text());
    } else if (!Search->Text().empty() && !FStoredPlaceSearch && !CityZipReady()) {
      // Without its library a name or a ZIP code finds nothing: say why instead of nothing at all.
      base::ShowMsg(this, base::UITextWith(base::TUIText::SETUP_CITYZIP_MISSING, "Locarune.dll"),
                    base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden, base::MsgIconError);
    } else if (!Search->Text().empty()) {
      // The library's count decides: exactly one city searches the provider at once; with several,
      // the user's pick does it through SearchPicked.
      const int found = SearchCityZip(Search->Text());
      if (found == 1) SearchService(Search->Text());
      // The city and ZIP table knows no such place: say so rather than nothing at all.
      if (found <= 0 && FCityZip) NoPlaceFound(Search->Text());
    } else if (!s->GetLatitude().empty() && !s->GetLongitude().empty()) {
      SearchService(CityName->Text());
    }
  } catch (...) {
    // The flag is cleared before the exception leaves, so later searches can still run.
    FSearching = false;
    throw;
  }
  FSearching = false;
}

// FStoredPlaceSearch is set for this one call and put back afterwards. It silences the library
// message and the found lists' dropping down, and keeps the place unchanged until the user picks.
void TWxSetupDlg::SearchStoredPlace() {
  if (FSearching) return;
  base::TFlagScope own(FStoredPlaceSearch);
  SearchClick();
}

// The library is loaded on first need. When loading fails the object is released, so the next call
// tries again.
bool TWxSetupDlg::CityZipReady() {
  if (!FCityZip) {
    FCityZip = std::make_unique<TUSCityZip>();
    if (!FCityZip->LoadLookupLibrary()) FCityZip.reset();
  }
  return FCityZip != nullptr;
}

// Returns the library's count, not the number of listed entries. Each entry keeps its record
// number as its object, which CityZipChosen moves back to.
int TWxSetupDlg::SearchCityZip(const std::string& Query) {
  if (Query.empty() || !FCityZip) return 0;
  Search->Items().Clear();
  // The library may write its answer into the query's buffer: hand it a copy of its own.
  std::vector<char> buffer(Query.begin(), Query.end());
  buffer.push_back('\0');
  int count = 0;
  // The library writes the number of matches into count.
  FCityZip->Lookup(buffer.data(), count);
  base::TClientDataSet& data = FCityZip->Data;
  std::string text = Search->Text();
  if (count > 0) {
    for (data.First(); !data.Eof(); data.Next())
      Search->Items().AddObject(
          app::CityZipEntry(data.FieldByName("CITY").AsString(), data.FieldByName("STATE").AsString(),
                            data.FieldByName("CODE").AsString()),
          data.RecNo());
  }
  Search->SetDropDownCount(9);
  // The first entry goes into the fields at once, with its coordinates and area.
  if (Search->Items().Count() > 0) {
    Search->SetItemIndex(0);
    ShowCityName(Search->Text());
    CityZipChosen();
  }
  // Several entries open the list for a choice, but only in the shown dialog and for a search the
  // user started.
  if (Search->Items().Count() > 1 && Visible() && !FStoredPlaceSearch) {
    Search->SetDroppedDown(true);
    POINT p;
    if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
  }
  // Nothing is picked yet: the first entry, shown in the box, still needs its pick for its stations.
  if (Search->Items().Count() > 1) Search->ForgetPick();
  return count;
}

// Centres the zone table on a point and updates the zone distances; any failure leaves the table
// as it stood.
void TWxSetupDlg::LocateZone(double Lat, double Lon) {
  if (!DataModule) return;
  try {
    base::TClientDataSet& zone = DataModule->Zone;
    // The zone table ships beside the program, as the station search loads it; a fresh profile
    // has searched nothing yet.
    const std::string shipped = FModel.Service() ? FModel.Service()->GetProgramFolder() + "Zone.dat" : std::string();
    // The file beside the program is loaded when the table is not open yet; otherwise the data
    // module loads it.
    if (!zone.Active() && !shipped.empty() && base::FileExists(shipped)) zone.LoadFromFile(shipped);
    if (!zone.Active()) DataModule->LoadDataSet(zone);
    // Filtering is off while the centre and bounds change, then on again, so the filter applies to
    // the new bounds before distances are updated.
    zone.SetFiltered(false);
    DataModule->SetCenter(Lat, Lon);
    DataModule->UpdateBounds();
    zone.SetFiltered(true);
    DataModule->UpdateZoneDistances();
  } catch (const std::exception&) {
  }
}

// The city/ZIP module's current entry (the Search text's) goes into the fields and the service.
void TWxSetupDlg::CityZipChosen() {
  // The entry's object is its record number in the library's data, which stays right whatever the
  // box's sort order.
  int index = Search->ItemIndex();
  if (!FCityZip || index < 0) return;
  base::TClientDataSet& data = FCityZip->Data;
  data.SetRecNo(static_cast<int>(Search->Items().Objects(index)));
  double lat = data.FieldByName("LATITUDE").AsFloat();
  double lon = data.FieldByName("LONGITUDE").AsFloat();
  const std::string state = data.FieldByName("STATE").AsString();
  LocateZone(lat, lon);
  Latitude->SetText(app::FormatCoordinate(lat));
  // The longitude goes through its own formatter for city and ZIP values.
  Longitude->SetText(app::CityZipLongitude(lon));
  // The state, county and office of the zone nearest the city, in the city's own state; they are
  // the place's once its station is chosen, and OK waits for that.
  std::optional<app::TPlaceArea> area = DataModule ? app::ZoneArea(DataModule->Zone, state) : std::nullopt;
  // When no zone gives an area, only the state code is known.
  FCityArea = area ? *area : app::TPlaceArea{app::PlaceStateCode(state), "", ""};
  FCityPicked = true;
  // The place is pending until a station is picked (PlaceSettled) or CloseQuery puts the last
  // whole place back.
  FModel.PlacePending = true;
  UpdateOk();
}

// The box raises the pick once, with its text the picked entry's, whichever of the system's
// notifications came first.
void TWxSetupDlg::SearchPicked() {
  const int index = Search->ItemIndex();
  // Guards against an index that no longer fits the list.
  if (index < 0 || index >= Search->Items().Count()) return;
  const std::string entry = Search->Items()[index];
  // For the national service with its library, the entry's coordinates and name go into the fields
  // first.
  if (FModel.IsNWS() && FCityZip) {
    CityZipChosen();
    ShowCityName(entry);
  }
  // The provider is then searched by "latitude, longitude" as the fields now hold them.
  SearchService(Latitude->Text() + ", " + Longitude->Text());
}

void TWxSetupDlg::ShowCityName(const std::string& Text) {
  CityName->SetText(Text);
  // Like a typed field, a changed city name makes the place savable.
  if (FModel.LocationFieldChanged("CityName", Text)) FPlaceEdited = true;
  UpdateLocationButtons();
}

// Steps may nest: the outermost one clears the failure state before it runs and, once it has run,
// reports at most one message for all of them.
void TWxSetupDlg::RunSearchStep(const std::function<bool()>& Step) {
  TCustomWxService* s = FModel.Service();
  if (!s) return;
  const bool outermost = FSearchDepth == 0;
  if (outermost) {
    FSearchFailed = FSearchIncomplete = false;
    FSearchAnswer.clear();
    FSearchNothingFor.clear();
  }
  // The main window says nothing of a provider's failure while the dialog is open: the dialog
  // listens for the search's own and tells the user.
  struct TFailureHook {
    TCustomWxService* Service;
    service::TLogEvent Previous;
    int& Depth;
    // Runs on every exit, thrown ones included: the provider gets its previous failure handler
    // back and the depth drops again.
    ~TFailureHook() {
      Service->OnConnectFailure = Previous;
      --Depth;
    }
  } hook{s, s->OnConnectFailure, FSearchDepth};
  ++FSearchDepth;
  // During the step a connection failure is recorded, the server's own answer kept when there is
  // one, and the previous handler still called.
  s->OnConnectFailure = [this, s, previous = hook.Previous](const std::string& Caption, const std::string& Text) {
    FSearchFailed = true;
    // The server answered (an error answer, an answer too large): that is what the user reads.
    if (!s->LastServerFailure().empty()) FSearchAnswer = s->LastServerFailure();
    if (previous) previous(Caption, Text);
  };
  // A step inside another keeps the outer one's deadline.
  service::TRequestDeadlineScope deadline(*s);
  // A step that returns false leaves the search incomplete.
  if (!Step()) FSearchIncomplete = true;
  // Inner steps leave the reporting to the outermost one.
  if (!outermost) return;
  // A provider whose search goes to its host and found the host offline does not even ask: that
  // is a failure too (the national service searches its station table, which needs no host).
  const bool failed = FSearchFailed || (!FModel.IsNWS() && !s->Online());
  // Chosen in order: a failed, incomplete search shows the server's answer when there is one, else
  // the no-connection message. A failure whose steps all completed says nothing. Without a
  // failure, nothing found for exactly the search box's text says no place was found.
  if (failed && FSearchIncomplete && !FSearchAnswer.empty())
    base::ShowMsg(this, FSearchAnswer, base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden,
                  base::MsgIconError);
  else if (failed && FSearchIncomplete)
    base::ShowMsgDetail(this, base::UIText(base::TUIText::SERVER_NO_CON), base::UIText(base::TUIText::SERVER_NO_DETAIL),
                        base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden, base::MsgIconError);
  else if (!failed && !FSearchNothingFor.empty() && FSearchNothingFor == Search->Text())
    // Only for what the user typed into the search box: a search the dialog runs by itself
    // (the stored place, the fields of a pick) says nothing when it finds nothing.
    NoPlaceFound(FSearchNothingFor);
}

void TWxSetupDlg::NoPlaceFound(const std::string& Query) {
  // The query is shown trimmed in the message.
  base::ShowMsg(this, base::UITextWith(base::TUIText::SETUP_NO_PLACE, base::Trim(Query)),
                base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden, base::MsgIconInformation);
}

void TWxSetupDlg::SearchService(const std::string& Query) {
  TCustomWxService* s = FModel.Service();
  // A search runs only on the Location page, with something in the Location field or the search
  // box.
  if (!s || Pages->ActivePage() != LocationPage || (Location->Text().empty() && Search->Text().empty())) return;
  // Query is captured by reference; the step runs inside RunSearchStep, before this call returns.
  RunSearchStep([this, s, &Query] {
    cbLocations->Items().Clear();
    FLocationIDs.clear();
    s->SearchLocations(Query);
    base::TStringList* ids = s->LocationIDs();
    // Names and codes are paired up to the shorter list, so row i of the box matches
    // FLocationIDs[i].
    if (base::TStringList* names = s->LocationNames())
      for (int i = 0; ids && i < names->Count() && i < ids->Count(); ++i) {
        cbLocations->Items().Add(names->Strings(i));
        FLocationIDs.push_back(ids->Strings(i));
      }
    cbLocations->SetDropDownCount(9);
    const bool found = cbLocations->Items().Count() > 0;
    // Recorded for RunSearchStep, which says so only when it was the search box's own text.
    if (!found) FSearchNothingFor = Query;
    Application().ProcessMessages();
    if (FStoredPlaceSearch) {
      // The dialog's own search for the stored place: the list shows that place's entry, and
      // neither the place nor the list changes until the user picks.
      const auto stored = std::find_if(FLocationIDs.begin(), FLocationIDs.end(),
                                       [s](const std::string& ID) { return base::SameText(ID, s->GetLocation()); });
      // The stored place's code is matched case-insensitively; when no entry matches, nothing is
      // selected.
      if (stored != FLocationIDs.end() &&
          static_cast<int>(stored - FLocationIDs.begin()) < cbLocations->Items().Count())
        cbLocations->SetItemIndex(static_cast<int>(stored - FLocationIDs.begin()));
    } else if (cbLocations->Items().Count() == 1) {
      cbLocations->SetItemIndex(0);
      LocationChosen(cbLocations);
    } else if (cbLocations->Items().Count() > 1 && Visible()) {
      cbLocations->SetDroppedDown(true);
      POINT p;
      if (GetCursorPos(&p)) SetCursorPos(p.x, p.y);
    }
    // Finding nothing makes the step incomplete.
    return found;
  });
}

void TWxSetupDlg::LocationChosen(TObject*) {
  RunSearchStep([this] {
    TCustomWxService* s = FModel.Service();
    // The list's own codes: a lookup searches again and leaves the provider's lists with its one
    // place, so a second pick from the same list would otherwise name the first one.
    const int index = cbLocations->ItemIndex();
    // Nothing to look up is no failure: the step counts as complete.
    if (!s || index < 0 || static_cast<size_t>(index) >= FLocationIDs.size()) return true;
    service::TWxLocationRec rec;
    // A lookup that does not come back leaves them empty, not at the record's "0".
    rec.Latitude.clear();
    rec.Longitude.clear();
    // The code comes from the dialog's own list, not from the provider's lists.
    s->GetLocationInfo(FLocationIDs[static_cast<size_t>(index)], rec);
    // A lookup that did not come back leaves the fields as they were: an empty code or empty
    // coordinates would name no place.
    if (rec.Code.empty() || rec.Latitude.empty() || rec.Longitude.empty()) return false;
    Location->SetText(rec.Code);
    // A station around a picked city completes the city's place; any other station is the place.
    if (FCityPicked && CityName->Text() == Search->Text()) {
      PlaceSettled(FCityArea);
      return true;
    }
    // The record's "N/A" marks a part the provider does not know.
    auto known = [](const std::string& Part) { return Part == "N/A" ? std::string() : Part; };
    // The record's city, or its name when the city is unknown.
    ShowCityName(!known(rec.City).empty() ? rec.City : rec.Name);
    Latitude->SetText(rec.Latitude);
    Longitude->SetText(app::ProviderLongitude(rec.Longitude));
    FCityPicked = false;
    // The office is found through the station table, and is empty without the data module.
    PlaceSettled({app::PlaceStateCode(known(rec.State)), known(rec.County),
                  DataModule ? app::PlaceOffice(*s, DataModule->Station, rec.Code) : std::string()});
    return true;
  });
}

// ---- saved locations -----------------------------------------------------------------------

std::string TWxSetupDlg::SavedFile() const {
  // Empty without the data module.
  return DataModule ? DataModule->ProfileFolder() + "LocationSet.wxd" : std::string();
}

void TWxSetupDlg::FillSaved() {
  Saved->Items().Clear();
  if (!DataModule) return;
  // The list is refilled from the location table, not from the file.
  for (const auto& name : app::SavedLocationNames(DataModule->LocationSet)) Saved->Items().Add(name);
}

void TWxSetupDlg::SavedDropDown() {
  // The text is kept across the refill, which clears the items.
  std::string text = Saved->Text();
  FillSaved();
  Saved->SetText(text);
}

void TWxSetupDlg::SavedPicked() {
  std::string name = Saved->Text();
  TCustomWxService* s = FModel.Service();
  // An empty name, a missing data module or no provider does nothing, as does a name the table
  // does not hold.
  if (name.empty() || !DataModule || !s) return;
  base::TClientDataSet& set = DataModule->LocationSet;
  if (!app::FindSavedLocation(set, name)) return;
  const std::string code = set.FieldByName("Code").AsString();
  const app::TPlaceArea area{app::PlaceStateCode(set.FieldByName("State").AsString()),
                             set.FieldByName("County").AsString(), app::PlaceOffice(*s, DataModule->Station, code)};
  ShowCityName(name);
  Location->SetText(code);
  Latitude->SetText(set.FieldByName("Lat").AsString());
  Longitude->SetText(set.FieldByName("Lon").AsString());
  // A saved place is whole: a later station pick does not treat it as a picked city.
  FCityPicked = false;
  PlaceSettled(area);
}

void TWxSetupDlg::PlaceSettled(const app::TPlaceArea& Area) {
  TCustomWxService* s = FModel.Service();
  if (!s) return;
  // SettlePlace gives the radar set key for the settled place, taking into account whether the
  // user picked an image set; the box shows it.
  const int32_t radar = app::SettlePlace(*s, Area, DataModule ? &DataModule->ImageSet : nullptr, FModel.ImagePicked);
  ImageBox->SetKeyValue(base::IntToStr(radar));
  // The place is whole again: OK no longer waits, and this is the place CloseQuery would put back.
  FModel.PlacePending = false;
  FWholePlace = app::TPlaceSnapshot::Of(*s);
  UpdateOk();
}

void TWxSetupDlg::SaveClick(TObject*) {
  TCustomWxService* s = FModel.Service();
  // Nothing is saved without a provider, a location code and a city name.
  if (!s || !DataModule || Location->Text().empty() || CityName->Text().empty()) return;
  // An unreadable coordinate shows its warning and stops the save.
  if (!CoordinatesRead()) return;
  // The coordinates as stored: with "." whatever the user's decimal separator.
  app::TSavedLocation loc{Saved->Text().empty() ? CityName->Text() : Saved->Text(),
                          Location->Text(),
                          s->GetCountyCode(),
                          s->GetStateCode(),
                          app::ReadCoordinate(Latitude->Text(), true).value_or(""),
                          app::ReadCoordinate(Longitude->Text(), false).value_or("")};
  std::string error;
  if (!app::SaveLocation(DataModule->LocationSet, loc, SavedFile(), error))
    base::ShowMsg(this, error, base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden,
                  base::MsgIconError);
  // The list is refilled and the edit mark cleared after the attempt, whether it saved or not.
  FillSaved();
  FPlaceEdited = false;
  UpdateLocationButtons();
}

void TWxSetupDlg::DeleteClick(TObject*) {
  std::string name = Saved->Text();
  if (!DataModule || Location->Text().empty() || name.empty()) return;
  std::string error;
  // The confirmation replaces the first "%s" of the query text with the name; only the Yes answer
  // confirms.
  auto confirm = [&] {
    std::string detail = base::UIText(base::TUIText::SETUP_SITE_QUERY);
    size_t at = detail.find("%s");
    if (at != std::string::npos) detail.replace(at, 2, name);
    return base::ShowMsgDetail(this, base::UIText(base::TUIText::SETUP_SITE_DELETE), detail,
                               base::UIText(base::TUIText::SETUP_LOCATION), base::UIText(base::TUIText::BTN_YES),
                               base::UIText(base::TUIText::BTN_NO), base::MsgIconQuestion) == base::MsgOk;
  };
  // DeleteLocation asks through confirm and returns any error in error, which is shown.
  app::DeleteLocation(DataModule->LocationSet, name, Location->Text(), SavedFile(), confirm, error);
  if (!error.empty())
    base::ShowMsg(this, error, base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden,
                  base::MsgIconError);
  // The place in the fields is still the one in force: another record's name would not fit it.
  FillSaved();
  UpdateLocationButtons();
  UpdateOk();
}

// ---- sounds, colours, images, language -----------------------------------------------------

void TWxSetupDlg::SoundDropDown(TObject* Sender) {
  auto* box = static_cast<TComboBox*>(Sender);
  // Opening the list refills it without keeping a value it does not list.
  FillSoundList(box, SoundValue(box), false);
}

void TWxSetupDlg::FillSoundList(TComboBox* Box, const std::string& Value, bool KeepValue) {
  // The Sound folder is read only once, when the first list is filled.
  if (FSoundList.empty()) FSoundList = app::SoundList(base::FilesInFolder(ProgramFolder + "Sound"));
  // The lists show names a user reads; the settings keep the values, by the same index.
  std::vector<std::string> values = FSoundList;
  auto at = std::find(values.begin(), values.end(), Value);
  // With KeepValue, a value not listed is appended so the box still shows it. For example, values
  // [a, b] and value "c" give [a, b, c] with "c" selected; without KeepValue nothing is selected.
  if (at == values.end() && KeepValue && !Value.empty()) at = values.insert(values.end(), Value);
  const int index = at == values.end() ? -1 : static_cast<int>(at - values.begin());
  Box->Items().Clear();
  for (const auto& value : values) Box->Items().Add(app::SoundShownName(value, FSoundWords));
  Box->SetItemIndex(index);
  // The box's values are kept for SoundValue, by the same index as its items.
  FSoundValues[Box] = std::move(values);
}

// Maps the selection back to its stored value; empty for a box never filled or with no selection.
std::string TWxSetupDlg::SoundValue(const TComboBox* Box) const {
  auto it = FSoundValues.find(Box);
  const int index = Box->ItemIndex();
  if (it == FSoundValues.end() || index < 0 || static_cast<size_t>(index) >= it->second.size()) return {};
  return it->second[static_cast<size_t>(index)];
}

void TWxSetupDlg::SoundSelect(TObject* Sender) {
  auto* box = static_cast<TComboBox*>(Sender);
  const std::string name = SoundValue(box);
  try {
    if (FModel.Settings())
      FModel.Settings()->WriteString(box->Name().find("Al") != std::string::npos ? "Wx" : "Options", box->Name(), name);
    if (auto target = app::SoundTargetOf(name, ProgramFolder + "Sound\\")) {
      // An alias plays directly; a file plays only when it exists.
      if (target->Alias || base::FileExists(target->Name)) base::PlaySoundFile(target->Name);
    }
    FModel.SetModified(true);
    UpdateOk();
  } catch (const std::exception&) {
  }
}

void TWxSetupDlg::ColorClick(TObject* Sender) {
  // The colour dialog opens on the sample's colour; after OK the sample takes the new one and
  // reports it as any setting control does.
  auto* label = static_cast<TControl*>(Sender);
  TColorDialog dialog(nullptr);
  dialog.SetFullOpen(true);
  dialog.SetAnyColor(true);
  dialog.SetColor(label->Color());
  if (!dialog.Execute()) return;
  label->SetColor(dialog.Color());
  ControlChange(Sender);
}

void TWxSetupDlg::SampleClick(TObject* Sender) {
  // The first two samples edit their Color, the third its second gradient colour, matching
  // SetColorN.
  int index = Sender == ColorSample[0] ? 0 : Sender == ColorSample[1] ? 1 : 2;
  TColorDialog dialog(nullptr);
  dialog.SetFullOpen(true);
  dialog.SetAnyColor(true);
  dialog.SetColor(index == 2 ? ColorSample[2]->Color2() : ColorSample[index]->Color());
  if (dialog.Execute()) SetColorN(index, dialog.Color());
}

void TWxSetupDlg::TempClick(TObject*) {
  TColorDialog dialog(nullptr);
  dialog.SetFullOpen(true);
  dialog.SetAnyColor(true);
  dialog.SetColor(TempSample->Font()->Color());
  // Keeping the same colour writes nothing and leaves the dialog unmodified.
  if (!dialog.Execute() || dialog.Color() == TempSample->Font()->Color()) return;
  TempSample->Font()->SetColor(dialog.Color());
  if (FModel.Settings()) FModel.Settings()->WriteInteger("Options", "TempColor", dialog.Color());
  FModel.SetModified(true);
  UpdateOk();
}

void TWxSetupDlg::ImageListClick(TObject* Sender) {
  auto* list = static_cast<TListBox*>(Sender);
  int index = list->ItemIndex();
  // The list's index names the value in FImageValues.
  if (index < 0 || static_cast<size_t>(index) >= FImageValues.size()) return;
  const std::string value = FImageValues[static_cast<size_t>(index)];
  if (FModel.Settings())
    FModel.Settings()->WriteString("Options", list == fcImageList ? "ForecastImage" : "TrayImage", value);
  LoadPreviewImage(value, list == fcImageList ? fcPreview : trPreview);
  bool any = static_cast<TgCheckLabel*>(SettingControls["fbImage"])->Checked() ||
             static_cast<TgCheckLabel*>(SettingControls["trImage"])->Checked();
  // Assigned, not added: after the click, OK and the options-changed mark are on exactly while
  // either image check is checked.
  FModel.Flags.OptionsChanged = any;
  FModel.OkEnabled = any;
  UpdateOk();
}

void TWxSetupDlg::LoadPreviewImage(const std::string& Name, TImage* Image) {
  if (!Image) return;
  TPicture* picture = Image->Picture();
  try {
    // The name resolves to a resource of the program's module, a file in the Images folder, or
    // nothing; a missing file also shows nothing.
    std::optional<app::TPreviewSource> source = app::PreviewSourceOf(Name, ProgramFolder + "Images\\");
    if (!source)
      picture->SetGraphic(nullptr);
    else if (source->Resource)
      picture->LoadFromResourceName(GetModuleHandleW(nullptr), source->Name);
    else if (base::FileExists(source->Name))
      picture->LoadFromFile(source->Name);
    else
      picture->SetGraphic(nullptr);
  } catch (const std::exception&) {
    // A picture that does not load shows nothing.
    picture->SetGraphic(nullptr);
  }
}

void TWxSetupDlg::FilterCloseUp(TObject*) {
  // Only a current filter row can be applied.
  if (!DataModule || !DataModule->FilterSet.Active() || DataModule->FilterSet.IsEmpty()) return;
  std::string filter;
  try {
    filter = DataModule->FilterSet.FieldByName("Filter").AsString();
  } catch (const base::EDatabaseError&) {
  }
  // An empty filter turns filtering of the image table off.
  DataModule->SetImageFilter(filter, !filter.empty());
}

// Called only while the data module exists. When the current filter hides the set, the set's
// region is looked up unfiltered, the filter table moves to that region (case-insensitively), the
// filter is applied, and the option row takes that filter's key.
void TWxSetupDlg::ShowFilterOfImageSet(int32_t Key) {
  base::TClientDataSet& images = DataModule->ImageSet;
  base::TClientDataSet& filters = DataModule->FilterSet;
  if (!images.Active() || !filters.Active()) return;
  try {
    // The area the imagery page shows may not list the configured set (a filter chosen there):
    // its own area is shown then, as the imagery selects it at start.
    if (images.Locate("Key", base::TFieldValue{Key})) return;
    const bool filtered = images.Filtered();
    images.SetFiltered(false);
    const bool found = images.Locate("Key", base::TFieldValue{Key});
    const std::string region = found ? images.FieldByName("Region").AsString() : std::string();
    // The image table's filtering is put back before the filter row is searched.
    images.SetFiltered(filtered);
    if (!found || !filters.Locate("Region", base::TFieldValue{region}, {.caseInsensitive = true})) return;
    FilterCloseUp(FilterBox);
    base::TClientDataSet& options = DataModule->OptionSet;
    if (!options.Active() || options.IsEmpty()) return;
    if (options.State() == base::TDataSetState::Browse) options.Edit();
    options.FieldByName("Filter").SetAsInteger(filters.FieldByName("Key").AsInteger());
    options.Post();
  } catch (const base::EDatabaseError&) {
  }
}

void TWxSetupDlg::ImageCloseUp(TObject*) {
  if (!DataModule || !DataModule->ImageSet.Active() || DataModule->ImageSet.IsEmpty()) return;
  // The box's key value is the chosen image set's key; an empty one chooses nothing.
  std::string key = ImageBox->KeyValue();
  if (key.empty()) return;
  try {
    base::TClientDataSet& options = DataModule->OptionSet;
    if (options.Active()) {
      // An empty option table gets a new row; a browsing one is put into edit. The row is not
      // posted here.
      if (options.State() == base::TDataSetState::Browse) {
        if (options.IsEmpty())
          options.Append();
        else
          options.Edit();
      }
      DataModule->OptionSetImage().SetAsString(key);
      // The option row also takes the set's ID when it has such a field.
      if (base::TField* id = options.FindField("ID"))
        id->SetAsString(DataModule->ImageSet.FieldByName("ID").AsString());
    }
  } catch (const base::EDatabaseError&) {
  }
  // A key that is not a number is passed as 0.
  FModel.ImageChosen(base::StrToIntDef(key, 0));
  UpdateOk();
}

void TWxSetupDlg::LanguageClick(TObject*) {
  TCustomWxService* s = FModel.Service();
  // Needs a provider and a chooser; an empty or unchanged answer changes nothing.
  if (!s || !LanguageChooser) return;
  std::string chosen = LanguageChooser(s->GetLanguage());
  if (chosen.empty() || chosen == s->GetLanguage()) return;
  s->SetLanguage(chosen);
  // A change of the dialog's like any other: Cancel takes it back and writes the file again.
  FModel.SetModified(true);
  FModel.OkEnabled = true;
  UpdateOk();
  // When the provider does not take the chosen language, the user is told so.
  if (s->GetLanguage() != chosen)
    base::ShowMsgDetail(this, base::UIText(base::TUIText::SETUP_LANG), base::UIText(base::TUIText::SETUP_LANG_QUERY),
                        base::UIText(base::TUIText::SETUP_LANGUAGE), "", "", base::MsgIconQuestion);
  // The settings keep whatever language the provider holds afterwards.
  if (FModel.Settings()) FModel.Settings()->WriteString("Options", "Language", s->GetLanguage());
}

// ---- closing -------------------------------------------------------------------------------

bool TWxSetupDlg::CoordinatesRead() {
  // Latitude is checked first. The first unreadable value shows its warning, switches to the
  // Location page and focuses its edit.
  for (TEdit* edit : {Latitude, Longitude}) {
    const bool latitude = edit == Latitude;
    if (app::ReadCoordinate(edit->Text(), latitude)) continue;
    base::ShowMsg(this,
                  base::UITextWith(latitude ? base::TUIText::SETUP_LATITUDE_BAD : base::TUIText::SETUP_LONGITUDE_BAD,
                                   edit->Text()),
                  base::UIText(base::TUIText::SETUP_LOCATION), "", base::MsgButtonHidden, base::MsgIconWarning);
    Pages->SetActivePage(LocationPage);
    if (edit->CanFocus()) edit->SetFocus();
    return false;
  }
  return true;
}

bool TWxSetupDlg::CloseQuery() {
  // The base class may refuse the close on its own.
  if (!TForm::CloseQuery()) return false;
  if (!FModel.Service()) return true;
  // "Update Now" and "email Support" close as OK does: a city picked without its station yet is
  // no place, and the last whole one is put back.
  if (ModalResult() == mrOk && FModel.PlacePending) {
    FWholePlace.Restore(*FModel.Service());
    FModel.PlacePending = false;
  }
  bool allowed = true;
  // Only OK asks: Cancel and a close take nothing, and "Update Now" checks for an update.
  const bool ok = ModalResult() == mrOk && !FModel.Flags.UpdateRequested;
  // A coordinate that is not a number is not taken: the dialog stays open on it.
  if (ok && !CoordinatesRead()) return false;
  const bool offered = DataModule && DataModule->ImageSet.Active() && !DataModule->ImageSet.IsEmpty();
  // When the model asks for an image choice, Yes keeps the dialog open on the Imagery node with
  // the first image set chosen, and No chooses the set nearest the place and lets it close.
  if (FModel.NeedsImageChoice(ok, offered)) {
    FilterCloseUp(FilterBox);
    int answer = base::ShowMsgDetail(this, base::UIText(base::TUIText::SETUP_IMAGE),
                                     base::UIText(base::TUIText::SETUP_IMAGE_QUERY),
                                     base::UIText(base::TUIText::SETUP_CAPTION), base::UIText(base::TUIText::BTN_YES),
                                     base::UIText(base::TUIText::BTN_NO), base::MsgIconQuestion);
    if (answer == base::MsgOk) {
      allowed = false;
      Pages->SetActivePage(WeatherPage);
      Tree->SetSelected(TreeNode("tnImagery"));
      if (DataModule && DataModule->ImageSet.Active()) DataModule->ImageSet.First();
      ImageCloseUp(ImageBox);
    } else {
      ChooseNearestImageSet();
    }
  }
  // The model learns of the close only when the dialog really closes.
  if (allowed) FModel.Closed();
  return allowed;
}

void TWxSetupDlg::ChooseNearestImageSet() {
  TCustomWxService* s = FModel.Service();
  if (!DataModule || !s) return;
  base::TClientDataSet& images = DataModule->ImageSet;
  // The provider's "Site" setting, in its own section, helps find the nearest set; it is empty
  // without settings.
  const std::string site = FModel.Settings() ? FModel.Settings()->ReadString(s->GetSectionName(), "Site", "") : "";
  // The nearest set whatever area the filter shows; the image table numbers the providers by kind.
  const bool filtered = images.Filtered();
  images.SetFiltered(false);
  // The national service is looked up as kind 0 and any other provider as kind 1.
  const std::optional<int32_t> key = app::NearestImageSet(images, FModel.IsNWS() ? 0 : 1, site, s->GetStateCode());
  // Without a place to go by, no set is forced on the user.
  if (key && images.Locate("Key", base::TFieldValue{*key})) {
    ImageBox->SetKeyValue(base::IntToStr(*key));
    ImageCloseUp(ImageBox);
  }
  // The image table's filtering is put back whether or not a set was found.
  images.SetFiltered(filtered);
}
