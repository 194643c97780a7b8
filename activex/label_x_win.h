/*
 * Declares TLabelX, which binds ILabelX to a TnLabel through the TPanecastControl template. The
 * base answers the members shared with the library's other controls and holds the label in
 * FControl, which the overrides read and write. Each override below is one ILabelX member. Only
 * three values live on this object rather than on the label: the drag cursor, the drag mode and
 * ParentCtl3D. Their defaults are what the getters return until a host writes them.
 */
#pragma once
// TLabelX: the control library's rounded gradient label as the ActiveX control LabelX. Every
// ILabelX member reads or writes the label's property of the same name; six label events reach
// the host's sink.
#include <memory>

#include "activex/panecast_control_win.h"
#include "activex/panecast_ids.h"
#include "controls/n_label.h"

namespace panecast {

// The members ILabelX shares with the library's other controls are answered by TPanecastControl.
class TLabelX : public TPanecastControl<ILabelX, TnLabel> {
public:
  // All setup happens here, with no separate initialization call: the label is created, attached
  // and wired to the six events, so the object can be used as soon as it is built.
  TLabelX();

  // Creates the object and answers its interface Iid (the class factory's create call).
  static HRESULT Create(REFIID Iid, void** Object);

  // Returns the raw pointer held in FControl, so C++ code can reach the label without COM. The
  // caller gets no ownership.
  TnLabel* LabelControl() const { return FControl.get(); }

  // Takes no arguments; it only asks the label to repaint.
  HRESULT STDMETHODCALLTYPE Paint() override;
  // The six measures from here to GapWidth have getters only, so a host can read them but never
  // set them.
  HRESULT STDMETHODCALLTYPE get_OriginX(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_OriginY(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_TextHeight(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_GapHeight(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_TextWidth(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_GapWidth(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_Selectable(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Selectable(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_EllipsisPosition(enum TxEllipsisPosition* Value) override;
  HRESULT STDMETHODCALLTYPE put_EllipsisPosition(enum TxEllipsisPosition Value) override;
  HRESULT STDMETHODCALLTYPE get_Alignment(enum TxAlignment* Value) override;
  HRESULT STDMETHODCALLTYPE put_Alignment(enum TxAlignment Value) override;
  HRESULT STDMETHODCALLTYPE get_Angle(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_Angle(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_AutoSize(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_AutoSize(VARIANT_BOOL Value) override;
  // DragCursor and DragMode are stored on this object, so setting them changes nothing in the
  // label's behaviour.
  HRESULT STDMETHODCALLTYPE get_DragCursor(SHORT* Value) override;
  HRESULT STDMETHODCALLTYPE put_DragCursor(SHORT Value) override;
  HRESULT STDMETHODCALLTYPE get_DragMode(enum TxDragMode* Value) override;
  HRESULT STDMETHODCALLTYPE put_DragMode(enum TxDragMode Value) override;
  HRESULT STDMETHODCALLTYPE get_Dropshadow(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Dropshadow(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Layout(enum TxTextLayout* Value) override;
  HRESULT STDMETHODCALLTYPE put_Layout(enum TxTextLayout Value) override;
  HRESULT STDMETHODCALLTYPE get_Margin(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_Margin(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_Movable(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Movable(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_SelectColor(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_SelectColor(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_Selected(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Selected(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_ShadowColor(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_ShadowColor(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_ShadowWidth(USHORT* Value) override;
  HRESULT STDMETHODCALLTYPE put_ShadowWidth(USHORT Value) override;
  HRESULT STDMETHODCALLTYPE get_ShowAccelChar(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ShowAccelChar(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_ParentColor(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentColor(VARIANT_BOOL Value) override;
  // ParentCtl3D is likewise kept on this object only; the label never receives it.
  HRESULT STDMETHODCALLTYPE get_ParentCtl3D(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentCtl3D(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_WordWrap(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_WordWrap(VARIANT_BOOL Value) override;
  // The region handle travels as a ULONG. The source file's conversions narrow it for the getter
  // and widen it back to an HRGN for the setter.
  HRESULT STDMETHODCALLTYPE get_ClipRegion(ULONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClipRegion(ULONG Value) override;
  HRESULT STDMETHODCALLTYPE get_BevelKind(enum TxBevelKind* Value) override;
  HRESULT STDMETHODCALLTYPE put_BevelKind(enum TxBevelKind Value) override;
  HRESULT STDMETHODCALLTYPE get_ClientColor(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClientColor(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_ClientColor2(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClientColor2(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_Color2(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_Color2(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_Gradient(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Gradient(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_HintColor(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_HintColor(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_HintMaxWidth(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_HintMaxWidth(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_HintTimeOut(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_HintTimeOut(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_ParentBackGround(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentBackGround(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Radius(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_Radius(LONG Value) override;
  HRESULT STDMETHODCALLTYPE get_RoundCorners(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_RoundCorners(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Vertical(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Vertical(VARIANT_BOOL Value) override;
  // SetDesignVisible, InitiateAction and SetSubComponent accept the call and do nothing.
  // DrawTextBiDiModeFlagsReadingOnly, IsRightToLeft, UseRightToLeftReading and
  // UseRightToLeftScrollBar only read the label's bidi state.
  HRESULT STDMETHODCALLTYPE SetDesignVisible(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE DrawTextBiDiModeFlagsReadingOnly(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE InitiateAction() override;
  HRESULT STDMETHODCALLTYPE IsRightToLeft(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE UseRightToLeftReading(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE UseRightToLeftScrollBar(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE SetSubComponent(VARIANT_BOOL IsSubComponent) override;

private:
  SHORT FDragCursor = -12;  // crDrag
  // Starts as dmManual. put_DragMode stores only a value that WriteEnum accepts against
  // dmAutomatic.
  TxDragMode FDragMode = dmManual;
  // Starts as true. Only get_ParentCtl3D and put_ParentCtl3D read or write it.
  bool FParentCtl3D = true;
};

}  // namespace panecast
