#pragma once
// Where pugixml prints a document or a node: straight into a string. A std::ostringstream would
// do the same, at the cost of the C++ stream and locale code in the program image.
#include <cstddef>
#include <string>

#include <pugixml.hpp>

namespace base {

class XmlStringWriter : public pugi::xml_writer {
public:
  explicit XmlStringWriter(std::string& Out) : out_(Out) {}
  void write(const void* data, size_t size) override;

private:
  std::string& out_;
};

}  // namespace base
