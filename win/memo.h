#pragma once
// The multi-line edit box: the system edit control with several lines, a vertical scroll bar and
// word wrapping. Lines are kept with CR LF, as the control needs them; any line break set through
// SetLines becomes one.
#include <string>
#include <string_view>

#include "win/edit.h"

class TMemo : public TCustomEdit {
public:
  explicit TMemo(TComponent* AOwner);

  // The text with every LF, CR or CR LF line break as CR LF.
  void SetLines(std::string_view Value);

protected:
  void CreateParams(TCreateParams& Params) override;
};

// Line breaks of any kind as CR LF.
std::string CrLfLines(std::string_view Value);
