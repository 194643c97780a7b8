/*
 * Decodes document bytes to UTF-8 and keeps a TXMLDocument's source text in xml_ with an optional
 * parsed tree in tree_. Having a tree is what makes the document active. SetXml drops the tree.
 * SetActive and LoadInPlace build a new tree through Parse, which assigns tree_ only after every
 * check has passed. SaveToXml writes the tree when there is one, else the text.
 */
#include "base/xml_document.h"

#include <cstring>

#include "base/codepage.h"
#include "base/files.h"
#include "base/strings.h"
#include "base/xml_string_writer.h"

namespace base {

namespace {

// The declaration, comments, processing instructions and doctype become nodes, so Parse can
// rewrite the declaration and a save writes all of them back.
constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_declaration | pugi::parse_comments | pugi::parse_pi | pugi::parse_doctype;

// The value of the encoding pseudo-attribute of a leading XML declaration, or "".
std::string DeclaredEncoding(std::string_view bytes) {
  // Leading blanks are skipped; a declaration anywhere after them is not looked for.
  size_t i = 0;
  while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
  if (bytes.substr(i, 5) != "<?xml") return {};
  const size_t end = bytes.find("?>", i);
  if (end == std::string_view::npos) return {};
  const std::string_view decl = bytes.substr(i, end - i);
  const size_t key = decl.find("encoding");
  if (key == std::string_view::npos) return {};
  // 8 is the length of "encoding". For <?xml version="1.0" encoding='ISO-8859-1'?> this gives
  // "iso-8859-1".
  size_t q = key + 8;
  while (q < decl.size() && (decl[q] == ' ' || decl[q] == '=' || decl[q] == '\t')) ++q;
  // An unquoted value gives "". The result is lowercased, so a name matches IsWindows1252Name in
  // any case.
  if (q >= decl.size() || (decl[q] != '"' && decl[q] != '\'')) return {};
  const size_t close = decl.find(decl[q], q + 1);
  if (close == std::string_view::npos) return {};
  return LowerCase(decl.substr(q + 1, close - q - 1));
}

bool IsWindows1252Name(const std::string& name) {
  // Browsers read ISO-8859-1 as windows-1252 too: the C1 range of Latin-1 holds no text, and
  // servers label 1252 text as Latin-1.
  static const char* const kNames[] = {"iso-8859-1", "iso8859-1",    "iso_8859-1", "latin1",  "l1",
                                       "cp819",      "windows-1252", "cp1252",     "x-cp1252"};
  for (const char* n : kNames)
    if (name == n) return true;
  return false;
}

[[noreturn]] void ParseError(const pugi::xml_parse_result& r) {
  throw EXMLDocError(std::string("XML document is not well-formed: ") + r.description() + " at offset " +
                     std::to_string(r.offset));
}

// What the parser lets through but a well-formed document may not have at its top level.
void CheckTopLevel(const pugi::xml_document& dom) {
  // Comments, processing instructions and the declaration may stand beside the one element. Text
  // or CDATA may not.
  int elements = 0;
  for (pugi::xml_node n = dom.first_child(); n; n = n.next_sibling()) {
    if (n.type() == pugi::node_element) ++elements;
    if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata)
      throw EXMLDocError("XML document is not well-formed: text at the top level");
  }
  if (elements == 0) throw EXMLDocError("XML document is not well-formed: no document element");
  if (elements > 1) throw EXMLDocError("XML document is not well-formed: more than one top level element");
}

}  // namespace

std::string DecodeXmlBytes(std::string_view bytes) {
  // A byte-order mark is tested first, so it wins over any declared encoding.
  const auto starts = [&](std::string_view bom) { return bytes.substr(0, bom.size()) == bom; };
  if (starts("\xEF\xBB\xBF")) return Utf8WithWindows1252Fallback(bytes.substr(3));
  if (starts("\xFF\xFE")) return Utf16ToUtf8(bytes.substr(2), false);
  if (starts("\xFE\xFF")) return Utf16ToUtf8(bytes.substr(2), true);
  if (IsWindows1252Name(DeclaredEncoding(bytes))) return Windows1252ToUtf8(bytes);
  return Utf8WithWindows1252Fallback(bytes);
}

std::string DecodeXmlBuffer(std::string bytes) {
  const std::string_view view(bytes);
  // Only a UTF-8 mark is stripped in place. For example, marked valid UTF-8 loses its three bytes
  // from the same buffer, and declared Latin-1 holding a non-ASCII byte is decoded to a new
  // string. The old buffer then goes back to the shelf.
  const size_t bom = view.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0;
  const bool utf16 = view.substr(0, 2) == "\xFF\xFE" || view.substr(0, 2) == "\xFE\xFF";
  // A document that declares Windows-1252 but holds only ASCII reads the same as UTF-8: it keeps
  // its buffer too.
  const bool declared1252 = bom == 0 && IsWindows1252Name(DeclaredEncoding(view));
  if (utf16 || (declared1252 ? !IsAscii(view) : !IsValidUtf8(view.substr(bom)))) {
    std::string text = DecodeXmlBytes(view);
    GiveBackDocumentBuffer(std::move(bytes));
    return text;
  }
  bytes.erase(0, bom);
  return bytes;
}

void TXMLDocument::SetXml(std::string text) {
  // Setting the same text keeps the tree, so no reparse happens.
  if (text == xml_) return;
  xml_ = std::move(text);
  tree_.reset();
}

std::vector<std::string> TXMLDocument::XmlLines() const {
  std::vector<std::string> lines;
  if (xml_.empty()) return lines;
  size_t start = 0;
  // A final line feed adds no empty line: "a\r\nb\n" gives "a" and "b". SetXmlLines turns those
  // back into "a\nb\n", and no lines into "".
  while (start <= xml_.size()) {
    size_t end = xml_.find('\n', start);
    if (end == std::string::npos) {
      if (start < xml_.size()) lines.push_back(xml_.substr(start));
      break;
    }
    size_t len = end - start;
    if (len > 0 && xml_[end - 1] == '\r') --len;
    lines.push_back(xml_.substr(start, len));
    start = end + 1;
  }
  return lines;
}

void TXMLDocument::SetXmlLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  SetXml(std::move(text));
}

void TXMLDocument::LoadFromBytes(std::string_view bytes) { SetXml(DecodeXmlBytes(bytes)); }

void TXMLDocument::LoadFromFile(const std::string& path) {
  std::string bytes;
  if (!ReadFileBytes(path, bytes)) throw EXMLDocError("Cannot open file \"" + path + "\"");
  LoadFromBytes(bytes);
}

void TXMLDocument::SetActive(bool active) {
  if (!active) {
    tree_.reset();
    return;
  }
  if (tree_) return;
  auto tree = std::make_shared<TXMLTree>();
  // A text of blanks only is not parsed, so the document becomes active with no element. When
  // Parse throws, tree_ is not assigned and the document stays inactive.
  if (xml_.find_first_not_of(" \t\r\n") != std::string::npos)
    Parse(*tree, tree->Dom().load_buffer(xml_.data(), xml_.size(), kParseOptions, pugi::encoding_utf8));
  tree_ = std::move(tree);
}

void TXMLDocument::LoadInPlace(std::string text) {
  // Clearing before parsing means a throw leaves the document empty and inactive.
  xml_.clear();
  tree_.reset();
  auto tree = std::make_shared<TXMLTree>();
  if (text.find_first_not_of(" \t\r\n") != std::string::npos) {
    // The in-place parse points its nodes into the buffer, so the tree keeps the buffer for as
    // long as it lives.
    std::string& buffer = tree->KeepSource(std::move(text));
    Parse(*tree, tree->Dom().load_buffer_inplace(buffer.data(), buffer.size(), kParseOptions, pugi::encoding_utf8));
  }
  tree_ = std::move(tree);
}

void TXMLDocument::Parse(TXMLTree& tree, const pugi::xml_parse_result& result) {
  if (!result) ParseError(result);
  CheckTopLevel(tree.Dom());
  // The tree holds UTF-8 whatever the bytes were; a saved copy must say so.
  pugi::xml_node decl = tree.Dom().first_child();
  // Only a declaration that is the first top-level node is rewritten.
  if (decl.type() != pugi::node_declaration) return;
  // Most documents say so already: their text is left where the parse put it.
  if (pugi::xml_attribute encoding = decl.attribute("encoding");
      encoding && std::strcmp(encoding.value(), "UTF-8") != 0)
    encoding.set_value("UTF-8");
}

pugi::xml_node TXMLDocument::RootElement() const { return tree_ ? tree_->DocumentElement() : pugi::xml_node(); }

std::string TXMLDocument::RootName() const {
  // A missing root gives an empty name, and a longer name is cut to 40 bytes.
  const std::string name = RootElement().name();
  return name.substr(0, 40);
}

bool TXMLDocument::IsEmptyDoc() const { return !RootElement(); }

IXMLNode TXMLDocument::DocumentElement() {
  SetActive(true);
  pugi::xml_node root = RootElement();
  if (!root) return nullptr;
  return tree_->Share(tree_->Bind(root, {}));
}

TXMLTree& TXMLDocument::PrepareRoot(const TNodeRegistration& root) {
  // An existing tree is kept and its bindings retired. A missing one is parsed from the text.
  if (tree_)
    tree_->RetireAll();
  else
    SetActive(true);
  // An empty document gets the registered root element. xmlns is added only when root.ns is not
  // empty.
  if (!RootElement()) {
    tree_->Touch(tree_->Dom());
    tree_->TopLevelChanged();
    pugi::xml_node element = tree_->Dom().append_child(root.tag);
    if (*root.ns) element.append_attribute("xmlns").set_value(root.ns);
  }
  return *tree_;
}

std::string TXMLDocument::SaveToXml() const {
  // Inactive, the source text comes back unchanged, declaration included.
  if (!tree_) return xml_;
  // Unindented: indentation grows with the depth of nesting, and a deeply nested document would
  // save to a size that grows with the square of its own.
  std::string out;
  XmlStringWriter writer(out);
  tree_->Dom().save(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

void TXMLDocument::SaveToFile(const std::string& path) const {
  std::string error;
  // The writer's error text is carried into the exception message.
  if (!WriteFileAtomic(path, SaveToXml(), &error)) throw EXMLDocError("Cannot write file \"" + path + "\": " + error);
}

}  // namespace base
