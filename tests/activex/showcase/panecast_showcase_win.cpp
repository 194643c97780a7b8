// The project's container hosting Panecast's weather panel three times against the stand-in main
// window (expanded by its size button, compact at the 88 pixels it asks for, and placed by the
// host at its natural 120 x 156) and its label (gradient, rounded, with an ellipsis), saved as a
// screenshot for a person to look at.
#include <cstdio>
#include <string>

#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "tests/activex/ole_container_win.h"
#include "tests/gadget/stand_in_process.h"
#include "tests/support/test_paths.h"
#include "tests/support/ran_to_the_end.h"

using testsupport::PutProperty;
using testsupport::TOleContainer;

namespace {

VARIANT Long(LONG Value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = Value;
  return v;
}

VARIANT Bool(bool Value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = Value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

using TRegister = HRESULT(STDAPICALLTYPE*)();

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  std::string out = argv[1];

  OleInitialize(nullptr);
  // The library next to the build tree's activex folder, registered for this run.
  wchar_t exe[MAX_PATH];
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring path = exe;
  for (int up = 0; up < 3; ++up) path = path.substr(0, path.find_last_of(L"\\/"));
  path += L"\\activex\\Panecast.ocx";
  HMODULE ocx = LoadLibraryW(path.c_str());
  auto reg =
      ocx ? reinterpret_cast<TRegister>(reinterpret_cast<void*>(GetProcAddress(ocx, "DllRegisterServer"))) : nullptr;
  if (!reg || FAILED(reg())) {
    std::printf("cannot register %ls\n", path.c_str());
    return 1;
  }
  int rc = 0;
  {
    testsupport::ScratchDir dir;
    std::string profile = dir.Path();
    profile.pop_back();
    SetEnvironmentVariableW(L"USERPROFILE", win::Wide(profile).c_str());
    const std::string record = dir.File("record.txt");
    testsupport::WriteFileBytes(record,
                                testsupport::ReadFileBytes(testsupport::TestDataPath("gadget/stand-in/clear.txt")) +
                                    "\nResourcePath=" + testsupport::BuildPath("tests/gadget/Services.dll") + "\n");
    gadgettest::StandIn standIn(dir, {"record " + record});
    TOleContainer container(500, 260);
    // Both panels are placed at the extent they ask for (compact); the left one's size button is
    // pressed, and it asks the container for its expanded size.
    int expanded = container.Add(L"Panecast.FormX", {20, 80, 20, 80});
    int compact = container.Add(L"Panecast.FormX", {180, 80, 180, 80});
    int natural = container.Add(L"Panecast.FormX", {340, 80, 460, 236});
    if (expanded < 0 || compact < 0 || natural < 0) {
      std::printf("cannot host FormX\n");
      return 1;
    }
    gadgettest::PumpUntil([] { return false; }, 2500);
    for (HWND child = FindWindowExW(container.ControlWindow(expanded), nullptr, nullptr, nullptr); child;
         child = FindWindowExW(container.ControlWindow(expanded), child, nullptr, nullptr)) {
      if (HWND b = FindWindowExW(child, nullptr, L"TButton", nullptr)) {
        SendMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
        SendMessageW(b, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        break;
      }
    }
    HRESULT hr = S_OK;
    int label = container.Add(L"Panecast.LabelX", {20, 20, 200, 64}, true, &hr);
    if (label < 0) {
      std::printf("cannot host LabelX: %08lx\n", static_cast<unsigned long>(hr));
      return 1;
    }
    auto dispatch = container.Dispatch(label);
    VARIANT caption;
    VariantInit(&caption);
    V_VT(&caption) = VT_BSTR;
    V_BSTR(&caption) = SysAllocString(L"Partly cloudy with a chance of afternoon showers");
    PutProperty(dispatch.Get(), DISPID_CAPTION, caption);
    VariantClear(&caption);
    PutProperty(dispatch.Get(), 229, Long(0xFFF4E8));       // ClientColor
    PutProperty(dispatch.Get(), 230, Long(0xC08040));       // ClientColor2
    PutProperty(dispatch.Get(), 233, Bool(true));           // Gradient
    PutProperty(dispatch.Get(), 239, Bool(true));           // RoundCorners
    PutProperty(dispatch.Get(), 238, Long(14));             // Radius
    PutProperty(dispatch.Get(), 216, Long(tlCenter));       // Layout
    PutProperty(dispatch.Get(), 217, Long(8));              // Margin
    PutProperty(dispatch.Get(), 209, Long(epEndEllipsis));  // EllipsisPosition
    gadgettest::PumpUntil([] { return false; }, 1500);
    if (!container.SaveScreenshot(out)) rc = 1;
    std::printf("saved %s\n", out.c_str());
  }
  auto unreg = reinterpret_cast<TRegister>(reinterpret_cast<void*>(GetProcAddress(ocx, "DllUnregisterServer")));
  if (unreg) unreg();
  OleUninitialize();
  testsupport::RanToTheEnd();
  return rc;
}
