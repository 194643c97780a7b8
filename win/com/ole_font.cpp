/*
 * Binds a framework font to one OLE font object in both directions. GetFont creates that object on
 * its first call from the framework font's properties and subscribes a TFontSink to it; later
 * calls push the framework font into the same object again. A host's change to the object reaches
 * the sink's OnChanged, which pulls it into the framework font and runs the Changed callback. The
 * pushing_ flag keeps notifications raised by the adapter's own puts from being pulled back. The
 * destructor detaches the sink before unadvising, so a notification arriving afterwards does
 * nothing.
 */
#include "win/com/ole_font.h"

#include "win/com/automation.h"
#include "win/com/com_object.h"
#include "win/graphics/font.h"
#include "win/wide.h"

namespace win::com {
namespace {

class TFontSink : public TComObject<IPropertyNotifySink> {
public:
  explicit TFontSink(TOleFontAdapter* Owner, IFont* Font) : owner_(Owner), font_(Font) {}
  // Called from the adapter's destructor so that a sink still reachable through the font stops
  // calling an adapter that no longer exists.
  void Detach() { owner_ = nullptr; }

  HRESULT STDMETHODCALLTYPE OnChanged(DISPID) override {
    if (!owner_) return S_OK;
    return Guard([&] {
      owner_->PullFrom(font_);
      return S_OK;
    });
  }
  HRESULT STDMETHODCALLTYPE OnRequestEdit(DISPID) override { return S_OK; }

private:
  TOleFontAdapter* owner_;
  IFont* font_;
};

// Returns an empty pointer when the font exposes no connection point container, so every caller
// tests the result before use.
TComPtr<IConnectionPoint> FontConnectionPoint(IFont* Font) {
  TComPtr<IConnectionPointContainer> container;
  if (FAILED(Font->QueryInterface(IID_IConnectionPointContainer, container.PutVoid()))) return {};
  TComPtr<IConnectionPoint> point;
  container->FindConnectionPoint(IID_IPropertyNotifySink, point.Put());
  return point;
}

}  // namespace

TOleFontAdapter::TOleFontAdapter(TFont* Font, std::function<void()> Changed)
    : font_(Font), changed_(std::move(Changed)) {}

TOleFontAdapter::~TOleFontAdapter() {
  if (sink_) static_cast<TFontSink*>(sink_.Get())->Detach();
  if (ole_ && cookie_) {
    if (TComPtr<IConnectionPoint> point = FontConnectionPoint(ole_.Get())) point->Unadvise(cookie_);
  }
}

void TOleFontAdapter::PushTo(IFont* Target) {
  // PullFrom returns at once while this is set. Without it, each put could notify the sink and
  // copy half-updated values back into the framework font.
  pushing_ = true;
  BSTR name = ToBstr(font_->Name());
  Target->put_Name(name);
  SysFreeString(name);
  CY size;
  // CY is fixed point scaled by 10000, so a size of 12 becomes 120000.
  size.int64 = static_cast<LONGLONG>(font_->Size()) * 10000;
  Target->put_Size(size);
  Target->put_Bold(font_->Style().Contains(TFontStyle::fsBold));
  Target->put_Italic(font_->Style().Contains(TFontStyle::fsItalic));
  Target->put_Underline(font_->Style().Contains(TFontStyle::fsUnderline));
  Target->put_Strikethrough(font_->Style().Contains(TFontStyle::fsStrikeOut));
  Target->put_Charset(static_cast<SHORT>(font_->Charset()));
  pushing_ = false;
}

void TOleFontAdapter::PullFrom(IFont* Source) {
  // A notification caused by PushTo is ignored here.
  if (pushing_ || !Source) return;
  BSTR name = nullptr;
  if (SUCCEEDED(Source->get_Name(&name)) && name) {
    std::string text = FromBstr(name);
    // An empty name keeps the current one.
    if (!text.empty()) font_->SetName(text);
  }
  SysFreeString(name);
  CY size{};
  if (SUCCEEDED(Source->get_Size(&size)) && size.int64 > 0)
    font_->SetSize(static_cast<int>((size.int64 + 5000) / 10000));
  // A getter that fails leaves its flag FALSE, so that style is cleared.
  BOOL bold = FALSE, italic = FALSE, underline = FALSE, strike = FALSE;
  Source->get_Bold(&bold);
  Source->get_Italic(&italic);
  Source->get_Underline(&underline);
  Source->get_Strikethrough(&strike);
  TFontStyles style;
  if (bold) style.Include(TFontStyle::fsBold);
  if (italic) style.Include(TFontStyle::fsItalic);
  if (underline) style.Include(TFontStyle::fsUnderline);
  if (strike) style.Include(TFontStyle::fsStrikeOut);
  font_->SetStyle(style);
  SHORT charset = 0;
  if (SUCCEEDED(Source->get_Charset(&charset))) font_->SetCharset(charset);
  if (changed_) changed_();
}

HRESULT TOleFontAdapter::GetFont(IFontDisp** Result) {
  if (!Result) return E_POINTER;
  *Result = nullptr;
  return Guard([&] {
    if (!ole_) {
      std::wstring name = Wide(font_->Name());
      FONTDESC desc{};
      desc.cbSizeofstruct = sizeof(desc);
      desc.lpstrName = name.data();
      desc.cySize.int64 = static_cast<LONGLONG>(font_->Size()) * 10000;
      desc.sWeight = font_->Style().Contains(TFontStyle::fsBold) ? FW_BOLD : FW_NORMAL;
      desc.sCharset = static_cast<SHORT>(font_->Charset());
      desc.fItalic = font_->Style().Contains(TFontStyle::fsItalic);
      desc.fUnderline = font_->Style().Contains(TFontStyle::fsUnderline);
      desc.fStrikethrough = font_->Style().Contains(TFontStyle::fsStrikeOut);
      HRESULT hr = OleCreateFontIndirect(&desc, IID_IFont, ole_.PutVoid());
      if (FAILED(hr)) return hr;
      auto* sink = MakeComObject<TFontSink>(this, ole_.Get());
      if (!sink) return E_OUTOFMEMORY;
      // The adapter keeps the sink, so the destructor can detach it.
      sink_ = TComPtr<IPropertyNotifySink>::Adopt(sink);
      // If no connection point is found, cookie_ stays 0 and the destructor skips Unadvise.
      if (TComPtr<IConnectionPoint> point = FontConnectionPoint(ole_.Get())) point->Advise(sink_.Get(), &cookie_);
    } else {
      PushTo(ole_.Get());
    }
    return ole_->QueryInterface(IID_IFontDisp, reinterpret_cast<void**>(Result));
  });
}

HRESULT TOleFontAdapter::PutFont(IFontDisp* Value) {
  if (!Value) return E_POINTER;
  return Guard([&] {
    TComPtr<IFont> font;
    HRESULT hr = Value->QueryInterface(IID_IFont, font.PutVoid());
    if (FAILED(hr)) return hr;
    PullFrom(font.Get());
    // If the host handed back the adapter's own object, it already holds these values.
    if (ole_ && ole_.Get() != font.Get()) PushTo(ole_.Get());
    return S_OK;
  });
}

}  // namespace win::com
