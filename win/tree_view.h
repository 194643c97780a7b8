#pragma once
// The tree view: a superclass of the system tree view whose nodes (text, children, an integer
// attached) belong to the control and survive a re-created window.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/win_control.h"

class TTreeView;

class TTreeNode {
public:
  TTreeNode(TTreeView* Owner, TTreeNode* Parent, std::string Text)
      : FOwner(Owner), FParent(Parent), FText(std::move(Text)) {}

  const std::string& Text() const { return FText; }
  // Changes the text, in the window too.
  void SetText(const std::string& Value);
  // The node's text in the window's client coordinates (empty while the window or the item does
  // not exist, or the node is inside a collapsed one).
  TRect TextRect() const;
  TTreeNode* Parent() const { return FParent; }
  int Count() const { return static_cast<int>(FChildren.size()); }
  TTreeNode* Item(int Index) const { return FChildren.at(static_cast<size_t>(Index)).get(); }
  // Depth below the top: 0 for a top-level node.
  int Level() const { return FParent ? FParent->Level() + 1 : 0; }
  intptr_t Data() const { return FData; }
  void SetData(intptr_t Value) { FData = Value; }
  void Expand();

private:
  friend class TTreeView;
  TTreeView* FOwner;
  TTreeNode* FParent;
  std::string FText;
  intptr_t FData = 0;
  void* FItem = nullptr;  // the window's item (HTREEITEM) while the window exists
  std::vector<std::unique_ptr<TTreeNode>> FChildren;
};

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

class TTreeView : public TWinControl {
public:
  explicit TTreeView(TComponent* AOwner);
  ~TTreeView() override;

  // Adds a node at the end of Parent's children (the top level for null).
  TTreeNode* Add(TTreeNode* Parent, const std::string& Text);
  void Clear();
  int TopCount() const { return static_cast<int>(FRoots.size()); }
  TTreeNode* TopItem(int Index) const { return FRoots.at(static_cast<size_t>(Index)).get(); }
  // The first node with this text at any level, or null.
  TTreeNode* Find(const std::string& Text) const;

  TTreeNode* Selected() const { return FSelected; }
  // Selects the node (null: none) and raises OnChange when the selection changed.
  void SetSelected(TTreeNode* Node);

  TTVChangedEvent OnChange;

  void WndProc(TMessage& Message) override;

protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandleDone() override;
  void DestroyWnd() override;
  virtual void Change(TTreeNode* Node);

private:
  friend class TTreeNode;
  void InsertItem(TTreeNode* Node);
  void ForgetItems(std::vector<std::unique_ptr<TTreeNode>>& Nodes);

  std::vector<std::unique_ptr<TTreeNode>> FRoots;
  TTreeNode* FSelected = nullptr;
  bool FSelecting = false;
};
