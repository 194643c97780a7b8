/*
 * Binds parsed pugixml elements to binding objects, reads and writes their text and attributes,
 * converts node values to numbers and booleans, and walks an element's children as lists. A
 * TXMLTree holds the document, a store that owns every binding object, an index from node address
 * to binding object, and a change counter for each parent element. Bind looks a node up or makes
 * its object from the first matching registration, and every accessor reaches the node through
 * Element(), which throws once Forget has detached the binding. Any change to an element's child
 * elements calls Touch on that parent before the change, so a list can tell when its cached
 * position is stale. Removal always runs Forget, then RemoveSubtree, in that order.
 */
#include "base/xml_node.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <unordered_set>

#include "base/numbers.h"
#include "base/strings.h"
#include "base/xml_string_writer.h"

namespace base {

namespace {

constexpr const char* kNotSingleText = "Element does not contain a single text node";

// The text after the first colon, or the whole name: "a:b" gives "b", "b" gives "b".
std::string_view LocalPart(std::string_view qualified) {
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// The text before the first colon, or an empty view: "a:b" gives "a", "b" gives "".
std::string_view PrefixPart(std::string_view qualified) {
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? std::string_view() : qualified.substr(0, colon);
}

// A view into the tree (or of a constant): binding a root asks for it, and a copy would cost a
// heap block for every document.
// The attributes' names are compared where they lie, without making the declaration's name.
std::string_view ResolveNamespace(pugi::xml_node node) {
  // Only elements carry a namespace; any other node resolves to an empty view.
  if (node.type() != pugi::node_element) return {};
  const std::string_view prefix = PrefixPart(node.name());
  // The "xml" prefix is bound by the XML standard itself and is never declared.
  if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
  // Walks up from the element through its ancestors and returns at the first match, so the nearest
  // declaration wins; the walk stops at the document node, which is not an element.
  for (pugi::xml_node n = node; n && n.type() == pugi::node_element; n = n.parent()) {
    for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
      const char* name = a.name();
      // Only attributes starting with "xmlns" can declare; "xmlnsx" gets past this test but fails
      // the next one, since name[5] is neither NUL nor a colon.
      if (std::strncmp(name, "xmlns", 5) != 0) continue;
      // An unprefixed element takes the default declaration (plain xmlns), a prefixed one takes
      // xmlns:prefix: element "a:x" under xmlns:a="u" resolves to "u", a view into the attribute
      // value.
      if (prefix.empty() ? name[5] == '\0' : name[5] == ':' && std::string_view(name + 6) == prefix) return a.value();
    }
  }
  // No declaration found: empty, meaning no namespace.
  return {};
}

bool IsTextNode(pugi::xml_node n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// pugixml frees a removed subtree recursively: removing it leaf by leaf keeps a deeply nested
// document from exhausting the stack. Every node is descended into once, so this stays linear.
void RemoveSubtree(pugi::xml_node node) {
  pugi::xml_node n = node;
  while (true) {
    while (n.first_child()) n = n.first_child();
    // Once the starting node has no children left, every descendant is gone.
    if (n == node) break;
    pugi::xml_node parent = n.parent();
    // The removed node is a leaf, so freeing it never recurses.
    parent.remove_child(n);
    // Climbs back one level and descends again into the parent's next remaining child.
    n = parent;
  }
  // The node must have a parent; it is childless by now.
  node.parent().remove_child(node);
}

[[noreturn]] void ConversionError(const char* from, const char* to) {
  // ConversionError("Null", "Integer") gives "Could not convert variant of type (Null) into type
  // (Integer)".
  throw EVariantError(std::string("Could not convert variant of type (") + from + ") into type (" + to + ")");
}

// Whole numbers exactly through 64 bits; decimal texts through a double, rounded half to even.
// Blanks around the number are allowed, as the variant conversion allows them.
std::optional<int64_t> TextToInt64(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  // Text of blanks only counts as no number.
  if (text.empty()) return std::nullopt;
  std::string_view digits = text;
  // std::from_chars accepts no leading plus, so it is stripped here.
  if (digits.front() == '+') {
    digits.remove_prefix(1);
    // A second sign after the plus is refused: "+", "++1" and "+-1" give nullopt.
    if (digits.empty() || digits.front() == '+' || digits.front() == '-') return std::nullopt;
  }
  int64_t whole = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), whole);
  // The whole text must be consumed: "42" returns 42, while "1.5" stops at the dot and an integer
  // too long for 64 bits reports out of range; both fall through to the decimal reading.
  if (ec == std::errc() && end == digits.data() + digits.size()) return whole;
  const std::optional<double> number = TryStrToFloat(digits);
  // Non-finite values are refused, and so are magnitudes of 9.2e18 or more, which keeps the
  // rounded result inside int64_t.
  if (!number || !std::isfinite(*number) || std::fabs(*number) >= 9.2e18) return std::nullopt;
  return DelphiRound(*number);
}

}  // namespace

int32_t VariantToInt(const std::optional<std::string>& value) {
  // A null value fails before any parsing.
  if (!value) ConversionError("Null", "Integer");
  const std::optional<int64_t> n = TextToInt64(*value);
  if (!n) ConversionError("String", "Integer");
  // Parsed through 64 bits and then range-checked: "3000000000" reads fine but raises the overflow
  // error.
  if (*n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max())
    throw EVariantError("Overflow while converting variant of type (String) into type (Integer)");
  return static_cast<int32_t>(*n);
}

uint32_t VariantToUInt(const std::optional<std::string>& value) {
  if (!value) ConversionError("Null", "LongWord");
  const std::optional<int64_t> n = TextToInt64(*value);
  if (!n) ConversionError("String", "LongWord");
  // No range check: the value wraps modulo 2^32, so "-1" gives 4294967295 and "4294967296" gives
  // 0.
  return static_cast<uint32_t>(static_cast<uint64_t>(*n));
}

std::string VariantToText(const std::optional<std::string>& value) {
  if (!value) ConversionError("Null", "String");
  return *value;
}

bool VariantToBool(const std::optional<std::string>& value) {
  if (!value) ConversionError("Null", "Boolean");
  // Blanks around the text are ignored for both the words and numbers.
  const std::string text = Trim(*value);
  if (SameText(text, "true")) return true;
  if (SameText(text, "false")) return false;
  const std::optional<double> number = TryStrToFloat(text);
  if (!number) ConversionError("String", "Boolean");
  // "0" and "0.0" are false; "2.5" and "-1" are true.
  return *number != 0;
}

// ---------------------------------------------------------------------------------------------
// The binding objects' store

TBindingStore::~TBindingStore() {
  // Walks the entries from the newest back and destroys each object through its virtual
  // destructor.
  for (Entry* e = last_; e;) {
    Entry* previous = e->previous;
    std::destroy_at(e->object);
    e = previous;
  }
  // Objects go first because their entries and memory lie inside the blocks; first_ lies in the
  // store itself and is never freed.
  while (blocks_) {
    Block* next = blocks_->next;
    std::free(blocks_);
    blocks_ = next;
  }
}

void* TBindingStore::Allocate(size_t size) {
  // Make always asks for multiples of kAlign, so the cursor stays aligned within a block.
  if (static_cast<size_t>(end_ - cursor_) < size) {
    // The block header takes one aligned unit; blocks double up to 64 KB, and an object larger
    // than that gets a block of its own size.
    constexpr size_t kHeader = (sizeof(Block) + kAlign - 1) / kAlign * kAlign;
    // With a 16-byte header, a 5000-byte request while the next size is 4096 gets a block of 5016
    // bytes.
    const size_t blockSize = std::max(nextBlockSize_, kHeader + size);
    auto* block = static_cast<Block*>(std::malloc(blockSize));
    if (!block) throw std::bad_alloc();
    block->next = blocks_;
    blocks_ = block;
    // Whatever was left in the previous block is abandoned.
    cursor_ = reinterpret_cast<char*>(block) + kHeader;
    end_ = reinterpret_cast<char*>(block) + blockSize;
    // Sizes run 4096, 8192, 16384, 32768, then stay at 65536.
    nextBlockSize_ = std::min<size_t>(nextBlockSize_ * 2, 64 * 1024);
  }
  void* at = cursor_;
  cursor_ += size;
  return at;
}

// ---------------------------------------------------------------------------------------------
// TXMLTree

TXMLTree::TXMLTree() = default;
TXMLTree::~TXMLTree() = default;

pugi::xml_node TXMLTree::DocumentElement() {
  // Cached until TopLevelChanged clears rootKnown_.
  if (rootKnown_) return root_;
  root_ = pugi::xml_node();
  // Later elements overwrite earlier ones, so the last top-level element wins; with none, root_
  // stays null.
  for (pugi::xml_node n = dom_.first_child(); n; n = n.next_sibling())
    if (n.type() == pugi::node_element) root_ = n;
  rootKnown_ = true;
  return root_;
}

TXMLNode& TXMLTree::Bind(pugi::xml_node node, TRegistrations registrations) {
  // A node bound before gets the same object back, so a node in bound_ has exactly one binding.
  if (TXMLNode* found = bound_.Find(node.internal_object())) return *found;
  TXMLNode* made = nullptr;
  // Only elements consult the registrations; text, comments and other nodes get a plain TXMLNode.
  if (node.type() == pugi::node_element && !registrations.empty()) {
    const char* name = node.name();
    // A tag matches either the whole name or its local part: registration "x" matches both "x" and
    // "p:x".
    const char* colon = std::strchr(name, ':');
    const char* local = colon ? colon + 1 : name;
    std::optional<std::string_view> ns;
    for (const TNodeRegistration& r : registrations) {
      // The first letter rules out most registrations without a call.
      if ((*name != *r.tag || std::strcmp(name, r.tag) != 0) &&
          (!colon || *local != *r.tag || std::strcmp(local, r.tag) != 0))
        continue;
      // An empty ns matches any namespace; otherwise the namespace is resolved only after a tag
      // matches, and at most once per call.
      if (*r.ns) {
        if (!ns) ns = ResolveNamespace(node);
        if (*ns != r.ns) continue;
      }
      // The first matching registration wins, so their order in the span matters.
      made = &r.make(*this, node);
      break;
    }
  }
  if (!made) made = &Make<TXMLNode>(node);
  // Plain nodes are recorded too, so later reads return the same object.
  bound_.Set(node.internal_object(), made);
  return *made;
}

void TXMLTree::Forget(pugi::xml_node subtree) {
  // Addresses of every node in the subtree, for the check over retired objects below.
  std::unordered_set<const void*> removed;
  // Iterative walk: documents may nest deeper than the stack would allow for recursion.
  pugi::xml_node n = subtree;
  while (n) {
    removed.insert(n.internal_object());
    // The object stays in the store until the tree dies; only its node is cleared, so Element()
    // throws from now on.
    if (TXMLNode* found = bound_.Erase(n.internal_object())) {
      found->node_ = pugi::xml_node();
      retired_.push_back(found);
    }
    if (n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n && n != subtree && !n.next_sibling()) n = n.parent();
    // The subtree root's own siblings are never visited.
    if (!n || n == subtree) break;
    n = n.next_sibling();
  }
  // Objects retired by RetireAll still hold their nodes; any of them inside the removed subtree
  // are detached as well.
  for (TXMLNode* object : retired_) {
    if (object->node_ && removed.count(object->node_.internal_object())) object->node_ = pugi::xml_node();
  }
}

void TXMLTree::RetireAll() {
  // The objects keep their nodes and stay usable, but the index is now empty, so the next Bind
  // makes fresh objects.
  const std::vector<TXMLNode*> all = bound_.TakeAll();
  retired_.insert(retired_.end(), all.begin(), all.end());
}

// ---------------------------------------------------------------------------------------------
// TXMLNode

pugi::xml_node TXMLNode::Element() const {
  // Every accessor goes through here, so a detached binding raises EXMLDocError.
  if (!node_) throw EXMLDocError("The node is no longer part of its document");
  return node_;
}

std::string TXMLNode::NodeName() const { return Element().name(); }
std::string TXMLNode::LocalName() const { return std::string(LocalPart(Element().name())); }
std::string TXMLNode::Prefix() const { return std::string(PrefixPart(Element().name())); }
std::string TXMLNode::NamespaceURI() const { return std::string(ResolveNamespace(Element())); }

std::string_view ElementText(pugi::xml_node element) {
  // A non-element, such as a text node, reads as its own value.
  if (element.type() != pugi::node_element) return element.value();
  pugi::xml_node first = element.first_child();
  if (!first) return {};
  // <a><b/></a> and <a>x<!--c--></a> both throw.
  if (first.next_sibling() || !IsTextNode(first)) throw EXMLDocError(kNotSingleText);
  return first.value();
}

pugi::xml_node TypedElement(pugi::xml_node node) {
  // A null node passes; any other non-element fails the cast.
  if (node && node.type() != pugi::node_element) throw EIntfCastError();
  return node;
}

void RaiseListIndexError(int index) { throw EListError("List index out of bounds (" + std::to_string(index) + ")"); }

std::string TXMLNode::TextOf(pugi::xml_node element) { return std::string(ElementText(element)); }

std::optional<std::string> TXMLNode::ValueOf(pugi::xml_node element) {
  std::string text = TextOf(element);
  // An empty text and an absent text both read as null.
  if (text.empty()) return std::nullopt;
  return text;
}

std::string TXMLNode::Text() const { return TextOf(Element()); }
std::optional<std::string> TXMLNode::NodeValue() const { return ValueOf(Element()); }

void TXMLNode::SetTextOf(pugi::xml_node element, std::string_view text) {
  // The parser copies the text itself; it reads no further than the text's first NUL, as a C
  // string would be read.
  if (element.type() != pugi::node_element) {
    // Non-element nodes have their value set in place.
    element.set_value(text.data(), text.size());
    return;
  }
  pugi::xml_node first = element.first_child();
  // A single text or CDATA child is overwritten in place and keeps its kind.
  if (first && !first.next_sibling() && IsTextNode(first)) {
    first.set_value(text.data(), text.size());
    return;
  }
  // Only a change of child elements moves the lists over this one (a text added where there was
  // nothing is no item of any list).
  if (first) tree_->Touch(element);
  while (pugi::xml_node child = element.first_child()) {
    // Each child's bindings are detached before its nodes are freed.
    tree_->Forget(child);
    RemoveSubtree(child);
  }
  // An empty text leaves the element childless, which reads back as empty.
  if (!text.empty()) element.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
}

void TXMLNode::SetText(std::string_view text) { SetTextOf(Element(), text); }

bool TXMLNode::IsTextElement() const {
  pugi::xml_node n = Element();
  pugi::xml_node first = n.first_child();
  // An element with no child gives false, although Text reads it as empty.
  return n.type() == pugi::node_element && first && !first.next_sibling() && IsTextNode(first);
}

bool TXMLNode::HasChildNodes() const { return static_cast<bool>(Element().first_child()); }

TXMLNodeList TXMLNode::ChildNodes() { return TXMLNodeList(Share(*this)); }
TXMLAttributeList TXMLNode::AttributeNodes() { return TXMLAttributeList(Share(*this)); }

std::string TXMLNode::XML() const {
  std::string out;
  XmlStringWriter writer(out);
  // format_raw adds no indentation or line breaks.
  Element().print(writer, "", pugi::format_raw, pugi::encoding_utf8);
  return out;
}

pugi::xml_node TXMLNode::ChildElement(const char* name) { return ChildElementOf(Element(), name); }

pugi::xml_node TXMLNode::ChildElementOf(pugi::xml_node element, const char* name) {
  const pugi::xml_node child = element.child(name);
  if (child) return child;
  // Creating a missing child is a change of children: reading <name> where it is absent appends an
  // empty <name/>, and lists over this element lose their cached place.
  tree_->Touch(element);
  return element.append_child(name);
}

pugi::xml_node TXMLNode::AddChild(const char* name) {
  pugi::xml_node n = Element();
  tree_->Touch(n);
  return n.append_child(name);
}

pugi::xml_attribute TXMLNode::Attribute(const char* name) {
  pugi::xml_node n = Element();
  pugi::xml_attribute a = n.attribute(name);
  // Reading an absent attribute appends it with an empty value; there is no Touch, since
  // attributes are no list items.
  if (!a) a = n.append_attribute(name);
  return a;
}

void TXMLNode::SetChildText(const char* name, std::string_view value) { SetTextOf(ChildElement(name), value); }

void TXMLNode::FindChildren(std::span<const char* const> names, std::span<pugi::xml_node> found) const {
  std::fill(found.begin(), found.end(), pugi::xml_node());
  // The names still looked for, a bit each (the nodes' own tests are calls into the parser).
  const size_t count = std::min<size_t>(names.size(), 64);
  // A bit for each name still sought: 3 names give 0b111, and 64 names give all ones, since
  // shifting by 64 is undefined.
  uint64_t left = count == 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
  // Stops early once every name has been found.
  for (pugi::xml_node c = Element().first_child(); left != 0 && c; c = c.next_sibling()) {
    const char* name = c.name();
    for (uint64_t rest = left; rest != 0; rest &= rest - 1) {
      // The lowest set bit gives the name index: rest 0b110 gives k = 1.
      const int k = std::countr_zero(rest);
      if (*name != *names[k] || std::strcmp(name, names[k]) != 0) continue;
      found[k] = c;
      left &= ~(uint64_t(1) << k);
      // A child fills one name only, so a name listed twice gets the first and the next child of
      // that name.
      break;
    }
  }
}

void TXMLNode::AddChildText(const char* name, std::string_view value) {
  pugi::xml_node child = AddChild(name);
  // An empty value leaves the new child with no text node.
  if (!value.empty()) child.append_child(pugi::node_pcdata).set_value(value.data(), value.size());
}

int32_t TXMLNode::ChildInt(const char* name) { return VariantToInt(ValueOf(ChildElement(name))); }

void TXMLNode::SetChildInt(const char* name, int64_t value) { SetTextOf(ChildElement(name), std::to_string(value)); }

void TXMLNode::SetAttrText(const char* name, std::string_view value) {
  Attribute(name).set_value(value.data(), value.size());
}

namespace {
std::optional<std::string> AttributeValue(pugi::xml_attribute a) {
  // An empty value reads as null, just as an absent attribute does.
  if (!*a.value()) return std::nullopt;
  return std::string(a.value());
}
}  // namespace

std::optional<std::string> TXMLNode::AttrValue(const char* name) { return AttributeValue(Attribute(name)); }
int32_t TXMLNode::AttrInt(const char* name) { return VariantToInt(AttrValue(name)); }
uint32_t TXMLNode::AttrUInt(const char* name) { return VariantToUInt(AttrValue(name)); }
void TXMLNode::SetAttrInt(const char* name, int64_t value) { Attribute(name).set_value(std::to_string(value).c_str()); }

// ---------------------------------------------------------------------------------------------
// Node and attribute lists

int TXMLNodeList::Count() const {
  int count = 0;
  // Counts every child node, text and comments included, not only elements.
  for (pugi::xml_node c = owner_->Element().first_child(); c; c = c.next_sibling()) ++count;
  return count;
}

IXMLNode TXMLNodeList::Nodes(int index) const {
  // Each call walks from the first child; a negative index or one past the end raises EListError.
  if (index >= 0) {
    int i = 0;
    for (pugi::xml_node c = owner_->Element().first_child(); c; c = c.next_sibling(), ++i)
      if (i == index) return owner_->Typed<TXMLNode>(owner_->BindChild(c));
  }
  RaiseListIndexError(index);
}

IXMLNode TXMLNodeList::FindNode(std::string_view name) const {
  for (pugi::xml_node c = owner_->Element().first_child(); c; c = c.next_sibling())
    if (c.type() == pugi::node_element && name == c.name()) return owner_->Typed<TXMLNode>(owner_->BindChild(c));
  return nullptr;
}

IXMLNode TXMLNodeList::Nodes(const char* name) const {
  // Unlike FindNode, this appends an empty child when there is none.
  return owner_->Typed<TXMLNode>(owner_->BindChild(owner_->ChildElement(name)));
}

int TXMLAttributeList::Count() const {
  int count = 0;
  // On a detached owner this reads the null node, which has no attributes, so the count is 0.
  for (pugi::xml_attribute a = owner_->DomNode().first_attribute(); a; a = a.next_attribute()) ++count;
  return count;
}

pugi::xml_attribute TXMLAttributeList::At(int index) const {
  if (!owner_->Attached()) throw EXMLDocError("The node is no longer part of its document");
  if (index >= 0) {
    int i = 0;
    for (pugi::xml_attribute a = owner_->DomNode().first_attribute(); a; a = a.next_attribute(), ++i)
      if (i == index) return a;
  }
  RaiseListIndexError(index);
}

std::string TXMLAttributeList::Names(int index) const { return At(index).name(); }
std::string TXMLAttributeList::Values(int index) const { return At(index).value(); }

std::optional<std::string> TXMLAttributeList::FindValue(std::string_view name) const {
  // Returns the first attribute of that name, and creates nothing when it is absent, unlike
  // TXMLNode::Attribute.
  for (pugi::xml_attribute a = owner_->DomNode().first_attribute(); a; a = a.next_attribute())
    if (name == a.name()) return std::string(a.value());
  return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Lists

bool TXMLListBase::CacheValid() const {
  // The initial all-ones generation is one the counter does not reach, so the first read always
  // walks the list.
  return owner_->Attached() && cachedGeneration_ == owner_->tree_->Generation(owner_->DomNode());
}

int TXMLListBase::Count() const {
  // The count is reused while the owner's generation is unchanged.
  if (CacheValid() && cachedCount_ >= 0) return cachedCount_;
  const pugi::xml_node first = owner_->Element().child(tag_);
  int count = 0;
  for (pugi::xml_node c = first; c; c = c.next_sibling(tag_)) ++count;
  if (!CacheValid()) {
    cachedGeneration_ = owner_->tree_->Generation(owner_->DomNode());
    cachedIndex_ = -1;
  }
  // The items are usually read from the first on next: that walk starts where this one did.
  if (cachedIndex_ < 0 && first) {
    cachedIndex_ = 0;
    cachedItem_ = first;
  }
  cachedCount_ = count;
  return count;
}

pugi::xml_node TXMLListBase::ItemNodeOrNone(int index) const {
  if (index < 0) RaiseListIndexError(index);
  int i = 0;
  pugi::xml_node c;
  // Resumes from the cached item when it lies at or before index: cached at 5, asking for 6 steps
  // one sibling, while asking for 3 restarts from the first.
  if (CacheValid() && cachedIndex_ >= 0 && cachedIndex_ <= index) {
    i = cachedIndex_;
    c = cachedItem_;
  } else {
    c = owner_->Element().child(tag_);
    if (!CacheValid()) {
      cachedGeneration_ = owner_->tree_->Generation(owner_->DomNode());
      // A stale generation makes the cached count stale too.
      cachedCount_ = -1;
      cachedIndex_ = -1;  // the item kept from before the change may be gone
    }
  }
  for (; c; c = c.next_sibling(tag_), ++i) {
    if (i == index) {
      cachedIndex_ = index;
      cachedItem_ = c;
      return c;
    }
  }
  // Past the end the cache is left as it was.
  return {};
}

pugi::xml_node TXMLListBase::ItemNode(int index) const {
  pugi::xml_node item = ItemNodeOrNone(index);
  if (!item) RaiseListIndexError(index);
  return item;
}

pugi::xml_node TXMLListBase::AddItemNode() {
  pugi::xml_node parent = owner_->Element();
  owner_->tree_->Touch(parent);
  return parent.append_child(tag_);
}

pugi::xml_node TXMLListBase::InsertItemNode(int index) {
  // An index equal to the count appends; a larger one raises through ItemNode.
  if (index == Count()) return AddItemNode();
  pugi::xml_node before = ItemNode(index);
  owner_->tree_->Touch(owner_->Element());
  return owner_->Element().insert_child_before(tag_, before);
}

void TXMLListBase::Delete(int index) {
  pugi::xml_node item = ItemNode(index);
  // Touch, Forget and free come in that order, so list caches and bindings are dropped before the
  // nodes go.
  owner_->tree_->Touch(owner_->Element());
  owner_->tree_->Forget(item);
  RemoveSubtree(item);
}

int TXMLListBase::Remove(const IXMLNode& item) {
  // A null or detached handle is no item of the list.
  if (!item || !item->Attached()) return -1;
  int i = 0;
  for (pugi::xml_node c = owner_->Element().child(tag_); c; c = c.next_sibling(tag_), ++i) {
    // Matched by node identity: an item under another parent or of another tag gives -1.
    if (c == item->DomNode()) {
      Delete(i);
      return i;
    }
  }
  return -1;
}

void TXMLListBase::Clear() {
  pugi::xml_node parent = owner_->Element();
  owner_->tree_->Touch(parent);
  // Always takes the first remaining item; the owner is touched even when the list is already
  // empty.
  while (pugi::xml_node item = parent.child(tag_)) {
    owner_->tree_->Forget(item);
    RemoveSubtree(item);
  }
}

IXMLNode TXMLValueListBase::AddText(std::string_view text) {
  pugi::xml_node item = AddItemNode();
  // The text is set before the item is bound and handed out.
  SetItemText(item, text);
  return BoundNode(item);
}

IXMLNode TXMLValueListBase::InsertText(int index, std::string_view text) {
  pugi::xml_node item = InsertItemNode(index);
  SetItemText(item, text);
  return BoundNode(item);
}

}  // namespace base
