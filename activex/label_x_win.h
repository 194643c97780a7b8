#pragma once
// TLabelX: the control library's rounded gradient label as the ActiveX control LabelX. Every
// ILabelX member reads or writes the label's property of the same name; six label events reach
// the host's sink.
#include <memory>

#include "activex/panecast_ids.h"
#include "controls/n_label.h"
#include "win/com/ole_control.h"
#include "win/com/ole_font.h"

namespace panecast {

class TLabelX : public win::com::TOleControl, public ILabelX {
public:
  TLabelX();
  ~TLabelX() override;

  // Creates the object and answers its interface Iid (the class factory's create call).
  static HRESULT Create(REFIID Iid, void** Object);

  TnLabel* LabelControl() const { return FLabelControl.get(); }

  WIN_COM_DUAL_MEMBERS(win::com::TOleControl)

  HRESULT STDMETHODCALLTYPE Paint() override;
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
  HRESULT STDMETHODCALLTYPE get_DragCursor(SHORT* Value) override;
  HRESULT STDMETHODCALLTYPE put_DragCursor(SHORT Value) override;
  HRESULT STDMETHODCALLTYPE get_DragMode(enum TxDragMode* Value) override;
  HRESULT STDMETHODCALLTYPE put_DragMode(enum TxDragMode Value) override;
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_Font(IFontDisp** Value) override;
  HRESULT STDMETHODCALLTYPE put_Font(IFontDisp* Value) override;
  HRESULT STDMETHODCALLTYPE putref_Font(IFontDisp* Value) override;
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
  HRESULT STDMETHODCALLTYPE get_ParentCtl3D(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentCtl3D(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_WordWrap(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_WordWrap(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_ClipRegion(ULONG* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClipRegion(ULONG Value) override;
  HRESULT STDMETHODCALLTYPE get_BevelKind(enum TxBevelKind* Value) override;
  HRESULT STDMETHODCALLTYPE put_BevelKind(enum TxBevelKind Value) override;
  HRESULT STDMETHODCALLTYPE get_Caption(BSTR* Value) override;
  HRESULT STDMETHODCALLTYPE put_Caption(BSTR Value) override;
  HRESULT STDMETHODCALLTYPE get_ClientColor(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClientColor(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_ClientColor2(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_ClientColor2(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_Color(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_Color(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_Color2(OLE_COLOR* Value) override;
  HRESULT STDMETHODCALLTYPE put_Color2(OLE_COLOR Value) override;
  HRESULT STDMETHODCALLTYPE get_DoubleBuffered(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_DoubleBuffered(VARIANT_BOOL Value) override;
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
  HRESULT STDMETHODCALLTYPE get_Visible(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_Visible(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_DockSite(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_DockSite(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE SetDesignVisible(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_AlignDisabled(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE get_MouseInClient(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE get_VisibleDockClientCount(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ParentDoubleBuffered(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentDoubleBuffered(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_UseDockManager(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_UseDockManager(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE DrawTextBiDiModeFlagsReadingOnly(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE InitiateAction() override;
  HRESULT STDMETHODCALLTYPE IsRightToLeft(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE UseRightToLeftReading(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE UseRightToLeftScrollBar(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE get_ExplicitLeft(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ExplicitTop(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ExplicitWidth(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_ExplicitHeight(LONG* Value) override;
  HRESULT STDMETHODCALLTYPE get_AlignWithMargins(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_AlignWithMargins(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE get_ParentCustomHint(VARIANT_BOOL* Value) override;
  HRESULT STDMETHODCALLTYPE put_ParentCustomHint(VARIANT_BOOL Value) override;
  HRESULT STDMETHODCALLTYPE SetSubComponent(VARIANT_BOOL IsSubComponent) override;

protected:
  void* DualInterface() override { return static_cast<ILabelX*>(this); }
  void EventSinkChanged(IDispatch* Sink) override;

private:
  void InitializeControl();
  // The forwarders of the label's events: each calls the host's sink when one is connected.
  void ChangeEvent(TObject* Sender);
  void ClickEvent(TObject* Sender);
  void DblClickEvent(TObject* Sender);
  void MoveEvent(TObject* Sender);
  void MovingEvent(TObject* Sender);
  void ResizeEvent(TObject* Sender);

  std::unique_ptr<TnLabel> FLabelControl;
  std::unique_ptr<win::com::TOleFontAdapter> FFontAdapter;
  IDispatch* FEvents = nullptr;  // the connected sink (the connection point holds its reference)
  SHORT FDragCursor = -12;       // crDrag
  TxDragMode FDragMode = dmManual;
  bool FParentCtl3D = true;
  bool FDockSite = false;
  bool FParentDoubleBuffered = true;
  bool FUseDockManager = false;
  bool FAlignWithMargins = false;
  bool FParentCustomHint = true;
};

}  // namespace panecast
