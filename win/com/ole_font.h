#pragma once
// The OLE font adapter: an IFontDisp bound to a framework font. Reading gives the same OLE font
// object every time (its properties refreshed from the framework font); changes a host makes to
// that object flow back into the framework font through IPropertyNotifySink; writing copies a
// given font's properties into the framework font.
#include "win/com/com_headers.h"

#include <functional>

#include "win/com/com_ptr.h"

class TFont;

namespace win::com {

class TOleFontAdapter {
public:
  // Changed runs after the framework font took over a host's change.
  TOleFontAdapter(TFont* Font, std::function<void()> Changed);
  ~TOleFontAdapter();
  TOleFontAdapter(const TOleFontAdapter&) = delete;
  TOleFontAdapter& operator=(const TOleFontAdapter&) = delete;

  HRESULT GetFont(IFontDisp** Result);
  HRESULT PutFont(IFontDisp* Value);

  // Copies the OLE font's properties into the framework font.
  void PullFrom(IFont* Source);

private:
  void PushTo(IFont* Target);

  TFont* font_;
  std::function<void()> changed_;
  TComPtr<IFont> ole_;
  TComPtr<IPropertyNotifySink> sink_;
  DWORD cookie_ = 0;
  bool pushing_ = false;
};

}  // namespace win::com
