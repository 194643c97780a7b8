#pragma once
// What differs between the gadget's weather panel and the ActiveX panel's: the text rules, the
// timer cadence of the client, its message boxes, the layout heights, and the paths.
#include <string>
#include <string_view>

#include "gadget/panel_text.h"

namespace gadget {

// Gadget: discovery sets 1499 ms, a successful fetch 360000 ms. Panel: a launch sets 5999 ms,
// a tick with the service loaded and a short interval sets 360000 ms.
enum class TPanelCadence { Gadget, Panel };

struct TPanelParams {
  TPanelTextRules Rules = GadgetTextRules();
  TPanelCadence Cadence = TPanelCadence::Gadget;
  // A failed launch shows the "Load Service" box.
  bool LaunchFailureBox = true;
  // A failed fetch shows its box every time (else only at the long interval).
  bool FetchFailureBoxAlways = false;
  std::string ActivateFailureCaption = "Activate Service";
  // The layouts are measured on the form's height (else its client height), and the compact
  // height is the condition panel and the status line plus this many pixels.
  bool LayoutByFormHeight = false;
  int CompactExtraHeight = 1;
  std::string SizeButtonCaption;
  // The condition and status hints are black (else the 3D light colour).
  bool BlackHints = false;
  // The settings file (full path), the main program started when it is missing, and the
  // resource library of condition images.
  std::string SettingsPath;
  std::string DefaultServicePath;
  std::string ResourcePath;
};

// The ActiveX panel's parameters, with the settings file it reads. Its main program and picture
// library are those of the Brisa beside the library at LibraryPath (the installer puts both into
// one program folder), named as the gadget names those beside its executable; without that main
// program there, those of the fixed folder "C:\Program Files\Ventra\" that stored setups rely on.
TPanelParams PanelParams(std::string SettingsPath, std::string_view LibraryPath = {});

}  // namespace gadget
