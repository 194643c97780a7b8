/*
 * Wraps a TnLabel as the COM control LabelX. The constructor creates the label, attaches it
 * through the TPanecastControl base and routes six label events to the host's sink through Fire.
 * Nearly every ILabelX member is a getter or setter pair for the label's property of the same
 * name. Getters go through ReadProperty, and most setters go through WriteProperty, WriteColor or
 * WriteEnum, so the HRESULT a host sees comes from those helpers. Enumerated values are checked
 * with InRange before they are cast to the label's enum. The drag cursor, drag mode and
 * ParentCtl3D are kept on this object and never reach the label.
 */
#include "activex/label_x_win.h"

#include "win/com/com_headers.h"

#include "win/graphics/font.h"

using win::com::FromVariantBool;
using win::com::InRange;
using win::com::ReadFlag;
using win::com::ReadProperty;
using win::com::ToOleColor;
using win::com::ToVariantBool;
using win::com::WriteColor;
using win::com::WriteEnum;
using win::com::WriteFlag;
using win::com::WriteProperty;

namespace panecast {
// The class, interface, event interface and misc status go to the base as one aggregate. The
// remaining steps run in a fixed order: flag, label, attach, then event handlers.
TLabelX::TLabelX() : TPanecastControl({CLSID_LabelX, IID_ILabelX, DIID_ILabelXEvents, kLabelXMiscStatus}) {
  FParentDoubleBuffered = true;  // a label follows its parent's double buffering
  // The label is created and stored in FControl before AttachControl is called. The event handlers
  // are assigned only after both steps.
  FControl = base::MakeUnowned<TnLabel>(false);
  AttachControl();
  // The label's events reach the host's sink.
  FControl->OnChange = [this](TObject*) { Fire(201); };
  // Each handler ignores its sender and calls Fire with its own number, so the host can tell the
  // six events apart only by that number.
  FControl->OnClick = [this](TObject*) { Fire(202); };
  FControl->OnDblClick = [this](TObject*) { Fire(203); };
  FControl->OnMove = [this](TObject*) { Fire(204); };
  FControl->OnMoving = [this](TObject*) { Fire(205); };
  FControl->OnResize = [this](TObject*) { Fire(206); };
}

// CreateComObject<TLabelX> does both the construction and the interface lookup, so any failure
// code comes from it.
HRESULT TLabelX::Create(REFIID Iid, void** Object) { return win::com::CreateComObject<TLabelX>(Iid, Object); }

// Takes no value, but it is wrapped in WriteProperty like a setter, so the repaint reports its
// result through the same HRESULT path.
HRESULT TLabelX::Paint() {
  return WriteProperty([&] { FControl->Repaint(); });
}

// These six measures are read-only: the label supplies them and the interface has no setters for
// them.
HRESULT TLabelX::get_OriginX(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->OriginX(); });
}
HRESULT TLabelX::get_OriginY(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->OriginY(); });
}
HRESULT TLabelX::get_TextHeight(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->TextHeight(); });
}
HRESULT TLabelX::get_GapHeight(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->GapHeight(); });
}
HRESULT TLabelX::get_TextWidth(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->TextWidth(); });
}
HRESULT TLabelX::get_GapWidth(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->GapWidth(); });
}

// Selectable is a plain field on the label, so it is read and assigned directly rather than
// through accessor methods.
HRESULT TLabelX::get_Selectable(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Selectable); });
}
HRESULT TLabelX::put_Selectable(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->Selectable = FromVariantBool(Value); });
}

// The label's enum is returned as int for ReadProperty to store as TxEllipsisPosition. This getter
// and the other enum getters rely on the Tx enums and the label's enums sharing their numbering.
HRESULT TLabelX::get_EllipsisPosition(TxEllipsisPosition* Value) {
  return ReadProperty(Value, [&] { return static_cast<int>(FControl->EllipsisPosition()); });
}
HRESULT TLabelX::put_EllipsisPosition(TxEllipsisPosition Value) {
  // When InRange rejects the value against epWordEllipsis, the method returns E_INVALIDARG before
  // WriteProperty runs, and the label keeps its setting. An accepted value is cast straight to
  // TEllipsisPosition.
  if (!InRange(Value, epWordEllipsis)) return E_INVALIDARG;
  return WriteProperty([&] { FControl->SetEllipsisPosition(static_cast<TEllipsisPosition>(Value)); });
}

HRESULT TLabelX::get_Alignment(TxAlignment* Value) {
  return ReadProperty(Value, [&] { return static_cast<int>(FControl->Alignment()); });
}
HRESULT TLabelX::put_Alignment(TxAlignment Value) {
  // Same check as EllipsisPosition, with taCenter as the bound given to InRange.
  if (!InRange(Value, taCenter)) return E_INVALIDARG;
  return WriteProperty([&] { FControl->SetAlignment(static_cast<TAlignment>(Value)); });
}

HRESULT TLabelX::get_Angle(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->Angle(); });
}
// Any LONG is passed on unchecked, so any limit on the angle is the label's own.
HRESULT TLabelX::put_Angle(LONG Value) {
  return WriteProperty([&] { FControl->SetAngle(Value); });
}

HRESULT TLabelX::get_AutoSize(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->AutoSize()); });
}
HRESULT TLabelX::put_AutoSize(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetAutoSize(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_DragCursor(SHORT* Value) {
  return ReadProperty(Value, [&] { return FDragCursor; });
}
// Any SHORT is stored without a check, and the label is never told. The getter returns exactly
// what was written, starting from the default in the header.
HRESULT TLabelX::put_DragCursor(SHORT Value) {
  FDragCursor = Value;
  return S_OK;
}

HRESULT TLabelX::get_DragMode(TxDragMode* Value) {
  return ReadProperty(Value, [&] { return FDragMode; });
}
// WriteEnum gets dmAutomatic as its bound and FDragMode as its target, so the mode is kept here
// rather than on the label.
HRESULT TLabelX::put_DragMode(TxDragMode Value) { return WriteEnum(Value, dmAutomatic, FDragMode); }

HRESULT TLabelX::get_Dropshadow(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Dropshadow()); });
}
HRESULT TLabelX::put_Dropshadow(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetDropshadow(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Layout(TxTextLayout* Value) {
  return ReadProperty(Value, [&] { return static_cast<int>(FControl->Layout()); });
}
HRESULT TLabelX::put_Layout(TxTextLayout Value) {
  if (!InRange(Value, tlBottom)) return E_INVALIDARG;
  return WriteProperty([&] { FControl->SetLayout(static_cast<TTextLayout>(Value)); });
}

HRESULT TLabelX::get_Margin(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->Margin(); });
}
HRESULT TLabelX::put_Margin(LONG Value) {
  return WriteProperty([&] { FControl->SetMargin(Value); });
}

HRESULT TLabelX::get_Movable(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Movable()); });
}
HRESULT TLabelX::put_Movable(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetMovable(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_SelectColor(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->SelectColor()); });
}
// WriteColor hands the lambda a TColor made from the OLE_COLOR, so the label never sees the raw
// OLE value. Every colour setter below follows this path.
HRESULT TLabelX::put_SelectColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->SetSelectColor(c); });
}

HRESULT TLabelX::get_Selected(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Selected()); });
}
HRESULT TLabelX::put_Selected(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetSelected(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_ShadowColor(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->ShadowColor()); });
}
HRESULT TLabelX::put_ShadowColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->SetShadowColor(c); });
}

HRESULT TLabelX::get_ShadowWidth(USHORT* Value) {
  return ReadProperty(Value, [&] { return FControl->ShadowWidth(); });
}
HRESULT TLabelX::put_ShadowWidth(USHORT Value) {
  return WriteProperty([&] { FControl->SetShadowWidth(Value); });
}

HRESULT TLabelX::get_ShowAccelChar(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->ShowAccelChar()); });
}
HRESULT TLabelX::put_ShowAccelChar(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetShowAccelChar(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_ParentColor(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->ParentColor()); });
}
HRESULT TLabelX::put_ParentColor(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetParentColor(FromVariantBool(Value)); });
}

// Only FParentCtl3D holds this value, starting as true; no call passes it to the label.
HRESULT TLabelX::get_ParentCtl3D(VARIANT_BOOL* Value) { return ReadFlag(Value, FParentCtl3D); }
HRESULT TLabelX::put_ParentCtl3D(VARIANT_BOOL Value) { return WriteFlag(Value, FParentCtl3D); }

HRESULT TLabelX::get_WordWrap(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->WordWrap()); });
}
HRESULT TLabelX::put_WordWrap(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetWordWrap(FromVariantBool(Value)); });
}

// Region handles travel as 32 bits (GDI handles fit); the platform's conversions widen them.
HRESULT TLabelX::get_ClipRegion(ULONG* Value) {
  return ReadProperty(Value, [&] { return HandleToULong(FControl->ClipRegion()); });
}
// The 32-bit value is widened back to an HRGN and passed on as given, so 0 arrives as a null
// region handle.
HRESULT TLabelX::put_ClipRegion(ULONG Value) {
  return WriteProperty([&] { FControl->SetClipRegionProperty(static_cast<HRGN>(ULongToHandle(Value))); });
}

HRESULT TLabelX::get_BevelKind(TxBevelKind* Value) {
  return ReadProperty(Value, [&] { return static_cast<int>(FControl->BevelKind()); });
}
HRESULT TLabelX::put_BevelKind(TxBevelKind Value) {
  if (!InRange(Value, bkFlat)) return E_INVALIDARG;
  return WriteProperty([&] { FControl->SetBevelKind(static_cast<TBevelKind>(Value)); });
}

HRESULT TLabelX::get_ClientColor(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->ClientColor()); });
}
HRESULT TLabelX::put_ClientColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->SetClientColor(c); });
}
HRESULT TLabelX::get_ClientColor2(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->ClientColor2()); });
}
HRESULT TLabelX::put_ClientColor2(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->SetClientColor2(c); });
}
HRESULT TLabelX::get_Color2(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->Color2()); });
}
HRESULT TLabelX::put_Color2(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->SetColor2(c); });
}

HRESULT TLabelX::get_Gradient(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Gradient()); });
}
HRESULT TLabelX::put_Gradient(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetGradient(FromVariantBool(Value)); });
}

// HintColor is a public field of the label, read and assigned directly.
HRESULT TLabelX::get_HintColor(OLE_COLOR* Value) {
  return ReadProperty(Value, [&] { return ToOleColor(FControl->HintColor); });
}
HRESULT TLabelX::put_HintColor(OLE_COLOR Value) {
  return WriteColor(Value, [&](TColor c) { FControl->HintColor = c; });
}
HRESULT TLabelX::get_HintMaxWidth(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->HintMaxWidth; });
}
// HintMaxWidth and HintTimeOut are assigned straight to the label's fields without WriteProperty.
// Both accept any LONG and always return S_OK.
HRESULT TLabelX::put_HintMaxWidth(LONG Value) {
  FControl->HintMaxWidth = Value;
  return S_OK;
}
HRESULT TLabelX::get_HintTimeOut(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->HintTimeOut; });
}
HRESULT TLabelX::put_HintTimeOut(LONG Value) {
  FControl->HintTimeOut = Value;
  return S_OK;
}

HRESULT TLabelX::get_ParentBackGround(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->ParentBackground()); });
}
HRESULT TLabelX::put_ParentBackGround(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetParentBackground(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Radius(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->Radius(); });
}
HRESULT TLabelX::put_Radius(LONG Value) {
  return WriteProperty([&] { FControl->SetRadius(Value); });
}

HRESULT TLabelX::get_RoundCorners(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->RoundCorners()); });
}
HRESULT TLabelX::put_RoundCorners(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetRoundCorners(FromVariantBool(Value)); });
}

HRESULT TLabelX::get_Vertical(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->Vertical()); });
}
HRESULT TLabelX::put_Vertical(VARIANT_BOOL Value) {
  return WriteProperty([&] { FControl->SetVertical(FromVariantBool(Value)); });
}

// Design-time visibility, actions and sub-component marking mean nothing to a control at run time
// in a host; the calls succeed and change nothing.
HRESULT TLabelX::SetDesignVisible(VARIANT_BOOL) { return S_OK; }
// Like SetDesignVisible above, InitiateAction and SetSubComponent return S_OK and touch nothing.
HRESULT TLabelX::InitiateAction() { return S_OK; }
HRESULT TLabelX::SetSubComponent(VARIANT_BOOL) { return S_OK; }

// Returns DT_RTLREADING, the DrawText flag, when the label uses right-to-left reading, and 0
// otherwise. No other flag is ever set.
HRESULT TLabelX::DrawTextBiDiModeFlagsReadingOnly(LONG* Value) {
  return ReadProperty(Value, [&] { return FControl->UseRightToLeftReading() ? DT_RTLREADING : 0; });
}
// Any mode other than bdLeftToRight counts as right to left here.
HRESULT TLabelX::IsRightToLeft(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->BiDiMode() != TBiDiMode::bdLeftToRight); });
}
HRESULT TLabelX::UseRightToLeftReading(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] { return ToVariantBool(FControl->UseRightToLeftReading()); });
}
// Narrower than IsRightToLeft: only bdRightToLeft and bdRightToLeftNoAlign return true. Any other
// non-left-to-right mode is true for IsRightToLeft but false here.
HRESULT TLabelX::UseRightToLeftScrollBar(VARIANT_BOOL* Value) {
  return ReadProperty(Value, [&] {
    TBiDiMode mode = FControl->BiDiMode();
    return ToVariantBool(mode == TBiDiMode::bdRightToLeft || mode == TBiDiMode::bdRightToLeftNoAlign);
  });
}

}  // namespace panecast
