/*
 * Collects pugixml's printed output by appending each chunk, in order, to a string the caller
 * owns.
 */
#include "base/xml_string_writer.h"

namespace base {

void XmlStringWriter::write(const void* data, size_t size) { out_.append(static_cast<const char*>(data), size); }

}  // namespace base
