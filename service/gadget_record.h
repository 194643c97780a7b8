#pragma once
// The record the main window hands to its clients (the gadget and the weather panel) over
// WM_COPYDATA: 1649 packed little-endian bytes of 32-bit integers and length-prefixed texts in the
// system's ANSI code page (base::AnsiCodec). One codec for the writer and both readers.
//
// A text field of capacity N takes N + 1 bytes: the length L, then L characters; the bytes after
// them keep whatever an earlier record left there. A reader never trusts L beyond N.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace service {

inline constexpr size_t kGadgetRecordSize = 1649;

// The copy-data commands (dwData) of the client protocol.
inline constexpr uintptr_t CopyDataFetch = 0;     // client: send me a record, record me
inline constexpr uintptr_t CopyDataShow = 1;      // client: show the main window, no reply
inline constexpr uintptr_t CopyDataReply = 1001;  // main window: the record
// What a client's request carries: two zero bytes (the main window ignores them).
inline constexpr uint32_t kCopyDataRequestSize = 2;

struct TGadgetTextField {
  size_t Offset;
  size_t Capacity;
};

namespace gadget_field {
inline constexpr TGadgetTextField ServiceCaption{8, 128};
inline constexpr TGadgetTextField LocationText{137, 128};
inline constexpr TGadgetTextField TemperatureText{266, 48};
inline constexpr TGadgetTextField Emptied{315, 48};  // length 0 at every build
inline constexpr TGadgetTextField HumidityText{364, 48};
inline constexpr TGadgetTextField FeelsLikeText{413, 48};
inline constexpr TGadgetTextField VisibilityText{462, 48};
inline constexpr TGadgetTextField ConditionText{511, 128};
inline constexpr TGadgetTextField WindText{640, 128};
inline constexpr TGadgetTextField IconName{769, 128};
inline constexpr TGadgetTextField Unwritten{902, 48};
inline constexpr TGadgetTextField WindSpeedText{951, 48};
inline constexpr TGadgetTextField ForecastIcons{1008, 128};
inline constexpr TGadgetTextField Forecasts{1137, 255};
inline constexpr TGadgetTextField ResourcePath{1393, 255};
// 32-bit integers.
inline constexpr size_t Reserved0 = 0;
inline constexpr size_t Reserved4 = 4;
inline constexpr size_t ImageType = 898;
inline constexpr size_t WindDirection = 1000;
inline constexpr size_t AlertLevel = 1004;
}  // namespace gadget_field

class GadgetDataRecord {
public:
  using TBytes = std::array<uint8_t, kGadgetRecordSize>;

  // All zeros: every text empty, every integer 0.
  GadgetDataRecord() : FBytes{} {}

  // A copy of the first 1649 bytes at Data; false (and the record untouched) for a null pointer
  // or fewer bytes, so a reader never looks past what it was given.
  bool Assign(const void* Data, size_t Size);

  const TBytes& Bytes() const { return FBytes; }

  // Writes Text (UTF-8) in the ANSI code page, cut to the field's capacity. The bytes after the
  // new text keep what was there.
  void SetText(TGadgetTextField Field, std::string_view Text);
  void SetInteger(size_t Offset, int32_t Value);

  // The field's length byte, clamped to its capacity.
  size_t TextLength(TGadgetTextField Field) const;
  // The field's text as UTF-8 (its clamped length of characters).
  std::string Text(TGadgetTextField Field) const;
  int32_t Integer(size_t Offset) const;

private:
  TBytes FBytes;
};

// The fields the clients read, decoded.
struct TGadgetData {
  std::string LocationText;
  std::string TemperatureText;
  std::string ConditionText;
  std::string IconName;
  int32_t ImageType = 0;
  std::string WindSpeedText;
  int32_t WindDirection = 0;
  int32_t AlertLevel = 0;
  std::string ForecastIcons;
  std::string Forecasts;
  std::string ResourcePath;
};

TGadgetData ReadGadgetData(const GadgetDataRecord& Record);

}  // namespace service
