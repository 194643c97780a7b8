// Wine's ATL as a second host (a smoke test): AtlAxCreateControlEx creates each control by its
// ProgID in a window of ours and activates it there; the control answers its dual interface, its
// window lies inside the host window, and a sink connected to it hears its events.
#include <gtest/gtest.h>

#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "tests/activex/ole_container_win.h"
#include "win/com/com_object.h"
#include "win/com/com_ptr.h"
#include "win/wide.h"

using testsupport::GetProperty;
using win::com::TComObject;
using win::com::TComPtr;

namespace {

using TAtlAxWinInit = BOOL(WINAPI*)();
using TAtlAxCreateControlEx = HRESULT(WINAPI*)(LPCOLESTR Name, HWND Wnd, IStream* Stream, IUnknown** Container,
                                               IUnknown** Control, REFIID SinkIid, IUnknown* Sink);

// A sink that counts what arrives by dispatch id.
class TCountingSink : public TComObject<IDispatch> {
public:
  explicit TCountingSink(IID Events) : events_(Events) {}
  int Count(DISPID Id) const {
    int n = 0;
    for (DISPID d : got_) n += d == Id;
    return n;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    *Count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    got_.push_back(Id);
    return S_OK;
  }

protected:
  void* QueryExtra(REFIID Iid) override { return IsEqualIID(Iid, events_) ? static_cast<IDispatch*>(this) : nullptr; }

private:
  IID events_;
  std::vector<DISPID> got_;
};

class AtlHost : public ::testing::Test {
protected:
  void SetUp() override {
    OleInitialize(nullptr);
    atl_ = LoadLibraryW(L"atl.dll");
    ASSERT_TRUE(atl_);
    auto init = reinterpret_cast<TAtlAxWinInit>(reinterpret_cast<void*>(GetProcAddress(atl_, "AtlAxWinInit")));
    create_ =
        reinterpret_cast<TAtlAxCreateControlEx>(reinterpret_cast<void*>(GetProcAddress(atl_, "AtlAxCreateControlEx")));
    ASSERT_TRUE(init && create_);
    ASSERT_TRUE(init());
    host_ = CreateWindowExW(0, L"STATIC", L"ATL host", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 320,
                            240, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host_);
  }
  void TearDown() override {
    if (host_) DestroyWindow(host_);
    testsupport::TOleContainer::Pump(50);
    if (atl_) FreeLibrary(atl_);
    OleUninitialize();
  }

  HMODULE atl_ = nullptr;
  TAtlAxCreateControlEx create_ = nullptr;
  HWND host_ = nullptr;
};

TEST_F(AtlHost, HostsBothControlsAndDeliversTheirEvents) {
  const struct {
    const wchar_t* ProgId;
    IID Dual;
    IID Events;
  } classes[] = {{L"Panecast.FormX", IID_IFormX, DIID_IFormXEvents},
                 {L"Panecast.LabelX", IID_ILabelX, DIID_ILabelXEvents}};
  for (const auto& c : classes) {
    SCOPED_TRACE(win::Utf8(c.ProgId));
    // A fresh host window each time: ATL keeps one control per window.
    HWND host = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 300, 200, host_, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
    ASSERT_TRUE(host);
    TComPtr<TCountingSink> sink = TComPtr<TCountingSink>::Adopt(win::com::MakeComObject<TCountingSink>(c.Events));
    TComPtr<IUnknown> container, control;
    ASSERT_EQ(S_OK, create_(c.ProgId, host, nullptr, container.Put(), control.Put(), c.Events,
                            static_cast<IDispatch*>(sink.Get())));
    ASSERT_TRUE(control);
    EXPECT_TRUE(control.As<IUnknown>(c.Dual));
    TComPtr<IOleWindow> window = control.As<IOleWindow>(IID_IOleWindow);
    ASSERT_TRUE(window);
    HWND wnd = nullptr;
    ASSERT_EQ(S_OK, window->GetWindow(&wnd));
    EXPECT_TRUE(IsChild(host, wnd));
    EXPECT_TRUE(IsWindowVisible(wnd));
    // Wine 8's ATL takes the sink arguments but connects nothing (checked: the connection point
    // had no connection), so the test connects it as a host's script side does.
    TComPtr<IConnectionPointContainer> points = control.As<IConnectionPointContainer>(IID_IConnectionPointContainer);
    ASSERT_TRUE(points);
    TComPtr<IConnectionPoint> point;
    ASSERT_EQ(S_OK, points->FindConnectionPoint(c.Events, point.Put()));
    DWORD cookie = 0;
    ASSERT_EQ(S_OK, point->Advise(static_cast<IDispatch*>(sink.Get()), &cookie));
    // A click on the control reaches the sink (OnClick is 202 on both controls).
    SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    testsupport::TOleContainer::Pump(50);
    EXPECT_GE(sink->Count(202), 1);
    if (IsEqualIID(c.Events, DIID_IFormXEvents)) {
      EXPECT_EQ(1, sink->Count(203)) << "OnCreate after the advise";
    }
    control.Reset();
    container.Reset();
    DestroyWindow(host);
    testsupport::TOleContainer::Pump(50);
  }
}

}  // namespace
