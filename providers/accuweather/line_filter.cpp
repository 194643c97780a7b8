#include "providers/accuweather/line_filter.h"

#include <algorithm>

#include "base/strings.h"

namespace acu {

TAbstractParse::TAbstractParse() : FLines(std::make_unique<base::TStringList>()) {}

TAbstractParse::TAbstractParse(std::string_view Name) : TAbstractParse() { this->Name = base::UpperCase(Name); }

void TAbstractParse::ProcessLine() {
  if (!FSource || !OnLine || Index < 0 || Index >= FSource->Count()) return;
  std::string line = FSource->Strings(Index);
  bool accept = false;
  OnLine(Index, line, accept);
  if (accept) {
    FLines->Add(line);
    Found = true;
  }
}

void TAbstractParse::SetSource(base::TStringList* Source) {
  if (Source) FSource = Source;
  Execute();
}

// The source is neither taken over nor walked here: a subclass that wants it walked at creation
// calls SetSource.
TCustomParse::TCustomParse(base::TStringList*) {}

void TCustomParse::Execute() {
  if (!FSource || FSource->Count() == 0) return;
  FLines->Clear();
  for (int i = 0; i < FSource->Count() - 1;) {
    Index = i;
    FResumeAt = i + 1;
    ProcessLine();
    if (Stop) break;
    i = std::max(i + 1, FResumeAt);
  }
}

}  // namespace acu
