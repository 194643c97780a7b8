#pragma once
// The system's ANSI code page as the suite's 8-bit codec (base::IAnsiCodec): what a program
// installs at start so the texts it exchanges with its clients read the same on both sides.
#include "base/codepage.h"

namespace win {

// A codec of one Windows code page (CP_ACP: the system's ANSI code page).
class TCodePageCodec : public base::IAnsiCodec {
public:
  explicit TCodePageCodec(unsigned CodePage) : FCodePage(CodePage) {}
  std::string ToUtf8(std::string_view Bytes) const override;
  std::string FromUtf8(std::string_view Text) const override;

private:
  unsigned FCodePage;
};

// The codec of the system's ANSI code page, for base::SetAnsiCodec.
const base::IAnsiCodec& SystemAnsiCodec();

}  // namespace win
