// The XML binding layer: decoding, parsing, create-on-read, the text and number rules, lists,
// root matching, lifetime of handles and saving.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/numbers.h"
#include "base/xml_document.h"
#include "tests/support/test_paths.h"

using namespace base;

namespace {

// Binding for an item element. AttrInt and AttrUInt throw EVariantError when the attribute is
// absent or is not a number. set_name writes the attribute, adding it to a new item.
class TItem : public TXMLNode {
public:
  using TXMLNode::TXMLNode;
  std::string name() { return AttrText("name"); }
  int32_t n() { return AttrInt("n"); }
  uint32_t u() { return AttrUInt("u"); }
  void set_name(std::string_view v) { SetAttrText("name", v); }
};

// Binding for the document element, with two lists over the same item children. The ordinary list
// throws past the end, and the guarded list returns null there. Both are members, so every call
// hands out the same list object.
class TRoot : public TXMLNode {
public:
  TRoot(TXMLTree& tree, pugi::xml_node node) : TXMLNode(tree, node), item_(*this, "item"), guarded_(*this, "item") {}
  std::string title() { return ChildText("title"); }
  int32_t count() { return ChildInt("count"); }
  std::string lang() { return AttrText("lang"); }
  Ref<TItem> first() { return ChildAs<TItem>("item"); }
  Ref<TXMLNodeListOf<TItem>> item() { return Share(item_); }
  Ref<TXMLGuardedListOf<TItem>> guarded() { return Share(guarded_); }
  void set_title(std::string_view v) { SetChildText("title", v); }

protected:
  // Makes generic lookups bind item children as TItem, which is why ChildNodes returns the same
  // object as first(). The array is static, so what is returned still refers to live data after
  // the call.
  TRegistrations Registrations() const override {
    static constexpr TNodeRegistration r[] = {Register<TItem>("item")};
    return r;
  }

private:
  TXMLNodeListOf<TItem> item_;
  TXMLGuardedListOf<TItem> guarded_;
};

// Binds the element named root. An empty namespace accepts any. A document not yet parsed is
// parsed here, which throws EXMLDocError on bad text and EIntfCastError when the root does not
// match.
Ref<TRoot> Bind(TXMLDocument& doc, const char* ns = "") { return doc.GetDocBinding<TRoot>("root", ns); }

// Latin-1 text as UTF-16 with its byte-order mark.
std::string Utf16(std::string_view latin1, bool bigEndian) {
  // For "ab", little-endian gives FF FE 61 00 62 00 and big-endian gives FE FF 00 61 00 62. Each
  // byte becomes a code unit with a zero high byte.
  std::string out = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
  for (char c : latin1) {
    if (bigEndian) out += '\0';
    out += c;
    if (!bigEndian) out += '\0';
  }
  return out;
}

std::string RootText(std::string_view bytes) {
  TXMLDocument doc;
  doc.LoadFromBytes(bytes);
  return Bind(doc)->title();
}

}  // namespace

// A byte-order mark beats any declaration. A declared single-byte encoding is used even where the
// bytes would be valid UTF-8. Otherwise the text is UTF-8 wherever it is valid, and each invalid
// byte is taken alone as a single-byte character. For example, in "\xE9t\xC3\xA9" the lone 0xE9
// becomes two bytes while the valid pair after it stays. ISO-8859-1 is read with the 1252 table,
// so 0x80 becomes a three-byte sequence.
TEST(XmlDecoding, ByteOrderMarkThenDeclarationThenUtf8WithFallback) {
  struct Case {
    const char* what;
    std::string bytes;
    std::string title;
  } cases[] = {
      {"utf-8", "<root><title>caf\xC3\xA9</title></root>", "caf\xC3\xA9"},
      {"utf-8 bom", "\xEF\xBB\xBF<root><title>\xC3\xA9</title></root>", "\xC3\xA9"},
      {"utf-16le bom", Utf16("<root><title>\xE9</title></root>", false), "\xC3\xA9"},
      {"utf-16be bom", Utf16("<root><title>\xE9</title></root>", true), "\xC3\xA9"},
      {"latin-1 declared", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><title>\xE9\x80</title></root>",
       "\xC3\xA9\xE2\x82\xAC"},
      {"1252 declared, single quotes",
       "<?xml version='1.0' encoding = 'windows-1252'?><root><title>\x93q\x94</title></root>",
       "\xE2\x80\x9Cq\xE2\x80\x9D"},
      // Declared Windows-1252: ASCII reads the same; bytes that would be valid UTF-8 are still 1252.
      {"1252 declared, ascii only", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><title>cafe</title></root>",
       "cafe"},
      {"1252 declared, utf-8 look-alike",
       "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><title>\xC3\xA9</title></root>", "\xC3\x83\xC2\xA9"},
      {"blank before declaration",
       "\n\t<?xml version=\"1.0\" encoding=\"iso-8859-1\"?><root><title>\xFC</title></root>", "\xC3\xBC"},
      {"undeclared invalid utf-8", "<root><title>M\xFCnchen</title></root>", "M\xC3\xBCnchen"},
      {"utf-8 declared but invalid",
       "<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><title>\xE9t\xC3\xA9</title></root>", "\xC3\xA9t\xC3\xA9"},
      {"bom beats declaration",
       "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><root><title>\xC3\xA9</title></root>", "\xC3\xA9"},
      {"overlong utf-8 is not utf-8", "<root><title>\xC0\xAF</title></root>", "\xC3\x80\xC2\xAF"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RootText(c.bytes), c.title) << c.what;
    // Decoding in the buffer itself comes to the same text.
    EXPECT_EQ(DecodeXmlBuffer(c.bytes), DecodeXmlBytes(c.bytes)) << c.what;
  }
}

TEST(XmlDecoding, Utf16SurrogatesAndOddBytes) {
  // A surrogate pair joins into one four-byte UTF-8 character.
  EXPECT_EQ(DecodeXmlBytes(std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6)), "\xF0\x9F\x98\x80");
  // A high surrogate followed by 'A' instead of a low surrogate gives U+FFFD and then the 'A'. The
  // odd final byte 0x42 is dropped.
  EXPECT_EQ(DecodeXmlBytes(std::string("\xFF\xFE\x00\xD8\x41\x00\x42", 7)),
            "\xEF\xBF\xBD"
            "A");
}

TEST(XmlDocument, ALoadInPlaceReadsAndChangesLikeAnyOther) {
  TXMLDocument doc;
  doc.LoadInPlace("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<root><title>caf\xC3\xA9 &amp; co</title></root>");
  ASSERT_TRUE(doc.Active());
  // The text went into the tree: no source is kept.
  EXPECT_EQ(doc.Xml(), "");
  Ref<TRoot> root = Bind(doc);
  EXPECT_EQ(root->title(), "caf\xC3\xA9 & co");
  // The new title is longer than the parsed one, and it must read back whole and be saved.
  root->set_title("a much longer title than the one parsed in place");
  EXPECT_EQ(root->title(), "a much longer title than the one parsed in place");
  const std::string saved = doc.SaveToXml();
  // Saving writes a UTF-8 declaration, even though the source declared ISO-8859-1.
  EXPECT_NE(saved.find("encoding=\"UTF-8\""), std::string::npos) << saved;
  EXPECT_NE(saved.find("<title>a much longer title than the one parsed in place</title>"), std::string::npos);
  // A handle outlives its document, buffer included.
  std::unique_ptr<TXMLDocument> gone = std::make_unique<TXMLDocument>();
  gone->LoadInPlace("<root><title>kept</title></root>");
  Ref<TRoot> held = Bind(*gone);
  // The document and its buffer are destroyed here while held is still read.
  gone.reset();
  EXPECT_EQ(held->title(), "kept");
  // Blank text is an empty document, as with SetActive.
  doc.LoadInPlace(" \r\n");
  EXPECT_TRUE(doc.Active());
  EXPECT_TRUE(doc.IsEmptyDoc());
}

// Only &amp;, &lt; and numeric character references are replaced. Entities declared in the
// DOCTYPE, whether internal or external, stay as literal text, so the title keeps the length it
// has in the source.
TEST(XmlDocument, EntitiesBeyondThePredefinedOnesAreNeverExpanded) {
  TXMLDocument doc(
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE root [<!ENTITY lol \"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">"
      "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]>\n"
      "<root><title>&lol2;&ext;&amp;&lt;&#65;&#x42;</title></root>");
  EXPECT_EQ(Bind(doc)->title(), "&lol2;&ext;&<AB");
}

TEST(XmlDocument, ParseErrorsLeaveTheDocumentInactive) {
  // The bad texts are an unclosed element, two roots, bare text, a cut tag, and a prolog with no
  // element. Each makes SetActive throw and leaves the document inactive. Binding tries to parse
  // again and throws too.
  const char* bad[] = {"<root><title></root>", "<root/><root/>", "just text", "<root",
                       "<!DOCTYPE root><!-- only a comment -->"};
  for (const char* text : bad) {
    TXMLDocument doc(text);
    EXPECT_THROW(doc.SetActive(true), EXMLDocError) << text;
    EXPECT_FALSE(doc.Active()) << text;
    EXPECT_THROW(Bind(doc), EXMLDocError) << text;
    // The same in place, over a document that was active: nothing of the old one stays.
    TXMLDocument inPlace("<root><title>old</title></root>");
    inPlace.SetActive(true);
    EXPECT_THROW(inPlace.LoadInPlace(text), EXMLDocError) << text;
    EXPECT_FALSE(inPlace.Active()) << text;
    EXPECT_EQ(inPlace.Xml(), "") << text;
  }
  // An empty text is an empty document; binding adds the root (with its namespace).
  TXMLDocument empty;
  // A document with no text at all becomes an empty document rather than failing.
  empty.SetActive(true);
  EXPECT_TRUE(empty.IsEmptyDoc());
  // The root that binding adds gets the requested namespace as its default xmlns.
  Ref<TRoot> root = Bind(empty, "urn:x");
  root->set_title("t");
  EXPECT_NE(empty.SaveToXml().find("<root xmlns=\"urn:x\">"), std::string::npos);
}

// The root matches by local name plus namespace URI, so a prefixed root counts. A root with no
// namespace fails when one is asked for. A mismatch throws EIntfCastError rather than the parse
// error.
TEST(XmlDocument, RootMatchesByTagAndNamespace) {
  struct Case {
    const char* xml;
    const char* ns;
    bool binds;
  } cases[] = {
      {"<root/>", "", true},
      {"<root xmlns=\"urn:any\"/>", "", true},  // no namespace asked: any matches
      {"<root xmlns=\"urn:a\"/>", "urn:a", true},
      {"<p:root xmlns:p=\"urn:a\"/>", "urn:a", true},
      {"<root xmlns=\"urn:b\"/>", "urn:a", false},
      {"<root/>", "urn:a", false},
      {"<html><body/></html>", "", false},
  };
  for (const Case& c : cases) {
    TXMLDocument doc(c.xml);
    if (c.binds) {
      EXPECT_NO_THROW(Bind(doc, c.ns)) << c.xml;
    } else {
      try {
        Bind(doc, c.ns);
        ADD_FAILURE() << c.xml;
      } catch (const EIntfCastError& e) {
        // The message names what was asked for, for the log of a wrong answer.
        EXPECT_EQ(std::string(e.what()).rfind("not a <root> document ", 0), 0u) << e.what();
      }
    }
  }
}

// Reading an absent attribute or child adds it, empty, to the tree, as the saved text shows. Xml()
// still returns the loaded source, so saving serializes the tree instead.
TEST(XmlNode, AbsentNodesAreCreatedOnReadAndSaved) {
  TXMLDocument doc("<root><item name=\"a\"/></root>");
  Ref<TRoot> root = Bind(doc);
  EXPECT_EQ(root->lang(), "");
  EXPECT_EQ(root->title(), "");
  const std::string saved = doc.SaveToXml();
  EXPECT_NE(saved.find("<root lang=\"\">"), std::string::npos) << saved;
  EXPECT_NE(saved.find("<title/>"), std::string::npos) << saved;
  // The source text is kept as it was.
  EXPECT_EQ(doc.Xml(), "<root><item name=\"a\"/></root>");
}

// Readers of many children find them in one walk: each reads and makes what the look-up by name
// reads and makes, in the same order, processing instructions and texts that fail included.
TEST(XmlNode, ChildrenFoundInOneWalkReadAndMakeAsTheLookUpByName) {
  // The names meet near-alike elements, a duplicate title, a comment, a processing instruction,
  // text nodes and a title with element content, so any difference between the two ways shows up.
  const char* const names[] = {"title", "item", "count", "gone", "t", "titles"};
  const char* const cases[] = {
      "<root><title>t</title><item/><title>second</title><count>3</count></root>",
      "<root/>",
      "<root><!-- c --><?count 5?><titles>x</titles><t/>tail<title><b/></title></root>",
      "<root><item><x/>y</item><gone/><count/></root>",
  };
  const auto read = [&](TXMLDocument& doc, bool walk) {
    const Ref<TRoot> root = Bind(doc);
    // One slot per name, which FindChildren fills in the order of names.
    pugi::xml_node found[std::size(names)];
    if (walk) root->FindChildren(names, found);
    std::string seen;
    for (size_t k = 0; k < std::size(names); ++k) {
      try {
        seen += std::string(walk ? root->FoundChildTextView(found[k], names[k]) : root->ChildTextView(names[k])) + "|";
      } catch (const EXMLDocError&) {
        seen += "error|";
      }
    }
    // The saved text is compared as well, so both ways must create the same absent children in the
    // same order.
    return seen + doc.SaveToXml();
  };
  for (const char* c : cases) {
    TXMLDocument walked(c), looked(c);
    EXPECT_EQ(read(walked, true), read(looked, false)) << c;
  }
}

TEST(XmlNode, TextRule) {
  // Text keeps its inner and outer spaces, and CDATA reads as plain text. An empty element and one
  // holding only whitespace both read as "". An element with element children throws, as the root
  // does here.
  TXMLDocument doc(
      "<root><title> two  words </title><a><![CDATA[<b>]]></a><mixed>x<b/></mixed>"
      "<empty></empty><blank>   </blank></root>");
  Ref<TRoot> root = Bind(doc);
  EXPECT_EQ(root->title(), " two  words ");
  TXMLNodeList children = root->ChildNodes();
  EXPECT_EQ(children.FindNode("a")->Text(), "<b>");
  EXPECT_EQ(children.FindNode("empty")->Text(), "");
  EXPECT_EQ(children.FindNode("blank")->Text(), "");
  // An empty element has no node value at all, rather than an empty one.
  EXPECT_FALSE(children.FindNode("empty")->NodeValue().has_value());
  try {
    (void)children.FindNode("mixed")->Text();
    ADD_FAILURE();
  } catch (const EXMLDocError& e) {
    EXPECT_STREQ(e.what(), "Element does not contain a single text node");
  }
  EXPECT_THROW((void)root->Text(), EXMLDocError);
  // Setting the text of an element with element content replaces that content.
  IXMLNode mixed = children.FindNode("mixed");
  // SetText on mixed content replaces both the text and the <b/> child.
  mixed->SetText("plain");
  EXPECT_EQ(mixed->Text(), "plain");
  // A text and an attribute are kept up to a NUL, as a C string reads them.
  mixed->SetText(std::string_view("cut\0off", 7));
  root->set_title(std::string_view("t\0x", 3));
  root->first()->set_name(std::string_view("n\0m", 3));
  EXPECT_EQ(mixed->Text(), "cut");
  EXPECT_EQ(root->title(), "t");
  EXPECT_EQ(root->first()->name(), "n");
  EXPECT_NE(doc.SaveToXml().find("<mixed>cut</mixed>"), std::string::npos);
}

TEST(XmlNode, NumbersReadWithADotWhateverTheLocale) {
  // The decimal separator is set to a comma, yet only a dot is accepted. Fractions round half to
  // even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 3.9 gives 4. Text that is not a
  // number throws EVariantError, as do values outside int32 such as 3000000000 and 1e400.
  TFormatSettingsScope locale;
  FormatSettings().DecimalSeparator = ',';
  struct Case {
    const char* text;
    bool ok;
    int32_t value;
  } cases[] = {{"12", true, 12},   {" 12 ", true, 12},       {"-4", true, -4},    {"+7", true, 7},
               {"39.0", true, 39}, {"3.9", true, 4},         {"2.5", true, 2},    {"3.5", true, 4},
               {"-2.5", true, -2}, {"", false, 0},           {"abc", false, 0},   {"1,5", false, 0},
               {"NA", false, 0},   {"3000000000", false, 0}, {"1e400", false, 0}, {"+-1", false, 0}};
  for (const Case& c : cases) {
    TXMLDocument doc("<root><count>" + std::string(c.text) + "</count></root>");
    if (c.ok)
      EXPECT_EQ(Bind(doc)->count(), c.value) << c.text;
    else
      EXPECT_THROW(Bind(doc)->count(), EVariantError) << c.text;
  }

  // u="4294967296" is 2^32, which cut to 32 bits gives 0. The second item has no n, which reads as
  // null and throws.
  TXMLDocument doc("<root><item n=\"12\" u=\"-1\"/><item u=\"4294967296\"/><item u=\"x\"/></root>");
  Ref<TRoot> root = Bind(doc);
  EXPECT_EQ(root->item()->Items(0)->n(), 12);
  EXPECT_EQ(root->item()->Items(0)->u(), 4294967295u);  // through 64 bits, cut to 32
  EXPECT_EQ(root->item()->Items(1)->u(), 0u);
  EXPECT_THROW(root->item()->Items(1)->n(), EVariantError);  // absent: null
  EXPECT_THROW(root->item()->Items(2)->u(), EVariantError);
  EXPECT_THROW(root->count(), EVariantError);  // absent child
}

TEST(XmlNode, BooleanValues) {
  struct Case {
    std::optional<std::string> text;
    bool ok;
    bool value;
  } cases[] = {{"true", true, true}, {"FALSE", true, false}, {"0", true, false}, {"1", true, true},
               {"-2", true, true},   {"yes", false, false},  {"", false, false}, {std::nullopt, false, false}};
  for (const Case& c : cases) {
    if (c.ok)
      EXPECT_EQ(VariantToBool(c.text), c.value) << c.text.value_or("null");
    else
      EXPECT_THROW(VariantToBool(c.text), EVariantError) << c.text.value_or("null");
  }
}

// Items throws EListError past either end, with the index in its message. The guarded list returns
// null past the end but still throws on a negative index.
TEST(XmlList, OrdinaryAndGuardedLists) {
  TXMLDocument doc("<root><item name=\"a\"/><title>t</title><item name=\"b\"/></root>");
  Ref<TRoot> root = Bind(doc);
  auto items = root->item();
  ASSERT_EQ(items->Count(), 2);
  EXPECT_EQ(items->Items(1)->name(), "b");
  EXPECT_EQ(items->Items(0), root->first());  // one binding object per element
  EXPECT_EQ(root->item(), root->item());      // and one list object per parent
  try {
    items->Items(2);
    ADD_FAILURE();
  } catch (const EListError& e) {
    EXPECT_STREQ(e.what(), "List index out of bounds (2)");
  }
  EXPECT_THROW(items->Items(-1), EListError);
  EXPECT_EQ(root->guarded()->Items(2), nullptr);
  EXPECT_THROW(root->guarded()->Items(-1), EListError);

  // The second list over the same children keeps its place only until the children change.
  EXPECT_EQ(root->guarded()->Items(1)->name(), "b");
  // Add appends and Insert(0) puts a new item first. The guarded list's next read follows the new
  // order.
  items->Add()->set_name("c");
  items->Insert(0)->set_name("first");
  EXPECT_EQ(root->guarded()->Items(1)->name(), "a");
  EXPECT_EQ(root->guarded()->Count(), 4);
  // Insert at Count, here 4, appends, and 6 is beyond that and throws.
  items->Insert(4)->set_name("last");
  EXPECT_THROW(items->Insert(6), EListError);
  std::string names;
  for (int i = 0; i < items->Count(); ++i) names += items->Items(i)->name() + " ";
  EXPECT_EQ(names, "first a b c last ");

  Ref<TItem> b = items->Items(2);
  // Remove returns the index the item had, then -1 once it is gone. Its handle is detached, so
  // reading it throws EXMLDocError.
  EXPECT_EQ(items->Remove(b), 2);
  EXPECT_EQ(items->Remove(b), -1);
  EXPECT_FALSE(b->Attached());
  EXPECT_THROW(b->name(), EXMLDocError);  // a handle on a removed node fails cleanly
  items->Delete(0);
  EXPECT_EQ(items->Items(0)->name(), "a");
  // Clear takes only the item children, so the title stays and the guarded list finds nothing.
  items->Clear();
  EXPECT_EQ(items->Count(), 0);
  EXPECT_EQ(root->title(), "t");
  EXPECT_EQ(root->guarded()->Items(0), nullptr);
}

// After each change, a read past the end gives null, and the next read by index still returns the
// item now at that place. That is "c" at 1 after the delete and "c" at 2 after the insert.
TEST(XmlList, AMissAfterAChangeForgetsTheKeptItem) {
  TXMLDocument doc("<root><item name=\"a\"/><item name=\"b\"/><item name=\"c\"/></root>");
  Ref<TRoot> root = Bind(doc);
  auto list = root->guarded();
  EXPECT_EQ(list->Items(1)->name(), "b");
  list->Delete(1);
  EXPECT_EQ(list->Items(5), nullptr);  // a look past the end right after the change
  EXPECT_EQ(list->Items(1)->name(), "c");
  list->Insert(0)->set_name("first");
  EXPECT_EQ(list->Items(5), nullptr);
  EXPECT_EQ(list->Items(2)->name(), "c");
}

TEST(XmlList, ManyItemsKeepTheirOneBindingObjectThroughRemovals) {
  // Enough items that the binding objects fill several blocks and the index grows; items taken
  // out here and there, then the survivors bound again.
  std::string xml = "<root>";
  for (int i = 0; i < 600; ++i) xml += "<item name=\"" + std::to_string(i) + "\"/>";
  TXMLDocument doc(xml + "</root>");
  Ref<TRoot> root = Bind(doc);
  auto items = root->item();
  std::vector<Ref<TItem>> handles;
  for (int i = 0; i < items->Count(); ++i) handles.push_back(items->Items(i));
  std::vector<Ref<TItem>> kept, removed;
  // Items whose index i has i%3==1 or i%7==0 are removed, so 0, 1 and 4 go while 2, 3 and 5 stay.
  // Removal runs from the last item backwards.
  for (size_t i = 0; i < handles.size(); ++i) (i % 3 == 1 || i % 7 == 0 ? removed : kept).push_back(handles[i]);
  for (auto it = removed.rbegin(); it != removed.rend(); ++it) ASSERT_GE(items->Remove(*it), 0);
  ASSERT_EQ(items->Count(), static_cast<int>(kept.size()));
  for (size_t i = 0; i < kept.size(); ++i) {
    // Each survivor must come back, from both lists, as the very object handed out before.
    EXPECT_EQ(items->Items(static_cast<int>(i)), kept[i]) << kept[i]->name();
    EXPECT_EQ(root->guarded()->Items(static_cast<int>(i)), kept[i]);
  }
  for (const Ref<TItem>& r : removed) EXPECT_FALSE(r->Attached());
  items->Clear();
  // Clear detaches every remaining handle as well.
  for (const Ref<TItem>& k : kept) EXPECT_FALSE(k->Attached());
}

TEST(XmlList, ItemsReadWhileTheirChildrenAreMadeStayInPlaceUntilTheListChanges) {
  TXMLDocument doc("<root><item name=\"a\"/><item name=\"b\"><title>t</title></item><item name=\"c\"/></root>");
  Ref<TRoot> root = Bind(doc);
  auto items = root->item();
  ASSERT_EQ(items->Count(), 3);
  // Reading an absent child makes it inside the item, not among the list's items.
  std::string walked;
  for (int i = 0; i < items->Count(); ++i) {
    Ref<TItem> item = items->Items(i);
    // Nodes("title") creates the absent title inside each item, so a and c read "" and the count
    // stays 3.
    walked += item->name() + "=" + item->ChildNodes().Nodes("title")->Text() + " ";
  }
  EXPECT_EQ(walked, "a= b=t c= ");
  EXPECT_EQ(items->Count(), 3);
  // A child made among the list's own siblings, and the list's children replaced through its
  // owner, are seen by the list at once.
  EXPECT_EQ(root->title(), "");
  EXPECT_EQ(items->Items(2)->name(), "c");
  EXPECT_EQ(items->Count(), 3);
  // SetText replaces all of the root's children, items included, so both lists see none at once.
  root->SetText("gone");
  EXPECT_EQ(items->Count(), 0);
  EXPECT_THROW(items->Items(2), EListError);
  EXPECT_EQ(root->guarded()->Items(0), nullptr);
  // Add then makes a fresh item with no name.
  EXPECT_EQ(items->Add()->name(), "");
  EXPECT_EQ(items->Count(), 1);
}

TEST(XmlDocument, HandlesKeepTheirTreeAlive) {
  Ref<TItem> item;
  Ref<TRoot> root;
  {
    TXMLDocument doc("<root><item name=\"kept\"/></root>");
    root = Bind(doc);
    item = root->item()->Items(0);
  }
  // Handles hold the tree, so item and root still read after doc has gone out of scope.
  EXPECT_EQ(item->name(), "kept");
  EXPECT_EQ(root->item()->Count(), 1);

  // A new text deactivates; handles on the old tree still read it, and binding parses the new.
  TXMLDocument doc("<root><title>old</title></root>");
  Ref<TRoot> old = Bind(doc);
  // SetXml deactivates the document. old keeps reading the old tree, while the next Bind parses
  // the new text.
  doc.SetXml("<root><title>new</title></root>");
  EXPECT_FALSE(doc.Active());
  EXPECT_EQ(old->title(), "old");
  EXPECT_EQ(Bind(doc)->title(), "new");
  // Binding an active document again binds its root afresh.
  Ref<TRoot> again = Bind(doc);
  // Each Bind of an active document makes a new root object, unlike items, which keep one object
  // per element.
  EXPECT_NE(again, Bind(doc));
  EXPECT_EQ(again->title(), "new");
}

TEST(XmlDocument, SavesAndReloadsThroughFilesAndLines) {
  testsupport::ScratchDir dir;
  TXMLDocument doc;
  doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<root><title>\xE9</title></root>");
  // XmlLines splits the loaded source at CRLF and drops the line ends.
  EXPECT_EQ(doc.XmlLines().size(), 2u);
  EXPECT_EQ(doc.XmlLines()[0], "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>");
  Bind(doc)->set_title("\xC3\xA9t\xC3\xA9");
  // The title is changed before saving, so the file holds the new text under a UTF-8 declaration.
  doc.SaveToFile(dir.File("saved.xml"));

  TXMLDocument back;
  back.LoadFromFile(dir.File("saved.xml"));
  EXPECT_NE(back.Xml().find("encoding=\"UTF-8\""), std::string::npos) << back.Xml();
  EXPECT_EQ(Bind(back)->title(), "\xC3\xA9t\xC3\xA9");
  // Loading a file that does not exist throws EXMLDocError.
  EXPECT_THROW(back.LoadFromFile(dir.File("missing.xml")), EXMLDocError);

  TXMLDocument lines;
  // SetXmlLines joins the lines into the source, which binding then parses.
  lines.SetXmlLines({"<root>", "<title>x</title>", "</root>"});
  EXPECT_EQ(Bind(lines)->title(), "x");
}

TEST(XmlNode, ChildAndAttributeNodes) {
  TXMLDocument doc("<root lang=\"en\" v=\"2\"><!--c--><title>t</title>x<item/></root>");
  Ref<TRoot> root = Bind(doc);
  TXMLNodeList children = root->ChildNodes();
  // ChildNodes lists comments and text nodes as well as elements, so the root has four children.
  // Nodes by index throws EListError past the end.
  ASSERT_EQ(children.Count(), 4);
  EXPECT_EQ(children.Nodes(1)->NodeName(), "title");
  EXPECT_EQ(children.Nodes(2)->Text(), "x");
  EXPECT_EQ(children.Nodes(3), root->first());  // bound with its registered class
  EXPECT_THROW(children.Nodes(4), EListError);
  EXPECT_EQ(children.FindNode("missing"), nullptr);
  // Nodes by name creates an absent child, which a new ChildNodes then counts as a fifth. FindNode
  // only looks and returns null.
  EXPECT_EQ(children.Nodes("added")->Text(), "");
  EXPECT_EQ(root->ChildNodes().Count(), 5);
  TXMLAttributeList attributes = root->AttributeNodes();
  // Attributes keep their source order, and FindValue gives nothing for an absent name.
  ASSERT_EQ(attributes.Count(), 2);
  EXPECT_EQ(attributes.Names(1), "v");
  EXPECT_EQ(attributes.Values(0), "en");
  EXPECT_EQ(attributes.FindValue("v"), "2");
  EXPECT_FALSE(attributes.FindValue("w"));
  EXPECT_THROW(attributes.Names(2), EListError);
}

TEST(XmlDocument, DeeplyNestedDocumentsParseChangeAndSave) {
  // 300000 nested elements must parse, bind and save without added whitespace, and must go with
  // their item in one Delete.
  const int depth = 300000;
  std::string text = "<root><item>";
  for (int i = 0; i < depth; ++i) text += "<a>";
  for (int i = 0; i < depth; ++i) text += "</a>";
  text += "</item><title>t</title></root>";
  TXMLDocument doc(text);
  Ref<TRoot> root = Bind(doc);
  EXPECT_LT(doc.SaveToXml().size(), text.size() + 32);  // no indentation growing with depth
  root->item()->Delete(0);
  EXPECT_EQ(root->title(), "t");
  // After the delete, the saved text has a bare declaration and only the title.
  EXPECT_EQ(doc.SaveToXml(), "<?xml version=\"1.0\"?><root><title>t</title></root>");
}
