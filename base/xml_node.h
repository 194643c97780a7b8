#pragma once
// Typed XML data binding over pugixml: the node layer.
//
// Every element of a bound document is represented by one binding object (a TXMLNode subclass
// chosen by the tag registrations of its parent) for as long as the document's tree lives. The
// tree owns the binding objects; clients hold Ref<T> handles, which share ownership of the whole
// tree, so no handle can outlive the nodes it reads. Reading an absent child element or attribute
// creates it empty, as the framework's binding does, so getters never fail on missing nodes.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <pugixml.hpp>

#include "base/component.h"
#include "base/xml_memory.h"

namespace base {

// A document that cannot be parsed, or an element read as text that holds other content.
class EXMLDocError : public Exception {
public:
  using Exception::Exception;
};
// A node value that is null (empty) or not a number where a number is read.
class EVariantError : public EConvertError {
public:
  using EConvertError::EConvertError;
};
// A list index outside the list.
class EListError : public Exception {
public:
  using Exception::Exception;
};
// An element whose binding class is not the one asked for (the root of another document).
class EIntfCastError : public Exception {
public:
  EIntfCastError() : Exception("Interface not supported") {}
  // A document of another kind: the message names what was asked for and what came, as a log
  // reads it ("not a <alert> document but <feed>").
  EIntfCastError(std::string_view Expected, std::string_view Found)
      : Exception("not a <" + std::string(Expected) + "> document " +
                  (Found == Expected ? std::string("of its namespace") : "but <" + std::string(Found) + ">")) {}
};

class TXMLNode;
template <class T>
T* AsBinding(TXMLNode& bound);
class TXMLTree;
template <class T>
using Ref = std::shared_ptr<T>;
using IXMLNode = Ref<TXMLNode>;

// Which binding class an element of a given tag (and, for roots, namespace) gets. The factory
// makes the object in the tree's own store (TXMLTree::Make).
using TNodeFactory = TXMLNode& (*)(TXMLTree&, pugi::xml_node);
struct TNodeRegistration {
  const char* tag;
  const char* ns;  // "" matches any namespace
  TNodeFactory make;
};
template <class T>
TXMLNode& MakeBinding(TXMLTree& tree, pugi::xml_node node);
template <class T>
constexpr TNodeRegistration Register(const char* tag, const char* ns = "") {
  return {tag, ns, &MakeBinding<T>};
}
using TRegistrations = std::span<const TNodeRegistration>;

// Where a tree keeps its binding objects: they live exactly as long as the tree, so they are
// carved out of a few growing blocks (the first inside the store itself) and destroyed together,
// instead of costing a heap block each; under Wine every small block of the process heap is slow.
class TBindingStore {
public:
  TBindingStore() = default;
  TBindingStore(const TBindingStore&) = delete;
  TBindingStore& operator=(const TBindingStore&) = delete;
  // Destroys the objects, the last made first, and frees the blocks.
  ~TBindingStore();

  template <class T>
  T& Make(TXMLTree& tree, pugi::xml_node node);

private:
  struct Entry {
    Entry* previous;
    TXMLNode* object;
  };
  struct Block {
    Block* next;
  };
  static constexpr size_t kAlign = 16;
  static constexpr size_t kEntrySize = (sizeof(Entry) + kAlign - 1) / kAlign * kAlign;
  // Size bytes aligned to kAlign, from the current block or a new one.
  void* Allocate(size_t size);

  Entry* last_ = nullptr;
  Block* blocks_ = nullptr;
  size_t nextBlockSize_ = 4096;
  char* cursor_ = first_;
  char* end_ = first_ + sizeof(first_);
  alignas(kAlign) char first_[2048];
};

// A value for each of some nodes, by the node's address (V{} for a node without one): open
// addressing with linear probing in one table that doubles when half full. The first table lies
// inside the index and is only cleared when the first value is set: a tree binds a handful of
// nodes for most documents, and a heap block of its own for them cost more than the binding.
template <class V>
class TNodeIndex {
public:
  TNodeIndex() {}
  TNodeIndex(const TNodeIndex&) = delete;
  TNodeIndex& operator=(const TNodeIndex&) = delete;

  V Find(const void* key) const {
    if (count_ == 0) return V{};
    for (size_t i = Home(key);; i = (i + 1) & (size_ - 1)) {
      if (slots_[i].key == key) return slots_[i].value;
      if (!slots_[i].key) return V{};
    }
  }
  // Sets the value of key, which is added when it has none.
  void Set(const void* key, V value) {
    if (2 * (count_ + 1) > size_) Grow();
    size_t i = Home(key);
    while (slots_[i].key && slots_[i].key != key) i = (i + 1) & (size_ - 1);
    if (!slots_[i].key) ++count_;
    slots_[i] = {key, value};
  }
  // The value key had (V{} when none); key has none afterwards.
  V Erase(const void* key) {
    if (count_ == 0) return V{};
    const size_t mask = size_ - 1;
    size_t i = Home(key);
    while (slots_[i].key != key) {
      if (!slots_[i].key) return V{};
      i = (i + 1) & mask;
    }
    const V removed = slots_[i].value;
    // Moves back every later entry of the run that the gap would cut off from its home slot, so
    // that lookups never need markers of removed entries.
    for (size_t j = (i + 1) & mask; slots_[j].key; j = (j + 1) & mask) {
      const size_t home = Home(slots_[j].key);
      if (((j - home) & mask) >= ((j - i) & mask)) {
        slots_[i] = slots_[j];
        i = j;
      }
    }
    slots_[i] = {nullptr, V{}};
    --count_;
    return removed;
  }
  // Every value, in no particular order; the index is empty afterwards.
  std::vector<V> TakeAll() {
    std::vector<V> all;
    if (count_ == 0) return all;
    all.reserve(count_);
    for (size_t i = 0; i < size_; ++i) {
      if (slots_[i].key) all.push_back(slots_[i].value);
      slots_[i] = {nullptr, V{}};
    }
    count_ = 0;
    return all;
  }

private:
  // Left uninitialised in the first table until it is used.
  struct Slot {
    const void* key;
    V value;
  };
  static_assert(std::is_trivially_copyable_v<Slot>);
  static constexpr int kFirstBits = 6;
  // Fibonacci hashing of the address: nodes lie close together in the parser's pages, and the
  // multiplication spreads their high bits over the table.
  size_t Home(const void* key) const {
    return static_cast<size_t>((reinterpret_cast<uintptr_t>(key) * 0x9E3779B97F4A7C15ull) >> (64 - bits_));
  }
  void Grow() {
    Slot* const old = slots_;
    const size_t oldSize = size_;
    std::unique_ptr<Slot[]> oldGrown = std::move(grown_);
    if (!old) {
      bits_ = kFirstBits;
      slots_ = first_;
    } else {
      bits_ += 1;
      grown_ = std::make_unique_for_overwrite<Slot[]>(size_t(1) << bits_);
      slots_ = grown_.get();
    }
    size_ = size_t(1) << bits_;
    for (size_t i = 0; i < size_; ++i) slots_[i] = {nullptr, V{}};
    for (size_t o = 0; o < oldSize; ++o) {
      if (!old[o].key) continue;
      size_t i = Home(old[o].key);
      while (slots_[i].key) i = (i + 1) & (size_ - 1);
      slots_[i] = old[o];
    }
  }

  Slot* slots_ = nullptr;  // first_ or grown_, once a value was set
  size_t size_ = 0;
  size_t count_ = 0;
  int bits_ = 0;
  std::unique_ptr<Slot[]> grown_;
  Slot first_[size_t(1) << kFirstBits];
};

// One parsed tree with the binding objects of its elements.
class TXMLTree : public std::enable_shared_from_this<TXMLTree> {
public:
  // Defined out of line: a tree made by make_shared would otherwise be zero-filled whole, the
  // binding store's first block and the indexes' first tables with it, for every document.
  TXMLTree();
  TXMLTree(const TXMLTree&) = delete;
  TXMLTree& operator=(const TXMLTree&) = delete;
  ~TXMLTree();

  pugi::xml_document& Dom() { return dom_; }
  const pugi::xml_document& Dom() const { return dom_; }
  // Holds the text a parse in place works in: the tree's names and values point into it.
  std::string& KeepSource(std::string text) { return source_.Keep(std::move(text)); }

  // The binding object of node: the one made before, or a new one of the first matching
  // registration (a plain TXMLNode when none matches).
  TXMLNode& Bind(pugi::xml_node node, TRegistrations registrations);
  // A new binding object of class T for node, owned by the tree (what a registration's factory
  // calls); Bind records it.
  template <class T>
  T& Make(pugi::xml_node node) {
    return store_.Make<T>(*this, node);
  }
  // A handle on a binding object of this tree that keeps the tree alive.
  template <class T>
  Ref<T> Share(T& object) {
    return Ref<T>(shared_from_this(), &object);
  }
  // Detaches the binding objects of node and everything below it; called before the nodes leave
  // the tree, so that handles still held on them fail cleanly instead of reading freed memory.
  void Forget(pugi::xml_node subtree);
  // Binds every element afresh from now on (a new root binding); handles already given out stay
  // valid.
  void RetireAll();
  // Counts changes to the children of each element, so that lists can keep their place between
  // reads: a change below one element leaves the lists over other elements' children as they are
  // (reading an absent child creates it, and a walk over a long list that did so would otherwise
  // start again from its first item at every step).
  uint64_t Generation(pugi::xml_node parent) const { return changed_.Find(parent.internal_object()); }
  void Touch(pugi::xml_node parent) { changed_.Set(parent.internal_object(), ++generation_); }
  // The document element: the last element at the top level (null when there is none), looked for
  // once, as every binding of the root asks for it. Only the document changes the top level, and
  // it calls TopLevelChanged when it does.
  pugi::xml_node DocumentElement();
  void TopLevelChanged() { rootKnown_ = false; }

private:
  uint64_t generation_ = 0;
  pugi::xml_node root_;
  bool rootKnown_ = false;
  TDocumentText source_;  // before dom_, so that it outlives the nodes pointing into it
  pugi::xml_document dom_;
  TBindingStore store_;  // owns every binding object, those in bound_ and the retired ones
  TNodeIndex<TXMLNode*> bound_;
  TNodeIndex<uint64_t> changed_;  // the generation of each element's last change of children
  std::vector<TXMLNode*> retired_;
};

class TXMLNodeList;
class TXMLAttributeList;

// The text of an element as TXMLNode::Text reads it, as a view into the tree: empty without
// children (an absent, null node reads empty as the created one would), the text of a single text
// or CDATA child, and EXMLDocError for any other content. The view lives as long as the node's
// value is not changed and the tree is alive. Readers that walk the parsed nodes themselves use it
// to read what the bound getters read without binding objects or copies.
std::string_view ElementText(pugi::xml_node element);

class TXMLNode {
public:
  TXMLNode(TXMLTree& tree, pugi::xml_node node) : tree_(&tree), node_(node) {}
  TXMLNode(const TXMLNode&) = delete;
  TXMLNode& operator=(const TXMLNode&) = delete;
  virtual ~TXMLNode() = default;

  std::string NodeName() const;
  std::string LocalName() const;
  std::string Prefix() const;
  // Resolved from the xmlns declarations of the element and its ancestors.
  std::string NamespaceURI() const;
  // The element's text: empty without children, the text of a single text or CDATA child, and
  // EXMLDocError "Element does not contain a single text node" for any other content.
  std::string Text() const;
  void SetText(std::string_view text);
  // The text as a value: nullopt (null) when it is empty.
  std::optional<std::string> NodeValue() const;
  bool IsTextElement() const;
  bool HasChildNodes() const;
  TXMLNodeList ChildNodes();
  TXMLAttributeList AttributeNodes();
  // The element and its content as XML text.
  std::string XML() const;
  // False once the node was removed from its document.
  bool Attached() const { return !node_.empty(); }
  // The text of the first child element of that name as the text getters read it (the child is
  // created empty when there is none), as a view into the tree: it lives until that text is set.
  std::string_view ChildTextView(const char* name) { return ElementText(ChildElement(name)); }
  // For readers of many children of one element: the first child of each of names, as the
  // look-up by name finds it (null where there is none), from one walk over the children instead
  // of one walk for each name. found holds one node for each name; at most 64 names are looked
  // for.
  void FindChildren(std::span<const char* const> names, std::span<pugi::xml_node> found) const;
  // ChildTextView of a child FindChildren looked for: the text of found, or of the child of that
  // name made empty when there was none, as ChildTextView makes it (no child of that name may
  // have been made since the walk: a null found is not looked for again).
  std::string_view FoundChildTextView(pugi::xml_node found, const char* name) {
    return ElementText(found ? found : AddChild(name));
  }
  // SetChildText of a child FindChildren looked for (made when found is null, on the same
  // terms); the child.
  pugi::xml_node SetFoundChildText(pugi::xml_node found, const char* name, std::string_view value) {
    const pugi::xml_node child = found ? found : AddChild(name);
    SetTextOf(child, value);
    return child;
  }
  // SetChildText for an element that has no child of that name yet (a block just added, being
  // filled): the child is added with its text without being looked for among the others.
  void AddChildText(const char* name, std::string_view value);
  pugi::xml_node DomNode() const { return node_; }
  // The node; EXMLDocError once it was removed from its document.
  pugi::xml_node Element() const;

protected:
  // The child tags with binding classes of their own; none for a plain node.
  virtual TRegistrations Registrations() const { return {}; }

  // The first child element (attribute) of that name, created empty when there is none.
  pugi::xml_node ChildElement(const char* name);
  // A new empty last child element of that name, as ChildElement creates it.
  pugi::xml_node AddChild(const char* name);
  // ChildElement and ChildTextView of an element below this one (an item of one of its lists) as
  // that element's own binding reads them, without binding it.
  pugi::xml_node ChildElementOf(pugi::xml_node element, const char* name);
  std::string_view ChildTextViewOf(pugi::xml_node element, const char* name) {
    return ElementText(ChildElementOf(element, name));
  }
  pugi::xml_attribute Attribute(const char* name);

  std::string ChildText(const char* name) { return TextOf(ChildElement(name)); }
  void SetChildText(const char* name, std::string_view value);
  int32_t ChildInt(const char* name);
  void SetChildInt(const char* name, int64_t value);
  std::string AttrText(const char* name) { return Attribute(name).value(); }
  // The attribute's value, null (nullopt) when it is empty or absent (then created).
  std::optional<std::string> AttrValue(const char* name);
  void SetAttrText(const char* name, std::string_view value);
  int32_t AttrInt(const char* name);
  uint32_t AttrUInt(const char* name);
  void SetAttrInt(const char* name, int64_t value);

  // The child element of that name bound to its registered class, as T.
  template <class T>
  Ref<T> ChildAs(const char* name) {
    return Typed<T>(BindChild(ChildElement(name)));
  }
  template <class T>
  Ref<T> Share(T& object) const {
    return tree_->Share(object);
  }
  TXMLNode& BindChild(pugi::xml_node child) { return tree_->Bind(child, Registrations()); }
  template <class T>
  Ref<T> Typed(TXMLNode& bound) const {
    T* typed = AsBinding<T>(bound);
    if (!typed) throw EIntfCastError();
    return tree_->Share(*typed);
  }

  static std::string TextOf(pugi::xml_node element);
  static std::optional<std::string> ValueOf(pugi::xml_node element);
  void SetTextOf(pugi::xml_node element, std::string_view text);

private:
  friend class TXMLTree;
  friend class TXMLListBase;
  friend class TXMLNodeList;
  TXMLTree* tree_;
  pugi::xml_node node_;
};

template <class T>
TXMLNode& MakeBinding(TXMLTree& tree, pugi::xml_node node) {
  return tree.Make<T>(node);
}

// Bound as T, or null: what dynamic_cast gives, with the common case (bound is a T itself, not
// of a class derived from it) told by its type alone; the general cast costs a walk of the class
// tree at every item read.
template <class T>
T* AsBinding(TXMLNode& bound) {
  if (typeid(bound) == typeid(T)) return static_cast<T*>(&bound);
  return dynamic_cast<T*>(&bound);
}

template <class T>
T& TBindingStore::Make(TXMLTree& tree, pugi::xml_node node) {
  static_assert(alignof(T) <= kAlign);
  static_assert(std::is_base_of_v<TXMLNode, T>);
  char* at = static_cast<char*>(Allocate(kEntrySize + (sizeof(T) + kAlign - 1) / kAlign * kAlign));
  T* object = std::construct_at(reinterpret_cast<T*>(at + kEntrySize), tree, node);
  last_ = std::construct_at(reinterpret_cast<Entry*>(at), Entry{last_, object});
  return *object;
}

// Node itself where the bindings would hand it out as a typed child or list item; a node of
// another kind found by the same name (a processing instruction) raises the EIntfCastError its
// typed binding raises. An absent (null) node passes: the binding creates it empty.
pugi::xml_node TypedElement(pugi::xml_node node);
// The error of a list read at an index outside the list.
[[noreturn]] void RaiseListIndexError(int index);

// Conversions of node values (a null value is nullopt) with "." whatever the user's locale.
// Decimal texts are rounded half to even; null, non-numbers and values out of range raise
// EVariantError. The unsigned form reads through 64 bits and keeps the low 32.
int32_t VariantToInt(const std::optional<std::string>& value);
uint32_t VariantToUInt(const std::optional<std::string>& value);
// The text rule applied to a text value: a null value raises EVariantError.
std::string VariantToText(const std::optional<std::string>& value);
// "true" or "false" in any letter case, or a number (non-zero is true); anything else, null
// included, raises EVariantError.
bool VariantToBool(const std::optional<std::string>& value);

// The child nodes of a node (elements, text, CDATA, comments), bound like typed children.
class TXMLNodeList {
public:
  explicit TXMLNodeList(IXMLNode owner) : owner_(std::move(owner)) {}
  int Count() const;
  IXMLNode Nodes(int index) const;  // EListError outside the list
  // The first child element of that name, or nothing.
  IXMLNode FindNode(std::string_view name) const;
  // The first child element of that name, created when absent.
  IXMLNode Nodes(const char* name) const;

private:
  IXMLNode owner_;
};

// The attributes of an element, read as name and value.
class TXMLAttributeList {
public:
  explicit TXMLAttributeList(IXMLNode owner) : owner_(std::move(owner)) {}
  int Count() const;
  std::string Names(int index) const;   // EListError outside the list
  std::string Values(int index) const;  // EListError outside the list
  std::optional<std::string> FindValue(std::string_view name) const;

private:
  pugi::xml_attribute At(int index) const;
  IXMLNode owner_;
};

// The children of one element that carry the item tag, in document order (a repeated child, or
// the items of a node collection).
class TXMLListBase {
public:
  TXMLListBase(TXMLNode& owner, const char* itemTag) : owner_(&owner), tag_(itemTag) {}
  TXMLListBase(const TXMLListBase&) = delete;
  TXMLListBase& operator=(const TXMLListBase&) = delete;
  virtual ~TXMLListBase() = default;

  int Count() const;
  void Delete(int index);
  // Removes the item and returns the index it had (-1 when it is no item of this list).
  int Remove(const IXMLNode& item);
  void Clear();
  const char* ItemTag() const { return tag_; }

protected:
  // The item element at index; EListError "List index out of bounds (n)" outside the list.
  pugi::xml_node ItemNode(int index) const;
  // The same, but nothing at or past the end (a negative index still raises).
  pugi::xml_node ItemNodeOrNone(int index) const;
  pugi::xml_node AddItemNode();
  pugi::xml_node InsertItemNode(int index);
  template <class T>
  Ref<T> Bound(pugi::xml_node item) const {
    return owner_->Typed<T>(owner_->BindChild(item));
  }
  IXMLNode BoundNode(pugi::xml_node item) const { return Bound<TXMLNode>(item); }
  void SetItemText(pugi::xml_node item, std::string_view text) { owner_->SetTextOf(item, text); }
  static std::string ItemText(pugi::xml_node item) { return TXMLNode::TextOf(item); }
  static std::optional<std::string> ItemValue(pugi::xml_node item) { return TXMLNode::ValueOf(item); }

private:
  // Walking the items in order would otherwise cost quadratic time on long lists (the national
  // alert index has hundreds of entries): the last item found and the count are kept until the
  // tree's structure changes.
  mutable uint64_t cachedGeneration_ = ~uint64_t(0);
  mutable int cachedCount_ = -1;
  mutable int cachedIndex_ = -1;
  mutable pugi::xml_node cachedItem_;
  bool CacheValid() const;

  TXMLNode* owner_;
  const char* tag_;
};

// A list of bound items.
template <class Item>
class TXMLNodeListOf : public TXMLListBase {
public:
  using TXMLListBase::TXMLListBase;
  Ref<Item> Items(int index) const { return this->template Bound<Item>(ItemNode(index)); }
  Ref<Item> Add() { return this->template Bound<Item>(AddItemNode()); }
  Ref<Item> Insert(int index) { return this->template Bound<Item>(InsertItemNode(index)); }
};

// The same list, but Items returns nothing (instead of failing) at or past the end.
template <class Item>
class TXMLGuardedListOf : public TXMLNodeListOf<Item> {
public:
  using TXMLNodeListOf<Item>::TXMLNodeListOf;
  Ref<Item> Items(int index) const {
    pugi::xml_node item = this->ItemNodeOrNone(index);
    return item ? this->template Bound<Item>(item) : nullptr;
  }
  // The node Items binds (null past the end), for a reader that needs no binding object: an item
  // of another kind raises the EIntfCastError Items raises.
  pugi::xml_node ItemNodeAt(int index) const { return TypedElement(this->ItemNodeOrNone(index)); }
};

// A list whose items are text-only elements, dealt with as values.
class TXMLValueListBase : public TXMLListBase {
public:
  using TXMLListBase::TXMLListBase;

protected:
  // The new item element with its text set, as a node.
  IXMLNode AddText(std::string_view text);
  IXMLNode InsertText(int index, std::string_view text);
};

// An element that is itself a list of like children (and may carry attributes).
template <class Item>
class TXMLNodeCollection : public TXMLNode {
public:
  TXMLNodeCollection(TXMLTree& tree, pugi::xml_node node, const char* itemTag)
      : TXMLNode(tree, node), items_(*this, itemTag) {}
  // Virtual: a collection may count or hand out its items by rules of its own.
  virtual int Count() { return items_.Count(); }
  virtual Ref<Item> Items(int index) { return items_.Items(index); }
  Ref<Item> Add() { return items_.Add(); }
  Ref<Item> Insert(int index) { return items_.Insert(index); }
  void Clear() { items_.Clear(); }
  void Delete(int index) { items_.Delete(index); }
  int Remove(const IXMLNode& item) { return items_.Remove(item); }

protected:
  TXMLNodeListOf<Item> items_;
};

}  // namespace base
