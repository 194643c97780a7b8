// The client dataset's XML data packet:
//   <DATAPACKET Version="2.0"><METADATA><FIELDS><FIELD attrname=".." fieldtype=".." WIDTH=".."/>...
//   </FIELDS><PARAMS/></METADATA><ROWDATA><ROW Name="value" .../>...</ROWDATA></DATAPACKET>
// A null value is an absent attribute. Files written by older builds may carry ANSI (code page
// 1252) text; it is converted to UTF-8 here, at the boundary.
#include <charconv>

#include <pugixml.hpp>

#include "base/client_dataset.h"
#include "base/codepage.h"
#include "base/files.h"
#include "base/strings.h"
#include "base/xml_string_writer.h"

namespace base {
namespace {

// Whether Path names the file a load failed on (Unread, a full path): compared without case, as
// the system compares file names, and erring towards refusing a write.
bool SameFileName(const std::string& Unread, const std::string& Path) {
  return !Unread.empty() && SameText(Unread, ExpandFileName(Path));
}

std::string TextOf(const char* raw) {
  std::string_view s(raw);
  return IsValidUtf8(s) ? std::string(s) : Windows1252ToUtf8(s);
}

const char* TypeName(TFieldType t) {
  switch (t) {
    case TFieldType::String: return "string";
    case TFieldType::Integer:
    case TFieldType::AutoInc: return "i4";
    case TFieldType::Float: return "r8";
  }
  return "string";
}

bool LooksLikeXml(std::string_view s) {
  if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
  for (char c : s) {
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
    return c == '<';
  }
  return false;
}

}  // namespace

bool TClientDataSet::LoadFromXml(std::string_view packet) {
  // A binary packet (or anything that is not XML) is not ours to read: keep the current rows.
  if (!LooksLikeXml(packet)) return false;
  pugi::xml_document doc;
  if (!doc.load_buffer(packet.data(), packet.size(), pugi::parse_default, pugi::encoding_utf8)) return false;
  pugi::xml_node root = doc.child("DATAPACKET");
  pugi::xml_node fieldsNode = root.child("METADATA").child("FIELDS");
  pugi::xml_node rowData = root.child("ROWDATA");
  if (!root || !fieldsNode || !rowData) return false;

  // Map the packet's columns to ours by name; a packet that shares no column is another table.
  // A column declared twice is no packet this program wrote (a table cannot hold two fields of one
  // name): each declaration would be read again for every row, so a few hundred kilobytes of
  // repeated declarations and rows took a minute. It is refused like any other foreign packet.
  std::vector<std::pair<std::string, int>> columns;  // attribute name, our field index
  std::vector<bool> declared(fields_.size(), false);
  for (pugi::xml_node f : fieldsNode.children("FIELD")) {
    std::string name = f.attribute("attrname").as_string();
    TField* field = FindField(name);
    if (!field) continue;
    const size_t index = static_cast<size_t>(field->Index());
    if (declared[index]) return false;
    declared[index] = true;
    columns.emplace_back(name, field->Index());
  }
  if (columns.empty()) return false;

  std::vector<Row> rows;
  int32_t nextAuto = root.child("METADATA").child("PARAMS").attribute("AUTOINCVALUE").as_int(1);
  if (nextAuto < 1) nextAuto = 1;
  try {
    for (pugi::xml_node r : rowData.children("ROW")) {
      int rowState = r.attribute("RowState").as_int(0);
      if (rowState & 2) continue;                    // a deleted row of an unmerged change log
      bool merge = (rowState & 8) && !rows.empty();  // changed values of the row before it
      Row row = merge ? rows.back() : Row(fields_.size());
      for (const auto& [attr, index] : columns) {
        pugi::xml_attribute a = r.attribute(attr.c_str());
        if (!a) continue;
        const TField& f = *fields_[static_cast<size_t>(index)];
        row[static_cast<size_t>(index)] = ConvertFieldValue(f.DataType(), f.Size(), TextOf(a.value()));
      }
      for (const auto& f : fields_) {
        const TFieldValue& v = row[static_cast<size_t>(f->Index())];
        if (f->DataType() == TFieldType::AutoInc && std::holds_alternative<int32_t>(v) &&
            std::get<int32_t>(v) >= nextAuto) {
          nextAuto = std::get<int32_t>(v) == INT32_MAX ? INT32_MAX : std::get<int32_t>(v) + 1;
        }
      }
      if (merge)
        rows.back() = std::move(row);
      else
        rows.push_back(std::move(row));
    }
  } catch (const EDatabaseError&) {
    return false;
  }
  ReplaceRows(std::move(rows), nextAuto);
  return true;
}

bool TClientDataSet::LoadFromFile(const std::string& path) {
  std::string bytes;
  const bool loaded = ReadFileBytes(path, bytes) && LoadFromXml(bytes);
  if (loaded && SameFileName(unreadFile_, path))
    unreadFile_.clear();
  else if (!loaded && (FileExists(path) || DirectoryExists(path)))
    unreadFile_ = ExpandFileName(path);
  return loaded;
}

std::string TClientDataSet::SaveToXml() const {
  pugi::xml_document doc;
  pugi::xml_node decl = doc.append_child(pugi::node_declaration);
  decl.append_attribute("version") = "1.0";
  decl.append_attribute("encoding") = "UTF-8";
  decl.append_attribute("standalone") = "yes";
  pugi::xml_node root = doc.append_child("DATAPACKET");
  root.append_attribute("Version") = "2.0";
  pugi::xml_node meta = root.append_child("METADATA");
  pugi::xml_node fields = meta.append_child("FIELDS");
  for (const auto& f : fields_) {
    pugi::xml_node n = fields.append_child("FIELD");
    n.append_attribute("attrname") = f->FieldName().c_str();
    n.append_attribute("fieldtype") = TypeName(f->DataType());
    if (f->DataType() == TFieldType::AutoInc) {
      n.append_attribute("readonly") = "true";
      n.append_attribute("SUBTYPE") = "Autoinc";
    }
    if (f->DataType() == TFieldType::String) n.append_attribute("WIDTH") = f->Size();
  }
  pugi::xml_node params = meta.append_child("PARAMS");
  bool hasAuto = false;
  for (const auto& f : fields_) hasAuto = hasAuto || f->DataType() == TFieldType::AutoInc;
  if (hasAuto) params.append_attribute("AUTOINCVALUE") = nextAutoInc_;
  pugi::xml_node data = root.append_child("ROWDATA");
  for (const Row& r : rows_) {
    pugi::xml_node row = data.append_child("ROW");
    for (const auto& f : fields_) {
      const TFieldValue& v = r[static_cast<size_t>(f->Index())];
      if (std::holds_alternative<std::monostate>(v)) continue;
      std::string text;
      if (const auto* d = std::get_if<double>(&v)) {
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, *d);  // shortest exact form
        text.assign(buf, p);
      } else {
        text = FieldValueText(v);
      }
      row.append_attribute(f->FieldName().c_str()) = text.c_str();
    }
  }
  std::string out;
  XmlStringWriter writer(out);
  doc.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

bool TClientDataSet::SaveToFile(const std::string& path, std::string* error) const {
  return !IsUnreadFile(path) && WriteFileAtomic(path, SaveToXml(), error);
}

bool TClientDataSet::IsUnreadFile(const std::string& path) const { return SameFileName(unreadFile_, path); }

}  // namespace base
