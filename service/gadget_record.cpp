/*
 * Packs and unpacks the fixed 1649-byte record. Assign copies received bytes in, SetText and
 * SetInteger write fields at their fixed offsets, and Text and Integer read them back.
 * ReadGadgetData decodes the fields the clients use. Texts go through the ANSI code page both
 * ways, and integers are written byte by byte in little-endian order whatever the host's order.
 */
#include "service/gadget_record.h"

#include <algorithm>
#include <cstring>

#include "base/codepage.h"

namespace service {

bool GadgetDataRecord::Assign(const void* Data, size_t Size) {
  if (!Data || Size < kGadgetRecordSize) return false;
  std::memcpy(FBytes.data(), Data, kGadgetRecordSize);
  return true;
}

void GadgetDataRecord::SetText(TGadgetTextField Field, std::string_view Text) {
  const std::string bytes = base::AnsiCodec().FromUtf8(Text);
  // The cut counts ANSI bytes, not UTF-8 ones: a 300-byte text in a field of capacity 255 stores
  // length 255 and its first 255 bytes.
  const size_t n = std::min(bytes.size(), Field.Capacity);
  FBytes[Field.Offset] = static_cast<uint8_t>(n);
  std::memcpy(FBytes.data() + Field.Offset + 1, bytes.data(), n);
}

void GadgetDataRecord::SetInteger(size_t Offset, int32_t Value) {
  const auto u = static_cast<uint32_t>(Value);
  // Example: -2 becomes the bytes FE FF FF FF.
  for (size_t k = 0; k < 4; ++k) FBytes[Offset + k] = static_cast<uint8_t>(u >> (8 * k));
}

size_t GadgetDataRecord::TextLength(TGadgetTextField Field) const {
  // Clamping keeps a damaged length byte from reading into the next field: a length of 200 in a
  // field of capacity 48 reads 48 bytes.
  return std::min<size_t>(FBytes[Field.Offset], Field.Capacity);
}

std::string GadgetDataRecord::Text(TGadgetTextField Field) const {
  const char* start = reinterpret_cast<const char*>(FBytes.data() + Field.Offset + 1);
  return base::AnsiCodec().ToUtf8(std::string_view(start, TextLength(Field)));
}

int32_t GadgetDataRecord::Integer(size_t Offset) const {
  uint32_t u = 0;
  for (size_t k = 0; k < 4; ++k) u |= static_cast<uint32_t>(FBytes[Offset + k]) << (8 * k);
  return static_cast<int32_t>(u);
}

TGadgetData ReadGadgetData(const GadgetDataRecord& Record) {
  namespace f = gadget_field;
  TGadgetData d;
  d.LocationText = Record.Text(f::LocationText);
  d.TemperatureText = Record.Text(f::TemperatureText);
  d.ConditionText = Record.Text(f::ConditionText);
  d.IconName = Record.Text(f::IconName);
  d.ImageType = Record.Integer(f::ImageType);
  d.WindSpeedText = Record.Text(f::WindSpeedText);
  d.WindDirection = Record.Integer(f::WindDirection);
  d.AlertLevel = Record.Integer(f::AlertLevel);
  d.ForecastIcons = Record.Text(f::ForecastIcons);
  d.Forecasts = Record.Text(f::Forecasts);
  d.ResourcePath = Record.Text(f::ResourcePath);
  return d;
}

}  // namespace service
