/*
 * Tree nodes own their children through unique_ptr, and the view owns the top-level nodes. Each
 * node holds its window item in FItem only while a handle exists. CreateHandleDone inserts the
 * whole tree depth-first and restores the selection. DestroyWnd clears every FItem, so the nodes
 * outlive a re-created window. FSelecting is set around each selection change the code makes
 * itself, so WndProc ignores the TVN_SELCHANGED those changes cause, and SetSelected raises
 * OnChange once on its own.
 */
#include "win/tree_view.h"

#include <commctrl.h>

#include <cstring>

#include "win/wide.h"

void TTreeNode::Expand() {
  // The request is not stored, so after a re-created window the node appears collapsed again.
  if (FItem && FOwner->HandleAllocated())
    SendMessageW(FOwner->Handle(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(FItem));
}

void TTreeNode::SetText(const std::string& Value) {
  if (FText == Value) return;
  FText = Value;
  // The text is stored first, so a later InsertItem uses it even when there is no window now.
  if (!FItem || !FOwner->HandleAllocated()) return;
  std::wstring text = win::Wide(FText);
  TVITEMW item{};
  item.mask = TVIF_TEXT;
  item.hItem = static_cast<HTREEITEM>(FItem);
  item.pszText = text.data();
  SendMessageW(FOwner->Handle(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

TRect TTreeNode::TextRect() const {
  if (!FItem || !FOwner->HandleAllocated()) return {};
  RECT r{};
  // TVM_GETITEMRECT takes the item in the rectangle it fills.
  HTREEITEM item = static_cast<HTREEITEM>(FItem);
  static_assert(sizeof(item) <= sizeof(r));
  std::memcpy(&r, &item, sizeof(item));
  // wParam TRUE asks for the bounds of the text alone; a zero answer, as for an item hidden inside
  // a collapsed parent, gives an empty rectangle.
  if (!SendMessageW(FOwner->Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r))) return {};
  return {r.left, r.top, r.right, r.bottom};
}

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner) {
  // Replaces the whole style set, so double clicks are the only flag.
  ControlStyle() = TControlStyle{TControlStyleFlag::csDoubleClicks};
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetParentColor(false);
  SetColor(clWindow);
}

TTreeView::~TTreeView() {
  DestroyHandle();
  OnChange = nullptr;
}

void TTreeView::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  CreateSubClass(Params, WC_TREEVIEWW);
  Params.Style |= TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
  Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TTreeView::InsertItem(TTreeNode* Node) {
  if (!HandleAllocated()) return;
  std::wstring text = win::Wide(Node->FText);
  TVINSERTSTRUCTW insert{};
  // A parent's item must exist before its children: Add inserts a child only when the parent has
  // an item, and the recursion below inserts each node before its children.
  insert.hParent = Node->FParent ? static_cast<HTREEITEM>(Node->FParent->FItem) : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT | TVIF_PARAM;
  insert.item.pszText = text.data();
  // WndProc reads the node back from this lParam on TVN_SELCHANGED.
  insert.item.lParam = reinterpret_cast<LPARAM>(Node);
  Node->FItem =
      reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  for (auto& child : Node->FChildren) InsertItem(child.get());
}

void TTreeView::CreateHandleDone() {
  TWinControl::CreateHandleDone();
  // The node in FSelected is kept through the insertion; only the final TVM_SELECTITEM shows it,
  // and no OnChange is raised.
  FSelecting = true;
  for (auto& node : FRoots) InsertItem(node.get());
  if (FSelected && FSelected->FItem)
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(FSelected->FItem));
  FSelecting = false;
}

void TTreeView::ForgetItems(std::vector<std::unique_ptr<TTreeNode>>& Nodes) {
  for (auto& node : Nodes) {
    node->FItem = nullptr;
    ForgetItems(node->FChildren);
  }
}

void TTreeView::DestroyWnd() {
  // Any selection notification sent while the window and its items go away is ignored, so
  // FSelected stays for the next CreateHandleDone.
  FSelecting = true;
  TWinControl::DestroyWnd();
  FSelecting = false;
  // Clears every node's item, so no stale handle is used later.
  ForgetItems(FRoots);
}

TTreeNode* TTreeView::Add(TTreeNode* Parent, const std::string& Text) {
  auto& list = Parent ? Parent->FChildren : FRoots;
  list.push_back(std::make_unique<TTreeNode>(this, Parent, Text));
  TTreeNode* node = list.back().get();
  // A child of a node without an item is added later, when CreateHandleDone inserts the parent's
  // subtree.
  if (!Parent || Parent->FItem) InsertItem(node);
  return node;
}

void TTreeView::Clear() {
  // The selection is cleared before the nodes go; TVI_ROOT deletes every item in the window.
  FSelected = nullptr;
  if (HandleAllocated()) {
    FSelecting = true;
    SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    FSelecting = false;
  }
  // Frees every node, so every pointer returned by Add, Find, TopItem or Item is invalid
  // afterwards.
  FRoots.clear();
}

namespace {

// Pre-order search: each child is checked, then its subtree, before the next sibling. With roots A
// (child B) and C, and both B and C matching, B is returned.
TTreeNode* FindIn(const TTreeNode* Node, const std::string& Text) {
  for (int i = 0; i < Node->Count(); ++i) {
    if (Node->Item(i)->Text() == Text) return Node->Item(i);
    if (TTreeNode* found = FindIn(Node->Item(i), Text)) return found;
  }
  return nullptr;
}

}  // namespace

TTreeNode* TTreeView::Find(const std::string& Text) const {
  for (const auto& node : FRoots) {
    if (node->Text() == Text) return node.get();
    if (TTreeNode* found = FindIn(node.get(), Text)) return found;
  }
  return nullptr;
}

void TTreeView::SetSelected(TTreeNode* Node) {
  // Repeating the current node, including null, raises nothing.
  if (FSelected == Node) return;
  FSelected = Node;
  if (HandleAllocated()) {
    FSelecting = true;
    // A null item removes the caret selection.
    SendMessageW(Handle(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(Node ? Node->FItem : nullptr));
    FSelecting = false;
  }
  // OnChange is raised here because the notification from TVM_SELECTITEM was ignored.
  Change(Node);
}

void TTreeView::Change(TTreeNode* Node) { base::Fire(OnChange, this, Node); }

void TTreeView::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CN_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(Message.LParam);
      Message.Result = 0;
      if (header->code == TVN_SELCHANGEDW && !FSelecting) {
        auto* info = reinterpret_cast<NMTREEVIEWW*>(Message.LParam);
        auto* node = reinterpret_cast<TTreeNode*>(info->itemNew.lParam);
        // OnChange fires only for a real change of node.
        if (node != FSelected) {
          FSelected = node;
          Change(node);
        }
      }
      return;
    }
    case WM_ERASEBKGND: DefaultHandler(Message); return;
    default: TWinControl::WndProc(Message); return;
  }
}
