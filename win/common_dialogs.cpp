/*
 * Runs the system colour and open-file dialogs for the two dialog components. Each Execute copies
 * the component's properties into the system's request structure and keeps that structure's
 * buffers alive for the modal call. It writes the user's choice back only when the call succeeds.
 */
#include "win/common_dialogs.h"

#include "win/win32.h"

#include <commdlg.h>

#include <algorithm>

#include "win/graphics/color.h"
#include "win/wide.h"

namespace {

// The window the dialog stays above: the active window of this thread.
HWND DialogOwner() { return GetActiveWindow(); }

}  // namespace

bool TColorDialog::Execute() {
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = DialogOwner();
  cc.rgbResult = static_cast<COLORREF>(ColorToRGB(FColor));
  // The 16 custom colours live in the component, so colours the user adds in one Execute are
  // offered again by the next.
  cc.lpCustColors = FCustomColors;
  cc.Flags = CC_RGBINIT;
  if (FFullOpen) cc.Flags |= CC_FULLOPEN;
  if (FAnyColor) cc.Flags |= CC_ANYCOLOR;
  if (!ChooseColorW(&cc)) return false;
  FColor = static_cast<TColor>(cc.rgbResult & 0xFFFFFF);
  return true;
}

std::wstring OpenDialogFilter(const std::string& Filter) {
  std::wstring w = win::Wide(Filter);
  // Example: "All|*.*" becomes "All", zero, "*.*", then the two zeros added below.
  std::replace(w.begin(), w.end(), L'|', L'\0');
  w.push_back(L'\0');
  w.push_back(L'\0');
  return w;
}

bool TOpenDialog::Execute() {
  std::wstring filter = OpenDialogFilter(FFilter);
  std::wstring initial = win::Wide(FInitialDir);
  std::wstring title = win::Wide(FTitle);
  // Room for a long path; the chosen name is written into it.
  std::wstring file = win::Wide(FFileName);
  // At least 32768 characters, and always one more than the preset name, so the name and its
  // closing zero fit.
  file.resize(std::max<size_t>(file.size() + 1, 32768), L'\0');
  OPENFILENAMEW ofn{};
  ofn.lStructSize = sizeof(ofn);
  ofn.hwndOwner = DialogOwner();
  ofn.lpstrFilter = FFilter.empty() ? nullptr : filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file.data();
  ofn.nMaxFile = static_cast<DWORD>(file.size());
  ofn.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  ofn.lpstrTitle = title.empty() ? nullptr : title.c_str();
  ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_EXPLORER | OFN_NOCHANGEDIR;
  if (!GetOpenFileNameW(&ofn)) return false;
  // c_str stops at the first zero, which drops the unused rest of the buffer.
  FFileName = win::Utf8(file.c_str());
  return true;
}
