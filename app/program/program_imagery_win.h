#pragma once
// What the program gives the imagery: the image options form made at start-up, and the hooks an
// imagery object needs from the program (message pump, main window state, progress dialog,
// progress events, the radar background picture built into the program).
#include <string>

class TImgOptionForm;
class TWxForm;

namespace service {
class TCustomRxImage;
}

namespace app {

// The image options form made at start-up (null before and after the program runs).
TImgOptionForm* ImageOptionsForm();
void SetImageOptionsForm(TImgOptionForm* Form);

// The bytes of the program's radar background picture (resource "BACKGROUND.JPG"); empty when the
// program carries none.
std::string ProgramBackgroundData();

// Hooks Image to the program and to Main, which owns it: messages are pumped while it downloads,
// its reloads follow whether Main is shown, its frame counts use the progress dialog, its
// progress events go to Main's, the NWS imagery draws the program's background picture and the
// AccuWeather imagery knows the main window exists.
void InstallImagerySeams(service::TCustomRxImage& Image, TWxForm* Main);

}  // namespace app
