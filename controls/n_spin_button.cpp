/*
 * Steps the integer in the spin button's focus edit. The arrow handlers read the edit text, add or
 * subtract the increment, clamp the result to FMax or FMin, write it back zero-padded and raise
 * OnIncrement. Places comes from the edit mask when the focus control is a mask edit, as the count
 * of characters before the first ';', and from FPlaces otherwise; setting it rewrites such a mask.
 */
#include "controls/n_spin_button.h"

#include <algorithm>
#include <limits>

#include "base/numbers.h"
#include "base/strings.h"
#include "win/edit.h"

std::string SpinValueText(int64_t Value, int Places) {
  // Formatted here rather than with "%.*d": C prints nothing at all for 0 with precision 0.
  uint64_t magnitude = Value < 0 ? 0 - static_cast<uint64_t>(Value) : static_cast<uint64_t>(Value);
  std::string digits = std::to_string(magnitude);
  // Only the digits are padded, so the sign stays in front: -5 with Places 3 becomes "-005".
  if (Places > 0 && digits.size() < static_cast<size_t>(Places))
    digits.insert(0, static_cast<size_t>(Places) - digits.size(), '0');
  return Value < 0 ? "-" + digits : digits;
}

TnSpinButton::TnSpinButton(TComponent* AOwner) : TSpinButton(AOwner) {
  // The arrow clicks are wired to the stepping methods here, so assigning OnUpClick or OnDownClick
  // later replaces the stepping.
  OnDownClick = [this](base::TObject* Sender) { StepDown(Sender); };
  OnUpClick = [this](base::TObject* Sender) { StepUp(Sender); };
}

void TnSpinButton::DoIncrement() { base::Fire(OnIncrement, this); }

int TnSpinButton::GetIncrement() { return FIncrement; }
void TnSpinButton::SetIncrement(int Value) { FIncrement = Value; }

int TnSpinButton::GetPlaces() {
  if (auto* mask = dynamic_cast<TCustomMaskEdit*>(FocusControl())) {
    // The mask "999;0; " gives 3, the position of the first ';'; a mask without ';' counts as 0
    // places.
    size_t semi = mask->EditMask().find(';');
    return semi == std::string::npos ? 0 : static_cast<int>(semi);
  }
  return FPlaces;
}

void TnSpinButton::SetPlaces(int Value) {
  FPlaces = Value;
  if (auto* mask = dynamic_cast<TCustomMaskEdit*>(FocusControl()))
    mask->SetEditMask(std::string(static_cast<size_t>(std::max(Value, 0)), '9') + ";0; ");
}

int64_t TnSpinButton::EditValue(TCustomEdit* Edit) const {
  std::string text = base::Trim(Edit->Text());
  // The text is trimmed, then parsed as 32-bit, so a number beyond int range fails just like
  // non-numeric text.
  std::optional<int32_t> value = base::TryStrToInt(text);
  // The error leaves the click handler before SetText, so the edit keeps its text and OnIncrement
  // is not raised.
  if (!value) throw base::EConvertError("'" + text + "' is not a valid integer value");
  return *value;
}

namespace {
int ToInt(int64_t v) {
  return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

void TnSpinButton::StepDown(base::TObject*) {
  auto* edit = dynamic_cast<TCustomEdit*>(FocusControl());
  if (!edit) return;
  // Computed in 64 bits, so subtracting from the int minimum cannot overflow before the clamp.
  int64_t value = EditValue(edit) - GetIncrement();
  if (value < FMin) value = FMin;
  edit->SetText(SpinValueText(ToInt(value), GetPlaces()));
  DoIncrement();
}

void TnSpinButton::StepUp(base::TObject*) {
  auto* edit = dynamic_cast<TCustomEdit*>(FocusControl());
  if (!edit) return;
  int64_t value = EditValue(edit);
  const int increment = GetIncrement();
  // A 1-based range with a larger step climbs 1, 5, 10 ... rather than 1, 6, 11.
  if (FMin == 1 && increment > 1 && value == 1) value = 0;
  value += increment;
  // Only the upper bound is applied when stepping up, so a value already below FMin stays below
  // it.
  if (value > FMax) value = FMax;
  edit->SetText(SpinValueText(ToInt(value), GetPlaces()));
  DoIncrement();
}
