#pragma once
// The node collection of a check-box tree as the shared routines see it:
// nodes in index order (parents before their children), each with a caption,
// a parent index (-1 for a root) and a state image (0 no box, 1 not checked,
// 2 checked, 3 partly checked).
#include <string>

class TreeNodes {
 public:
  virtual ~TreeNodes() = default;
  virtual int NodeCount() const = 0;
  virtual std::wstring NodeCaption(int index) const = 0;
  virtual int NodeParent(int index) const = 0;
  virtual int NodeState(int index) const = 0;
  virtual void SetNodeState(int index, int state) = 0;
};
