#pragma once
// The value lists of the forecast document: repeated text-only children dealt with as values.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/xml_node.h"

namespace nws {

using base::Ref;

class TXMLStringList : public base::TXMLValueListBase {
public:
  using TXMLValueListBase::TXMLValueListBase;
  std::string Items(int index) const { return ItemText(ItemNode(index)); }
  base::IXMLNode Add(std::string_view value) { return AddText(value); }
  base::IXMLNode Insert(int index, std::string_view value) { return InsertText(index, value); }
};
using IXMLStringList = Ref<TXMLStringList>;

// Date-time texts; an empty item is a null value and fails.
class TXMLDateTimeList : public base::TXMLValueListBase {
public:
  using TXMLValueListBase::TXMLValueListBase;
  std::string Items(int index) const { return base::VariantToText(ItemValue(ItemNode(index))); }
  base::IXMLNode Add(std::string_view value) { return AddText(value); }
  base::IXMLNode Insert(int index, std::string_view value) { return InsertText(index, value); }
};
using IXMLDateTimeList = Ref<TXMLDateTimeList>;

// Addresses. An empty item becomes "na.jpg" in the document when read, so a forecast period
// without an icon link still names an icon file.
class TXMLAnyURIList : public base::TXMLValueListBase {
public:
  using TXMLValueListBase::TXMLValueListBase;
  std::string Items(int index);
  base::IXMLNode Add(std::string_view value) { return AddText(value); }
  base::IXMLNode Insert(int index, std::string_view value) { return InsertText(index, value); }
};
using IXMLAnyURIList = Ref<TXMLAnyURIList>;

// Non-negative integers, read through 64 bits and kept to 32; an empty item fails.
class TXMLNonNegativeIntegerList : public base::TXMLValueListBase {
public:
  using TXMLValueListBase::TXMLValueListBase;
  uint32_t Items(int index) const { return base::VariantToUInt(ItemValue(ItemNode(index))); }
  base::IXMLNode Add(uint32_t value) { return AddText(std::to_string(value)); }
  base::IXMLNode Insert(int index, uint32_t value) { return InsertText(index, std::to_string(value)); }
};
using IXMLNonNegativeIntegerList = Ref<TXMLNonNegativeIntegerList>;

}  // namespace nws
