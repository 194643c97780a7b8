#include "activex/label_x_win.h"

#include "win/com/com_headers.h"

#include "win/graphics/font.h"

using win::com::FromBstr;
using win::com::FromOleColor;
using win::com::FromVariantBool;
using win::com::Guard;
using win::com::ToBstr;
using win::com::ToOleColor;
using win::com::ToVariantBool;

namespace panecast {
namespace {

template <class T, class F>
HRESULT Read(T* Out, F Getter) {
  if (!Out) return E_POINTER;
  return Guard([&] {
    *Out = static_cast<T>(Getter());
    return S_OK;
  });
}

template <class F>
HRESULT Write(F Setter) {
  return Guard([&] {
    Setter();
    return S_OK;
  });
}

template <class F>
HRESULT WriteColor(OLE_COLOR Value, F Setter) {
  TColor color = 0;
  if (!FromOleColor(Value, color)) return E_INVALIDARG;
  return Write([&] { Setter(color); });
}

// An enumeration value from the host, checked against its range.
template <class E>
bool InRange(long Value, E Last) {
  return Value >= 0 && Value <= static_cast<long>(Last);
}

}  // namespace

TLabelX::TLabelX()
    : TOleControl({CLSID_LabelX, IID_ILabelX, DIID_ILabelXEvents, kLabelXMiscStatus}) {
  InitializeControl();
}

TLabelX::~TLabelX() {
  // The window goes before the label: nothing may reach a half-destroyed object.
  DestroyControlWindow();
  FFontAdapter.reset();
  FLabelControl.reset();
}

HRESULT TLabelX::Create(REFIID Iid, void** Object) {
  TLabelX* label = win::com::MakeComObject<TLabelX>();
  if (!label) return E_OUTOFMEMORY;
  HRESULT hr = label->QueryInterface(Iid, Object);
  label->Release();
  return hr;
}

void TLabelX::InitializeControl() {
  FLabelControl = base::MakeUnowned<TnLabel>(false);
  SetControl(FLabelControl.get());
  FFontAdapter = std::make_unique<win::com::TOleFontAdapter>(FLabelControl->Font(),
                                                             [this] { FLabelControl->Invalidate(); });
  FLabelControl->OnChange = [this](TObject* Sender) { ChangeEvent(Sender); };
  FLabelControl->OnClick = [this](TObject* Sender) { ClickEvent(Sender); };
  FLabelControl->OnDblClick = [this](TObject* Sender) { DblClickEvent(Sender); };
  FLabelControl->OnMove = [this](TObject* Sender) { MoveEvent(Sender); };
  FLabelControl->OnMoving = [this](TObject* Sender) { MovingEvent(Sender); };
  FLabelControl->OnResize = [this](TObject* Sender) { ResizeEvent(Sender); };
}

void TLabelX::EventSinkChanged(IDispatch* Sink) { FEvents = Sink; }

void TLabelX::ChangeEvent(TObject*) {
  if (FEvents) FireEvent(201);
}
void TLabelX::ClickEvent(TObject*) {
  if (FEvents) FireEvent(202);
}
void TLabelX::DblClickEvent(TObject*) {
  if (FEvents) FireEvent(203);
}
void TLabelX::MoveEvent(TObject*) {
  if (FEvents) FireEvent(204);
}
void TLabelX::MovingEvent(TObject*) {
  if (FEvents) FireEvent(205);
}
void TLabelX::ResizeEvent(TObject*) {
  if (FEvents) FireEvent(206);
}

HRESULT TLabelX::Paint() {
  return Write([&] { FLabelControl->Repaint(); });
}

HRESULT TLabelX::get_OriginX(LONG* Value) { return Read(Value, [&] { return FLabelControl->OriginX(); }); }
HRESULT TLabelX::get_OriginY(LONG* Value) { return Read(Value, [&] { return FLabelControl->OriginY(); }); }
HRESULT TLabelX::get_TextHeight(LONG* Value) { return Read(Value, [&] { return FLabelControl->TextHeight(); }); }
HRESULT TLabelX::get_GapHeight(LONG* Value) { return Read(Value, [&] { return FLabelControl->GapHeight(); }); }
HRESULT TLabelX::get_TextWidth(LONG* Value) { return Read(Value, [&] { return FLabelControl->TextWidth(); }); }
HRESULT TLabelX::get_GapWidth(LONG* Value) { return Read(Value, [&] { return FLabelControl->GapWidth(); }); }

HRESULT TLabelX::get_Selectable(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Selectable); });
}
HRESULT TLabelX::put_Selectable(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->Selectable = FromVariantBool(Value); });
}

HRESULT TLabelX::get_EllipsisPosition(TxEllipsisPosition* Value) {
  return Read(Value, [&] { return static_cast<int>(FLabelControl->EllipsisPosition()); });
}
HRESULT TLabelX::put_EllipsisPosition(TxEllipsisPosition Value) {
  if (!InRange(Value, epWordEllipsis)) return E_INVALIDARG;
  return Write([&] { FLabelControl->SetEllipsisPosition(static_cast<TEllipsisPosition>(Value)); });
}

HRESULT TLabelX::get_Alignment(TxAlignment* Value) {
  return Read(Value, [&] { return static_cast<int>(FLabelControl->Alignment()); });
}
HRESULT TLabelX::put_Alignment(TxAlignment Value) {
  if (!InRange(Value, taCenter)) return E_INVALIDARG;
  return Write([&] { FLabelControl->SetAlignment(static_cast<TAlignment>(Value)); });
}

HRESULT TLabelX::get_Angle(LONG* Value) { return Read(Value, [&] { return FLabelControl->Angle(); }); }
HRESULT TLabelX::put_Angle(LONG Value) {
  return Write([&] { FLabelControl->SetAngle(Value); });
}

HRESULT TLabelX::get_AutoSize(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->AutoSize()); });
}
HRESULT TLabelX::put_AutoSize(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetAutoSize(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_DragCursor(SHORT* Value) { return Read(Value, [&] { return FDragCursor; }); }
HRESULT TLabelX::put_DragCursor(SHORT Value) {
  FDragCursor = Value;
  return S_OK;
}

HRESULT TLabelX::get_DragMode(TxDragMode* Value) { return Read(Value, [&] { return FDragMode; }); }
HRESULT TLabelX::put_DragMode(TxDragMode Value) {
  if (!InRange(Value, dmAutomatic)) return E_INVALIDARG;
  FDragMode = Value;
  return S_OK;
}

HRESULT TLabelX::get_Enabled(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Enabled()); });
}
HRESULT TLabelX::put_Enabled(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetEnabled(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Font(IFontDisp** Value) { return FFontAdapter->GetFont(Value); }
HRESULT TLabelX::put_Font(IFontDisp* Value) { return FFontAdapter->PutFont(Value); }
HRESULT TLabelX::putref_Font(IFontDisp* Value) { return FFontAdapter->PutFont(Value); }

HRESULT TLabelX::get_Dropshadow(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Dropshadow()); });
}
HRESULT TLabelX::put_Dropshadow(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetDropshadow(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Layout(TxTextLayout* Value) {
  return Read(Value, [&] { return static_cast<int>(FLabelControl->Layout()); });
}
HRESULT TLabelX::put_Layout(TxTextLayout Value) {
  if (!InRange(Value, tlBottom)) return E_INVALIDARG;
  return Write([&] { FLabelControl->SetLayout(static_cast<TTextLayout>(Value)); });
}

HRESULT TLabelX::get_Margin(LONG* Value) { return Read(Value, [&] { return FLabelControl->Margin(); }); }
HRESULT TLabelX::put_Margin(LONG Value) {
  return Write([&] { FLabelControl->SetMargin(Value); });
}

HRESULT TLabelX::get_Movable(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Movable()); });
}
HRESULT TLabelX::put_Movable(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetMovable(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_SelectColor(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->SelectColor()); });
}
HRESULT TLabelX::put_SelectColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetSelectColor(c); });
}

HRESULT TLabelX::get_Selected(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Selected()); });
}
HRESULT TLabelX::put_Selected(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetSelected(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_ShadowColor(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->ShadowColor()); });
}
HRESULT TLabelX::put_ShadowColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetShadowColor(c); });
}

HRESULT TLabelX::get_ShadowWidth(USHORT* Value) {
  return Read(Value, [&] { return FLabelControl->ShadowWidth(); });
}
HRESULT TLabelX::put_ShadowWidth(USHORT Value) {
  return Write([&] { FLabelControl->SetShadowWidth(Value); });
}

HRESULT TLabelX::get_ShowAccelChar(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->ShowAccelChar()); });
}
HRESULT TLabelX::put_ShowAccelChar(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetShowAccelChar(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_ParentColor(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->ParentColor()); });
}
HRESULT TLabelX::put_ParentColor(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetParentColor(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_ParentCtl3D(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FParentCtl3D); }); }
HRESULT TLabelX::put_ParentCtl3D(VARIANT_BOOL Value) {
  FParentCtl3D = FromVariantBool(Value);
  return S_OK;
}

HRESULT TLabelX::get_WordWrap(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->WordWrap()); });
}
HRESULT TLabelX::put_WordWrap(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetWordWrap(FromVariantBool(Value)); });
}

// Region handles travel as 32 bits (GDI handles fit); the platform's conversions widen them.
HRESULT TLabelX::get_ClipRegion(ULONG* Value) {
  return Read(Value, [&] { return HandleToULong(FLabelControl->ClipRegion()); });
}
HRESULT TLabelX::put_ClipRegion(ULONG Value) {
  return Write([&] { FLabelControl->SetClipRegionProperty(static_cast<HRGN>(ULongToHandle(Value))); });
}

HRESULT TLabelX::get_BevelKind(TxBevelKind* Value) {
  return Read(Value, [&] { return static_cast<int>(FLabelControl->BevelKind()); });
}
HRESULT TLabelX::put_BevelKind(TxBevelKind Value) {
  if (!InRange(Value, bkFlat)) return E_INVALIDARG;
  return Write([&] { FLabelControl->SetBevelKind(static_cast<TBevelKind>(Value)); });
}

HRESULT TLabelX::get_Caption(BSTR* Value) {
  if (!Value) return E_POINTER;
  return Guard([&] {
    *Value = ToBstr(FLabelControl->Caption());
    return *Value ? S_OK : E_OUTOFMEMORY;
  });
}
HRESULT TLabelX::put_Caption(BSTR Value) {
  return Write([&] { FLabelControl->SetCaption(FromBstr(Value)); });
}

HRESULT TLabelX::get_ClientColor(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->ClientColor()); });
}
HRESULT TLabelX::put_ClientColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetClientColor(c); });
}
HRESULT TLabelX::get_ClientColor2(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->ClientColor2()); });
}
HRESULT TLabelX::put_ClientColor2(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetClientColor2(c); });
}
HRESULT TLabelX::get_Color(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->Color()); });
}
HRESULT TLabelX::put_Color(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetColor(c); });
}
HRESULT TLabelX::get_Color2(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->Color2()); });
}
HRESULT TLabelX::put_Color2(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->SetColor2(c); });
}

HRESULT TLabelX::get_DoubleBuffered(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->DoubleBuffered()); });
}
HRESULT TLabelX::put_DoubleBuffered(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetDoubleBuffered(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Gradient(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Gradient()); });
}
HRESULT TLabelX::put_Gradient(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetGradient(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_HintColor(OLE_COLOR* Value) {
  return Read(Value, [&] { return ToOleColor(FLabelControl->HintColor); });
}
HRESULT TLabelX::put_HintColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FLabelControl->HintColor = c; });
}
HRESULT TLabelX::get_HintMaxWidth(LONG* Value) { return Read(Value, [&] { return FLabelControl->HintMaxWidth; }); }
HRESULT TLabelX::put_HintMaxWidth(LONG Value) {
  FLabelControl->HintMaxWidth = Value;
  return S_OK;
}
HRESULT TLabelX::get_HintTimeOut(LONG* Value) { return Read(Value, [&] { return FLabelControl->HintTimeOut; }); }
HRESULT TLabelX::put_HintTimeOut(LONG Value) {
  FLabelControl->HintTimeOut = Value;
  return S_OK;
}

HRESULT TLabelX::get_ParentBackGround(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->ParentBackground()); });
}
HRESULT TLabelX::put_ParentBackGround(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetParentBackground(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Radius(LONG* Value) { return Read(Value, [&] { return FLabelControl->Radius(); }); }
HRESULT TLabelX::put_Radius(LONG Value) {
  return Write([&] { FLabelControl->SetRadius(Value); });
}

HRESULT TLabelX::get_RoundCorners(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->RoundCorners()); });
}
HRESULT TLabelX::put_RoundCorners(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetRoundCorners(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Vertical(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Vertical()); });
}
HRESULT TLabelX::put_Vertical(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetVertical(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Visible(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->Visible()); });
}
HRESULT TLabelX::put_Visible(VARIANT_BOOL Value) {
  return Write([&] { FLabelControl->SetVisible(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_DockSite(VARIANT_BOOL* Value) { return Read(Value, [&] { return ToVariantBool(FDockSite); }); }
HRESULT TLabelX::put_DockSite(VARIANT_BOOL Value) {
  FDockSite = FromVariantBool(Value);
  return S_OK;
}

// Design-time visibility, actions and sub-component marking mean nothing to a control at run time
// in a host; the calls succeed and change nothing.
HRESULT TLabelX::SetDesignVisible(VARIANT_BOOL) { return S_OK; }
HRESULT TLabelX::InitiateAction() { return S_OK; }
HRESULT TLabelX::SetSubComponent(VARIANT_BOOL) { return S_OK; }

HRESULT TLabelX::get_AlignDisabled(VARIANT_BOOL* Value) { return Read(Value, [] { return VARIANT_FALSE; }); }

HRESULT TLabelX::get_MouseInClient(VARIANT_BOOL* Value) {
  return Read(Value, [&] {
    if (!FLabelControl->HandleAllocated()) return VARIANT_FALSE;
    POINT p;
    RECT r;
    GetCursorPos(&p);
    GetWindowRect(FLabelControl->Handle(), &r);
    return ToVariantBool(PtInRect(&r, p) != FALSE);
  });
}

HRESULT TLabelX::get_VisibleDockClientCount(LONG* Value) { return Read(Value, [] { return 0; }); }

HRESULT TLabelX::get_ParentDoubleBuffered(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FParentDoubleBuffered); });
}
HRESULT TLabelX::put_ParentDoubleBuffered(VARIANT_BOOL Value) {
  FParentDoubleBuffered = FromVariantBool(Value);
  return S_OK;
}
HRESULT TLabelX::get_UseDockManager(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FUseDockManager); });
}
HRESULT TLabelX::put_UseDockManager(VARIANT_BOOL Value) {
  FUseDockManager = FromVariantBool(Value);
  return S_OK;
}

HRESULT TLabelX::DrawTextBiDiModeFlagsReadingOnly(LONG* Value) {
  return Read(Value, [&] { return FLabelControl->UseRightToLeftReading() ? DT_RTLREADING : 0; });
}
HRESULT TLabelX::IsRightToLeft(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->BiDiMode() != TBiDiMode::bdLeftToRight); });
}
HRESULT TLabelX::UseRightToLeftReading(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FLabelControl->UseRightToLeftReading()); });
}
HRESULT TLabelX::UseRightToLeftScrollBar(VARIANT_BOOL* Value) {
  return Read(Value, [&] {
    TBiDiMode mode = FLabelControl->BiDiMode();
    return ToVariantBool(mode == TBiDiMode::bdRightToLeft || mode == TBiDiMode::bdRightToLeftNoAlign);
  });
}

HRESULT TLabelX::get_ExplicitLeft(LONG* Value) { return Read(Value, [&] { return FLabelControl->Left(); }); }
HRESULT TLabelX::get_ExplicitTop(LONG* Value) { return Read(Value, [&] { return FLabelControl->Top(); }); }
HRESULT TLabelX::get_ExplicitWidth(LONG* Value) { return Read(Value, [&] { return FLabelControl->Width(); }); }
HRESULT TLabelX::get_ExplicitHeight(LONG* Value) { return Read(Value, [&] { return FLabelControl->Height(); }); }

HRESULT TLabelX::get_AlignWithMargins(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FAlignWithMargins); });
}
HRESULT TLabelX::put_AlignWithMargins(VARIANT_BOOL Value) {
  FAlignWithMargins = FromVariantBool(Value);
  return S_OK;
}
HRESULT TLabelX::get_ParentCustomHint(VARIANT_BOOL* Value) {
  return Read(Value, [&] { return ToVariantBool(FParentCustomHint); });
}
HRESULT TLabelX::put_ParentCustomHint(VARIANT_BOOL Value) {
  FParentCustomHint = FromVariantBool(Value);
  return S_OK;
}

}  // namespace panecast
