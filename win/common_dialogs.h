#pragma once
// The system's colour and open-file dialogs as components: set the properties, Execute, read the
// choice back. Execute is modal and true when the user chose (false on cancel or error).
#include <string>

#include "base/component.h"
#include "base/graphics/types.h"

class TColorDialog : public base::TComponent {
public:
  explicit TColorDialog(base::TComponent* AOwner) : base::TComponent(AOwner) {}

  TColor Color() const { return FColor; }
  void SetColor(TColor Value) { FColor = Value; }
  // Opens with the custom-colour part shown and lets every colour be chosen, not only the
  // solid ones.
  bool FullOpen() const { return FFullOpen; }
  void SetFullOpen(bool Value) { FFullOpen = Value; }
  bool AnyColor() const { return FAnyColor; }
  void SetAnyColor(bool Value) { FAnyColor = Value; }

  bool Execute();

private:
  TColor FColor = 0;
  bool FFullOpen = false;
  bool FAnyColor = false;
  unsigned long FCustomColors[16] = {};
};

class TOpenDialog : public base::TComponent {
public:
  explicit TOpenDialog(base::TComponent* AOwner) : base::TComponent(AOwner) {}

  // Pairs of description and pattern separated by "|": "Pictures (*.png)|*.png|All (*.*)|*.*".
  const std::string& Filter() const { return FFilter; }
  void SetFilter(const std::string& Value) { FFilter = Value; }
  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }
  const std::string& InitialDir() const { return FInitialDir; }
  void SetInitialDir(const std::string& Value) { FInitialDir = Value; }
  const std::string& Title() const { return FTitle; }
  void SetTitle(const std::string& Value) { FTitle = Value; }

  bool Execute();

private:
  std::string FFilter;
  std::string FFileName;
  std::string FInitialDir;
  std::string FTitle;
};

// The filter text as the system wants it: every "|" a zero, the whole ending in two zeros.
std::wstring OpenDialogFilter(const std::string& Filter);
