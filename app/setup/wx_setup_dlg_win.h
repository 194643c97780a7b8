#pragma once
// Brisa's setup dialog (window class "TWxSetupDlg", which the gadget and the ActiveX panel look
// for): the Location, Weather and Options pages over the provider's settings. The decisions are
// the window-free model's (app/setup/setup_model.h); this window shows them and hands it every change.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/setup/setup_model.h"
#include "win/forms.h"

namespace base {
class TStringList;
}
namespace service {
class TCustomWxService;
}
class TButton;
class TCheckListBox;
class TComboBox;
class TCustomEdit;
class TDBLookupComboBox;
class TEdit;
class TgCheckLabel;
class TImage;
class TgLabel;
class TTraySample;
class TListBox;
class TnSpinButton;
class TPageControl;
class TTabSheet;
class TTreeNode;
class TTreeView;
class TUSCityZip;

class TWxSetupDlg : public TForm {
public:
  explicit TWxSetupDlg(TComponent* AOwner);
  ~TWxSetupDlg() override;

  // The provider being configured (not owned). A different one is loaded into the pages.
  void SetService(service::TCustomWxService* Value);
  service::TCustomWxService* Service() const { return FModel.Service(); }
  app::TSetupModel& Model() { return FModel; }
  const app::TSetupFlags& Flags() const { return FModel.Flags; }

  void LoadServices();
  void LoadSettings();
  // Shows a background image entry in Image: a built-in picture ("*FCBACK01"), a picture file of
  // the program's "Images\" folder or a full path; anything else, or a file that does not load,
  // shows nothing.
  void LoadPreviewImage(const std::string& Name, TImage* Image);
  // The three window colours (top, centre, bottom of the gradient): shown by the samples and
  // written as [Options] Color1..Color3. Index 0 to 2.
  void SetColorN(int Index, TColor Value);
  TColor WindowColor(int Index) const;
  // The page-change step (also run by the main window once after SetService).
  void PageChange();
  void SelectPage(int Page);

  // The search button and the Enter key in the search box.
  void SearchClick();
  int SearchCityZip(const std::string& Query);
  void SearchService(const std::string& Query);

  bool CloseQuery() override;

  // The main window's reaction to a chosen service (it swaps the provider through SetService).
  TNotifyEvent OnServiceChange;
  // Chooses a language for the language button: given the current code, gives the chosen one
  // (empty: cancelled). The language dialog of the main program sets it.
  std::function<std::string(const std::string& Current)> LanguageChooser;
  // The program folder ("...\"), where the "Sound\" and "Images\" folders and the help file are.
  std::string ProgramFolder;
  std::string HelpFile;

  // The controls, named as their settings keys where they hold one.
  TPageControl* Pages = nullptr;
  TTabSheet* LocationPage = nullptr;
  TTabSheet* WeatherPage = nullptr;
  TTabSheet* OptionsPage = nullptr;
  TgLabel* ServiceCaption = nullptr;
  TComboBox* ServiceList = nullptr;
  TComboBox* Search = nullptr;
  TButton* btnSearch = nullptr;
  TComboBox* cbLocations = nullptr;
  TComboBox* Saved = nullptr;
  TButton* btnSave = nullptr;
  TButton* btnDelete = nullptr;
  TgLabel* CityName = nullptr;
  TEdit* Location = nullptr;
  TEdit* Latitude = nullptr;
  TEdit* Longitude = nullptr;
  TTreeView* Tree = nullptr;
  TgLabel* WeatherTitle = nullptr;
  TDBLookupComboBox* ImageBox = nullptr;
  TDBLookupComboBox* FilterBox = nullptr;
  TListBox* fcImageList = nullptr;
  TListBox* trImageList = nullptr;
  // The pictures of the chosen balloon and tray backgrounds.
  TImage* fcPreview = nullptr;
  TImage* trPreview = nullptr;
  TTraySample* TempSample = nullptr;
  TgLabel* ColorSample[3] = {};
  TButton* btnOK = nullptr;
  TButton* btnCancel = nullptr;
  TButton* btnHelp = nullptr;
  TButton* btnUpdate = nullptr;
  TButton* btnEmail = nullptr;
  TButton* btnLanguage = nullptr;
  // The settings controls by key (edits, check labels, colour labels, sound boxes).
  std::map<std::string, TControl*> SettingControls;
  // The Weather page's panels by node text, and the five event lists of "Advisories".
  std::map<std::string, TWinControl*> WeatherPanels;
  std::vector<TCheckListBox*> EventLists;

  TUSCityZip* CityZip() const { return FCityZip.get(); }

  // A node of the Weather page's tree by its resource name ("tnGeneral", "tnImagery",
  // "tnWarnings"...), whatever language it shows; null for another name.
  TTreeNode* TreeNode(std::string_view Name) const;
  // The texts that are no control's caption (the tree's nodes, the location group's caption
  // without a city name) from a loaded language list ("Name=text"); English where it has none.
  void ApplyTexts(const base::TStringList& Texts);

protected:
  // Changes count as modifications only once the dialog is on screen (filling is none).
  void DoShow() override;
  void DoHide() override;

private:
  void CreateLocationPage();
  void CreateWeatherPage();
  void CreateOptionsPage();
  TWinControl* AddPanel(const std::string& Node);
  TEdit* AddNumber(TWinControl* Parent, const std::string& Key, const std::string& Caption, int Y, int Min, int Max,
                   int Step, int Places, const std::string& CaptionName);
  TgCheckLabel* AddCheck(TWinControl* Parent, const std::string& Key, const std::string& Caption, int X, int Y);
  TgLabel* AddColor(TWinControl* Parent, const std::string& Key, const std::string& Caption, int X, int Y,
                    const std::string& CaptionName);
  TComboBox* AddSound(TWinControl* Parent, const std::string& Key, const std::string& Caption, int Y,
                      const std::string& CaptionName = {});
  std::string ControlValue(TControl* Control) const;
  void ControlChange(TObject* Sender);
  void UpdateOk();
  void TreeChange(TObject* Sender, TTreeNode* Node);
  void ServiceChosen(TObject* Sender);
  void LocationFieldChange(TObject* Sender);
  // Search, Save Location and Delete enabled as the page's boxes allow.
  void UpdateLocationButtons();
  void SearchPicked();
  // The search the dialog runs by itself for the stored place (as it opens, after a change of
  // provider): it fills the lists and drops none of them, and leaves the place as stored.
  void SearchStoredPlace();
  // The location group's caption, and the provider's city name through the location-field rule.
  void ShowCityName(const std::string& Text);
  void LocationChosen(TObject* Sender);
  // Runs one step of a user's location search (the search, the lookup of the place it settles
  // on): all their requests end by one deadline, the transfer deadline, and the outermost step
  // tells the user once when a step did not get its answer because the provider failed. Step
  // answers whether it got what it needed.
  void RunSearchStep(const std::function<bool()>& Step);
  // "No place found for ..." in a box of the dialog.
  void NoPlaceFound(const std::string& Query);
  // The national service's city/ZIP lookup, loaded once for it (and freed for another provider);
  // false when its library does not load.
  bool CityZipReady();
  // Whether the coordinate fields hold numbers (or nothing); otherwise the dialog says which
  // one is not, puts the focus there and answers false.
  bool CoordinatesRead();
  void SavedDropDown();
  void SavedPicked();
  void SaveClick(TObject* Sender);
  void DeleteClick(TObject* Sender);
  void SoundDropDown(TObject* Sender);
  void SoundSelect(TObject* Sender);
  // Fills a sound list with the sound files and the system sounds, each by the name a user reads,
  // and shows Value among them; a Value no longer offered is shown too when KeepValue is set (the
  // stored sound as the dialog opens), and the list shows no entry otherwise.
  void FillSoundList(TComboBox* Box, const std::string& Value, bool KeepValue);
  // The stored value of the entry a sound list shows; "" when it shows none.
  std::string SoundValue(const TComboBox* Box) const;
  void ColorClick(TObject* Sender);
  void SampleClick(TObject* Sender);
  void TempClick(TObject* Sender);
  void ImageListClick(TObject* Sender);
  void ImageCloseUp(TObject* Sender);
  // The area filter of the configured image set Key, when the filter in force does not list it.
  void ShowFilterOfImageSet(int32_t Key);
  void FilterCloseUp(TObject* Sender);
  void LanguageClick(TObject* Sender);
  // "No" to the image question: the image set nearest the provider's place.
  void ChooseNearestImageSet();
  void LocateZone(double Latitude, double Longitude);
  // A pick made the place whole: its area goes into the provider, the image set follows, OK may.
  void PlaceSettled(const app::TPlaceArea& Area);
  void CityZipChosen();
  void FillImageLists();
  // The index of a background value ("*FCBACK01", a file name) in the two lists; -1 when none.
  int ImageIndex(const std::string& Value) const;
  void FillSaved();
  std::string SavedFile() const;

  app::TSetupModel FModel;
  std::unique_ptr<TUSCityZip> FCityZip;
  bool FFilling = false;
  bool FSearching = false;
  bool FStoredPlaceSearch = false;
  // The search in progress (RunSearchStep): how deep, whether the provider reported a failure,
  // whether a step went without its answer.
  int FSearchDepth = 0;
  bool FSearchFailed = false;
  bool FSearchIncomplete = false;
  // What the user reads of a failure whose server answered, and the query a provider search
  // found nothing for.
  std::string FSearchAnswer;
  std::string FSearchNothingFor;
  std::vector<std::string> FSoundList;
  // The values behind each sound list's entries, by index, and the system sounds' shown words.
  std::map<TComboBox*, std::vector<std::string>, std::less<>> FSoundValues;
  std::vector<std::string> FSoundWords;
  std::string FNoCityText;
  // The values behind the entries of the two background lists, and the built-in ones' shown names.
  std::vector<std::string> FImageValues;
  std::vector<std::string> FBackgroundNames;
  std::string FSettingsTitle;
  // The place as it last was whole, the area of the picked city, and whether the coordinates
  // shown are that city's.
  app::TPlaceSnapshot FWholePlace;
  // The codes of the "Locations found" entries, by their index.
  std::vector<std::string> FLocationIDs;
  app::TPlaceArea FCityArea;
  bool FCityPicked = false;
  // A field of the place changed since it was last saved or loaded.
  bool FPlaceEdited = false;
};
