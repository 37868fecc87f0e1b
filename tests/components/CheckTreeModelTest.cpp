/*
 * Drives CheckTreeModel through its public calls and checks states, events, order, removal and
 * observer calls. The first three tests share the ten-node Tree, and two of them compare its
 * states as one string; the others build small models of their own. In the expected values 0 is a
 * node without a box, 1 unchecked, 2 checked and 3 partly checked.
 */
#include "CheckTreeModel.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using NodeId = CheckTreeModel::NodeId;
// As a parent it makes a top-level node; as a result of AddChild it means the parent was refused.
constexpr NodeId kNone = CheckTreeModel::kNoNode;

// R(0)
//   A(1): A1(1), A2(1): A2a(1)
//   B(1): B1(1)
//   C(1): C0(0): C0a(1)
class Tree {
 public:
  // Parents must come before their children, because Id looks the parent up by name. Adding depth
  // first also makes the order of insertion equal to the absolute order that States prints.
  explicit Tree(bool recursive) : model(recursive) {
    Add("R", kNone, 0);
    Add("A", Id("R"), 1);
    Add("A1", Id("A"), 1);
    Add("A2", Id("A"), 1);
    Add("A2a", Id("A2"), 1);
    Add("B", Id("R"), 1);
    Add("B1", Id("B"), 1);
    Add("C", Id("R"), 1);
    Add("C0", Id("C"), 0);
    Add("C0a", Id("C0"), 1);
  }
  // at() throws for a misspelt name, where operator[] would quietly add an entry with a default
  // id.
  NodeId Id(const std::string& name) const { return ids.at(name); }
  // States in absolute order, e.g. "0 1 1 1 1 1 1 1 0 1".
  std::string States() const {
    std::string out;
    for (int i = 0; i < model.Count(); ++i) {
      if (i) out += ' ';
      out += std::to_string(model.State(model.NodeAt(i)));
    }
    return out;
  }

  CheckTreeModel model;

 private:
  void Add(const std::string& name, NodeId parent, int state) {
    // Widening character by character is right only for ASCII names, such as those used here.
    ids[name] = model.AddChild(parent, std::wstring(name.begin(), name.end()), state);
  }
  std::map<std::string, NodeId> ids;
};

struct Step {
  const char* node;
  int state;  // -1: a click
};

}  // namespace

TEST(CheckTreeModel, ClicksMoveOneToTwoAndTwoOrThreeToOne) {
  // Indexed by the state before the click: a node without a box stays 0, unchecked becomes
  // checked, and both checked and partly checked become unchecked.
  const int after[4] = {0, 2, 1, 1};
  for (int before = 0; before < 4; ++before) {
    Tree tree(false);
    tree.model.SetState(tree.Id("A2"), before);
    // Taken after SetState and before the click, so the comparison below shows the effect of the
    // click alone.
    const std::string others = tree.States();
    tree.model.Click(tree.Id("A2"));
    EXPECT_EQ(tree.model.State(tree.Id("A2")), after[before]) << before;
    std::string expected = others;
    // Each node takes one digit and one blank, so node 3 sits at character 6. This holds as long
    // as states have a single digit.
    expected[2 * 3] = static_cast<char>('0' + after[before]);  // A2 is node 3 in absolute order
    EXPECT_EQ(tree.States(), expected) << "only the clicked node changes without recursion";
  }
}

// A new state spreads to the nodes below, except 3, and the ancestors are then worked out from
// their children. Two or more children that are all checked make the parent 2, but a single
// checked child makes it only 3. Setting A2a to 2 thus gives A2 = 3, and A = 3 as well because A1
// is still 1.
TEST(CheckTreeModel, RecursionSpreadsDownAndRecomputesAncestors) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    const char* states;  // R A A1 A2 A2a B B1 C C0 C0a
  };
  const std::vector<Case> cases = {
      {"a checked node checks its subtree", {{"A", 2}}, "0 2 2 2 2 1 1 1 0 1"},
      {"only child checked: parent partly", {{"A2a", 2}}, "0 3 1 3 2 1 1 1 0 1"},
      {"single child of a node", {{"B1", 2}}, "0 1 1 1 1 3 2 1 0 1"},
      {"all of two children checked", {{"A1", 2}, {"A2", 2}}, "0 2 2 2 2 1 1 1 0 1"},
      {"a node without box is passed, not changed", {{"C", 2}}, "0 1 1 1 1 1 1 2 0 2"},
      {"ancestors end at a node without box", {{"C0a", 2}}, "0 1 1 1 1 1 1 1 0 2"},
      {"unchecking one of a checked subtree", {{"A", 2}, {"A1", -1}}, "0 3 1 2 2 1 1 1 0 1"},
      {"unchecking all gives unchecked", {{"A", 2}, {"A1", -1}, {"A2a", -1}}, "0 1 1 1 1 1 1 1 0 1"},
      {"a partly checked node clicked unchecks its subtree", {{"A2a", 2}, {"A", -1}}, "0 1 1 1 1 1 1 1 0 1"},
      {"state 3 by program is not spread", {{"A", 2}, {"A", 3}}, "0 3 2 2 2 1 1 1 0 1"},
      {"setting the same state again spreads again", {{"A", 2}, {"A2a", 3}, {"A", 2}}, "0 2 2 2 2 1 1 1 0 1"},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh tree, while the steps within a case build on one another.
    Tree tree(true);
    for (const Step& step : c.steps) {
      if (step.state < 0)
        tree.model.Click(tree.Id(step.node));
      else
        tree.model.SetState(tree.Id(step.node), step.state);
    }
    EXPECT_EQ(tree.States(), c.states) << c.name;
  }
  // The same step as in the first case, where recursion changed four nodes.
  Tree flat(false);
  flat.model.SetState(flat.Id("A"), 2);
  EXPECT_EQ(flat.States(), "0 2 1 1 1 1 1 1 0 1") << "without recursion only the node changes";
}

TEST(CheckTreeModel, ChangeEventsComeOncePerChangeWithItsCause) {
  Tree tree(true);
  std::vector<std::pair<NodeId, bool>> events;
  // An event names the node that was acted on, not those that changed along with it, and the flag
  // tells a click from a call by the program. The four calls below therefore leave two events.
  tree.model.SetOnChange([&](NodeId node, bool byUser) { events.emplace_back(node, byUser); });
  tree.model.Click(tree.Id("A"));              // A and three nodes below it
  tree.model.SetState(tree.Id("B1"), 2);       // B1 and B
  tree.model.Click(tree.Id("R"));              // no box: nothing
  tree.model.SetState(tree.Id("A1"), 2);       // already checked: nothing changes
  const std::vector<std::pair<NodeId, bool>> expected{{tree.Id("A"), true}, {tree.Id("B1"), false}};
  EXPECT_EQ(events, expected);
}

TEST(CheckTreeModel, AbsoluteOrderPutsLaterChildrenUnderEarlierNodes) {
  CheckTreeModel model;
  const NodeId a = model.AddChild(kNone, L"a", 1);
  const NodeId b = model.AddChild(kNone, L"b", 1);
  const NodeId b1 = model.AddChild(b, L"b1", 1);
  // Added after b and b1, so a1 gets a later id but an earlier position than they have.
  const NodeId a1 = model.AddChild(a, L"a1", 1);
  const NodeId a1x = model.AddChild(a1, L"a1x", 1);
  const NodeId a2 = model.AddChild(a, L"a2", 1);
  const std::vector<NodeId> order{a, a1, a1x, a2, b, b1};
  ASSERT_EQ(model.NodeCount(), 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(model.NodeAt(i), order[i]);
    EXPECT_EQ(model.IndexOf(order[i]), i);
    // The order is strict: a node does not come before itself.
    for (int j = 0; j < 6; ++j) EXPECT_EQ(model.ComesBefore(order[i], order[j]), i < j) << i << "," << j;
  }
  // NodeParent takes and returns positions, not ids: a1x at position 2 has its parent a1 at
  // position 1, and -1 marks a top-level node.
  const int parents[6] = {-1, 0, 1, 0, -1, 4};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(model.NodeParent(i), parents[i]);
  EXPECT_EQ(model.Level(a1x), 2);
  EXPECT_EQ(model.NodeCaption(2), L"a1x");
  EXPECT_EQ(model.AddChild(99, L"x", 1), kNone);
}

TEST(CheckTreeModel, RemovingASubtreeKeepsOtherNodesAndRecomputesTheParent) {
  CheckTreeModel model(true);
  const NodeId top = model.AddChild(kNone, L"top", 1);
  const NodeId x = model.AddChild(top, L"x", 1);
  const NodeId y = model.AddChild(top, L"y", 1);
  const NodeId z = model.AddChild(top, L"z", 1);
  model.AddChild(z, L"z1", 1);
  model.SetState(x, 2);
  model.SetState(y, 2);
  // Two children are checked and z is not, so the parent is partly checked.
  ASSERT_EQ(model.State(top), 3);
  model.Remove(z);
  // With z gone, the remaining children x and y are both checked, which lifts the parent from 3 to
  // 2.
  EXPECT_EQ(model.State(top), 2);
  // Five nodes less z and its child z1.
  EXPECT_EQ(model.Count(), 3);
  // The id of y must still lead to the same node after the removal.
  EXPECT_EQ(model.Caption(y), L"y");
  EXPECT_EQ(model.NodeAt(2), y);
  EXPECT_FALSE(model.IsNode(z));
  model.SetState(y, 1);
  EXPECT_EQ(model.State(top), 3);
}

TEST(CheckTreeModel, ViewRequestsReachTheObserverOnce) {
  // Writes each call as a word with the node's id, so one comparison covers both the order and the
  // number of calls.
  struct Recorder : CheckTreeObserver {
    std::vector<std::string> calls;
    void Log(std::string what, NodeId n) { calls.push_back(what += std::to_string(n)); }
    void TreeCleared() override { calls.push_back("clear"); }
    void NodeAdded(NodeId n) override { Log("add", n); }
    void NodeRemoving(NodeId n) override { Log("remove", n); }
    void StateChanged(NodeId n) override { Log("state", n); }
    void UpdateBegun() override { calls.push_back("begin"); }
    void UpdateEnded() override { calls.push_back("end"); }
    void ExpandRequested(NodeId n, bool all) override { Log(all ? "expandall" : "expand", n); }
    void TopNodeRequested(NodeId n) override { Log("top", n); }
  } recorder;
  CheckTreeModel model;
  model.SetObserver(&recorder);
  {
    TreeUpdate outer(model);
    // Nested updates reach the observer as one begin and one end; the end comes when the outer one
    // leaves the scope, before Clear.
    TreeUpdate inner(model);
    const NodeId root = model.AddChild(kNone, L"r", 1);
    model.AddChild(root, L"c", 1);
    model.SetState(root, 2);
    // Reported once for the root, not again for its child.
    model.ExpandAll();
    model.ShowAtTop(root);
  }
  // Arrives as a single "clear" without a removal for each node.
  model.Clear();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"begin", "add0", "add1", "state0", "expandall0", "top0", "end",
                                                      "clear"}));
}
