// The LabelX control in the project's container: its properties by dispatch id, its rules, its
// font, PARAM values, and the events it raises at the host.
#include <gtest/gtest.h>

#include <string>

#include "win/com/com_headers.h"

#include "activex/Panecast_h.h"
#include "tests/activex/ole_container_win.h"
#include "win/com/com_object.h"
#include "win/wide.h"

using testsupport::CallMethod;
using testsupport::GetProperty;
using testsupport::PutProperty;
using testsupport::TOleContainer;
using win::com::TComPtr;

namespace {

VARIANT Bool(bool Value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_BOOL;
  V_BOOL(&v) = Value ? VARIANT_TRUE : VARIANT_FALSE;
  return v;
}

VARIANT Long(LONG Value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I4;
  V_I4(&v) = Value;
  return v;
}

VARIANT Short(SHORT Value) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_I2;
  V_I2(&v) = Value;
  return v;
}

VARIANT SystemColor(int Index) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = VT_UI4;
  V_UI4(&v) = 0x80000000u | static_cast<ULONG>(Index);
  return v;
}

// The text of a value, for comparing what was written with what is read.
std::string Text(VARIANT Value) {
  VARIANT text;
  VariantInit(&text);
  if (V_VT(&Value) == VT_BOOL) return V_BOOL(&Value) ? "true" : "false";
  if (FAILED(VariantChangeType(&text, &Value, 0, VT_BSTR))) return "<unconvertible>";
  std::string result = win::Utf8(V_BSTR(&text));
  VariantClear(&text);
  return result;
}

class LabelX : public ::testing::Test {
protected:
  void SetUp() override {
    HRESULT hr = S_OK;
    label_ = container_.Add(L"Panecast.LabelX", {20, 20, 180, 60}, true, &hr);
    ASSERT_GE(label_, 0) << std::hex << hr;
    dispatch_ = container_.Dispatch(label_);
    ASSERT_TRUE(dispatch_);
    TOleContainer::Pump(50);
  }

  TOleContainer container_{400, 240};
  int label_ = -1;
  TComPtr<IDispatch> dispatch_;
};

TEST_F(LabelX, PropertiesRoundTripByDispatchId) {
  VARIANT caption;
  VariantInit(&caption);
  V_VT(&caption) = VT_BSTR;
  V_BSTR(&caption) = SysAllocString(L"Gust 17 mph");
  const struct {
    DISPID Id;
    VARIANT Value;
  } rows[] = {
      {208, Bool(true)},         // Selectable
      {210, Long(taCenter)},     // Alignment
      {211, Long(45)},           // Angle
      {213, Short(-21)},         // DragCursor
      {214, Long(dmAutomatic)},  // DragMode
      {DISPID_ENABLED, Bool(false)},
      {215, Bool(true)},      // Dropshadow
      {216, Long(tlCenter)},  // Layout
      {217, Long(4)},         // Margin
      {218, Bool(true)},      // Movable
      {219, Long(0x00FF00)},  // SelectColor
      {221, Long(0x404040)},  // ShadowColor
      {222, Long(3)},         // ShadowWidth
      {223, Bool(true)},      // ShowAccelChar
      {224, Bool(false)},     // ParentColor
      {225, Bool(false)},     // ParentCtl3D
      {226, Bool(true)},      // WordWrap
      {228, Long(bkFlat)},    // BevelKind
      {DISPID_CAPTION, caption},
      {229, Long(0xFFEEDD)},  // ClientColor
      {230, Long(0x00C0FF)},  // ClientColor2
      {DISPID_BACKCOLOR, Long(0x808080)},
      {231, Long(0x202020)},             // Color2
      {232, Bool(true)},                 // DoubleBuffered
      {233, Bool(false)},                // Gradient
      {234, SystemColor(COLOR_INFOBK)},  // HintColor: a system colour stays one
      {235, Long(300)},                  // HintMaxWidth
      {236, Long(4000)},                 // HintTimeOut
      {237, Bool(true)},                 // ParentBackGround
      {238, Long(9)},                    // Radius
      {239, Bool(true)},                 // RoundCorners
      {240, Bool(false)},                // Vertical
      {241, Bool(true)},                 // Visible
      {242, Bool(true)},                 // DockSite
      {247, Bool(false)},                // ParentDoubleBuffered
      {248, Bool(true)},                 // UseDockManager
      {258, Bool(true)},                 // AlignWithMargins
      {259, Bool(false)},                // ParentCustomHint
      {209, Long(epWordEllipsis)},       // EllipsisPosition
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Id);
    ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), row.Id, row.Value));
    HRESULT hr = E_FAIL;
    VARIANT read = GetProperty(dispatch_.Get(), row.Id, &hr);
    ASSERT_EQ(S_OK, hr);
    EXPECT_EQ(Text(row.Value), Text(read));
    VariantClear(&read);
  }
  VariantClear(&caption);

  // Any non-zero Boolean is True; values out of range fail and leave the label as it was.
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 215, Bool(false)));
  VARIANT sevenAsBool;
  VariantInit(&sevenAsBool);
  V_VT(&sevenAsBool) = VT_BOOL;
  V_BOOL(&sevenAsBool) = 7;
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 215, sevenAsBool));
  EXPECT_EQ("true", Text(GetProperty(dispatch_.Get(), 215)));
  EXPECT_NE(S_OK, PutProperty(dispatch_.Get(), 209, Long(7)));
  EXPECT_EQ(std::to_string(epWordEllipsis), Text(GetProperty(dispatch_.Get(), 209)));
  EXPECT_NE(S_OK, PutProperty(dispatch_.Get(), DISPID_BACKCOLOR, Long(0x05000000)));
  EXPECT_EQ(std::to_string(0x808080), Text(GetProperty(dispatch_.Get(), DISPID_BACKCOLOR)));
}

TEST_F(LabelX, EllipsisSwitchesAutoSizeOffAndMethodsAnswer) {
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 212, Bool(true)));
  EXPECT_EQ("true", Text(GetProperty(dispatch_.Get(), 212)));
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 209, Long(epEndEllipsis)));
  EXPECT_EQ("false", Text(GetProperty(dispatch_.Get(), 212)));

  EXPECT_EQ(S_OK, CallMethod(dispatch_.Get(), 201));  // Paint
  EXPECT_EQ(S_OK, CallMethod(dispatch_.Get(), 250));  // InitiateAction
  VARIANT rtl;
  VariantInit(&rtl);
  ASSERT_EQ(S_OK, CallMethod(dispatch_.Get(), 251, &rtl));  // IsRightToLeft
  EXPECT_EQ("false", Text(rtl));
  EXPECT_EQ("20", Text(GetProperty(dispatch_.Get(), 254)));  // ExplicitLeft
}

TEST_F(LabelX, ClipRegionOfAPlacedLabelIsCreatedOnRead) {
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 239, Bool(true)));
  HRESULT hr = E_FAIL;
  VARIANT region = GetProperty(dispatch_.Get(), 227, &hr);
  ASSERT_EQ(S_OK, hr);
  ASSERT_EQ(VT_UI4, V_VT(&region));
  EXPECT_NE(0u, V_UI4(&region));
  // The handle read back names a real region of the label's shape.
  RECT box{};
  EXPECT_NE(ERROR, GetRgnBox(static_cast<HRGN>(ULongToHandle(V_UI4(&region))), &box));
  EXPECT_EQ(160, box.right - box.left);
}

TEST_F(LabelX, ClicksResizeAndMovesReachTheSink) {
  HWND wnd = container_.ControlWindow(label_);
  ASSERT_TRUE(wnd);
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(1, container_.Count(label_, 202));
  SendMessageW(wnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(1, container_.Count(label_, 203));

  ASSERT_EQ(S_OK, container_.Place(label_, {20, 20, 220, 80}));
  TOleContainer::Pump(20);
  EXPECT_GE(container_.Count(label_, 206), 1);

  // Dragged with Movable on: the label moves in its host and says so.
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), 218, Bool(true)));
  int moves = container_.Count(label_, 204);
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(wnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(25, 15));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(25, 15));
  EXPECT_GT(container_.Count(label_, 204), moves);
  RECT r;
  GetWindowRect(wnd, &r);
  POINT p{r.left, r.top};
  ScreenToClient(container_.Window(), &p);
  EXPECT_EQ(40, p.x);
  EXPECT_EQ(30, p.y);
}

TEST_F(LabelX, HostThatUnadvisesInItsHandlerAndLabelsWithoutSink) {
  // The host drops its sink inside the first click: the call finishes and no more events come.
  container_.OnEvent = [this](int Control, DISPID, DISPPARAMS*) { container_.Unadvise(Control); };
  HWND wnd = container_.ControlWindow(label_);
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  size_t after = container_.Events.size();
  EXPECT_GE(after, 1u);
  SendMessageW(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
  SendMessageW(wnd, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_EQ(after, container_.Events.size());
  container_.OnEvent = nullptr;

  // A label nobody listens to takes clicks, moves and resizes without failing.
  int quiet = container_.Add(L"Panecast.LabelX", {20, 100, 180, 140}, false);
  ASSERT_GE(quiet, 0);
  HWND quietWnd = container_.ControlWindow(quiet);
  TComPtr<IDispatch> quietDispatch = container_.Dispatch(quiet);
  ASSERT_EQ(S_OK, PutProperty(quietDispatch.Get(), 218, Bool(true)));
  SendMessageW(quietWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(quietWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(15, 9));
  SendMessageW(quietWnd, WM_LBUTTONUP, 0, MAKELPARAM(15, 9));
  EXPECT_EQ(S_OK, container_.Place(quiet, {20, 100, 220, 150}));
  EXPECT_EQ(0, container_.Count(quiet, 202) + container_.Count(quiet, 204) + container_.Count(quiet, 206));
}

TEST_F(LabelX, FontObjectFeedsChangesBackIntoTheLabel) {
  FONTDESC desc{
      sizeof(FONTDESC), const_cast<LPOLESTR>(L"Times New Roman"), {}, FW_BOLD, ANSI_CHARSET, FALSE, FALSE, FALSE};
  desc.cySize.int64 = 14 * 10000;
  TComPtr<IFontDisp> given;
  ASSERT_EQ(S_OK, OleCreateFontIndirect(&desc, IID_IFontDisp, given.PutVoid()));
  VARIANT value;
  VariantInit(&value);
  V_VT(&value) = VT_DISPATCH;
  V_DISPATCH(&value) = given.Get();
  ASSERT_EQ(S_OK, PutProperty(dispatch_.Get(), DISPID_FONT, value));

  VARIANT read = GetProperty(dispatch_.Get(), DISPID_FONT);
  ASSERT_EQ(VT_DISPATCH, V_VT(&read));
  TComPtr<IFont> font;
  ASSERT_EQ(S_OK, V_DISPATCH(&read)->QueryInterface(IID_IFont, font.PutVoid()));
  // The font object reports its realised size and face (Wine rounds to whole pixels).
  CY given14{};
  font->get_Size(&given14);
  EXPECT_NEAR(14.0, given14.int64 / 10000.0, 1.0);
  BOOL bold = FALSE;
  font->get_Bold(&bold);
  EXPECT_TRUE(bold);

  // A change made on the font object reaches the label: the next read, refreshed from the
  // label's own font, still shows it.
  CY size;
  size.int64 = 20 * 10000;
  ASSERT_EQ(S_OK, font->put_Size(size));
  font->put_Bold(FALSE);
  VariantClear(&read);
  read = GetProperty(dispatch_.Get(), DISPID_FONT);
  TComPtr<IFont> again;
  ASSERT_EQ(S_OK, V_DISPATCH(&read)->QueryInterface(IID_IFont, again.PutVoid()));
  CY readSize{};
  again->get_Size(&readSize);
  EXPECT_NEAR(20.0, readSize.int64 / 10000.0, 1.0);
  again->get_Bold(&bold);
  EXPECT_FALSE(bold);
  VariantClear(&read);
}

// A property bag of PARAM values as an HTML host passes them (all texts).
class TParamBag : public win::com::TComObject<IPropertyBag> {
public:
  HRESULT STDMETHODCALLTYPE Read(LPCOLESTR Name, VARIANT* Value, IErrorLog*) override {
    const wchar_t* text = nullptr;
    if (wcscmp(Name, L"Caption") == 0) text = L"From a PARAM";
    if (wcscmp(Name, L"Radius") == 0) text = L"12";
    if (wcscmp(Name, L"RoundCorners") == 0) text = L"True";
    if (wcscmp(Name, L"Alignment") == 0) text = L"not a number";
    if (!text) return E_INVALIDARG;
    V_VT(Value) = VT_BSTR;
    V_BSTR(Value) = SysAllocString(text);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Write(LPCOLESTR, VARIANT*) override { return S_OK; }
};

TEST_F(LabelX, ParamValuesFromAPropertyBag) {
  TComPtr<IPersistPropertyBag> persist =
      TComPtr<IUnknown>(container_.Control(label_)).As<IPersistPropertyBag>(IID_IPersistPropertyBag);
  ASSERT_TRUE(persist);
  auto* bag = win::com::MakeComObject<TParamBag>();
  ASSERT_EQ(S_OK, persist->Load(bag, nullptr));
  bag->Release();
  EXPECT_EQ("From a PARAM", Text(GetProperty(dispatch_.Get(), DISPID_CAPTION)));
  EXPECT_EQ("12", Text(GetProperty(dispatch_.Get(), 238)));
  EXPECT_EQ("true", Text(GetProperty(dispatch_.Get(), 239)));
  // The value that does not fit is skipped.
  EXPECT_EQ("0", Text(GetProperty(dispatch_.Get(), 210)));
}

}  // namespace
