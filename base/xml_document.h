#pragma once
// An XML document as the providers use it: the source text, and, once active, the parsed tree
// that the typed bindings read. Changing the text deactivates the document; activating parses
// the current text. DTDs are never processed and no entity beyond the predefined and numeric ones
// is expanded (an unknown entity reference stays as literal text).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/xml_node.h"

namespace base {

// Document bytes as UTF-8 text: a byte-order mark decides (UTF-8, UTF-16 LE or BE); else a
// document that declares ISO-8859-1 or windows-1252 is transcoded from Windows-1252; else the
// bytes are UTF-8, with bytes that are not valid UTF-8 read as Windows-1252.
std::string DecodeXmlBytes(std::string_view bytes);
// The same, reusing the buffer when the bytes are UTF-8 already (the common case: no copy).
std::string DecodeXmlBuffer(std::string bytes);

class TXMLDocument {
public:
  TXMLDocument() = default;
  explicit TXMLDocument(std::string xml) : xml_(std::move(xml)) {}
  TXMLDocument(const TXMLDocument&) = delete;
  TXMLDocument& operator=(const TXMLDocument&) = delete;

  // The source text (UTF-8). Setting a different text deactivates the document.
  const std::string& Xml() const { return xml_; }
  void SetXml(std::string text);
  // The source text as lines (split at line feeds, a carriage return before one dropped), and
  // the text made of lines joined with line feeds.
  std::vector<std::string> XmlLines() const;
  void SetXmlLines(const std::vector<std::string>& lines);
  // The document's bytes through DecodeXmlBytes (not activated).
  void LoadFromBytes(std::string_view bytes);
  // Raises EXMLDocError when the file cannot be read.
  void LoadFromFile(const std::string& path);

  bool Active() const { return static_cast<bool>(tree_); }
  // Activating parses the text (an empty text gives an empty document); a text that is not
  // well-formed raises EXMLDocError with the parser's message and leaves the document inactive.
  void SetActive(bool active);
  // Takes text (UTF-8) as the source and activates the document by parsing it in its own
  // buffer, which the tree keeps: no copy is made. The source is consumed, so Xml() is empty
  // afterwards (SaveToXml gives the tree's text). A text that is not well-formed raises
  // EXMLDocError as SetActive does and leaves the document empty and inactive.
  void LoadInPlace(std::string text);
  // Whether the active document has no element yet.
  bool IsEmptyDoc() const;
  // The root element (nothing when there is none); activates the document when needed.
  IXMLNode DocumentElement();

  // The tree as XML text, unindented (the source text while inactive); a declaration names UTF-8.
  std::string SaveToXml() const;
  // Raises EXMLDocError when the file cannot be written.
  void SaveToFile(const std::string& path) const;

  // The document element bound to T through the root registration (tag, namespace): activates
  // the document when needed (otherwise binds every element afresh), adds the root element when
  // there is none, and raises EIntfCastError (naming the root asked for and the one found) when the document
  // element does not match the registration.
  template <class T>
  Ref<T> GetDocBinding(const char* tag, const char* ns) {
    const TNodeRegistration root = Register<T>(tag, ns);
    TXMLTree& tree = PrepareRoot(root);
    TXMLNode& bound = tree.Bind(RootElement(), TRegistrations(&root, 1));
    T* typed = AsBinding<T>(bound);
    if (!typed) throw EIntfCastError(tag, RootName());
    return tree.Share(*typed);
  }

private:
  // Raises EXMLDocError for a failed parse or a top level no document may have; otherwise marks
  // the declaration UTF-8.
  static void Parse(TXMLTree& tree, const pugi::xml_parse_result& result);
  TXMLTree& PrepareRoot(const TNodeRegistration& root);
  pugi::xml_node RootElement() const;
  // The root element's name, at most 40 bytes of it, "" without one.
  std::string RootName() const;

  std::string xml_;
  std::shared_ptr<TXMLTree> tree_;
};

}  // namespace base
