#include "CheckTreeView.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using NodeId = CheckTreeModel::NodeId;
constexpr NodeId kNone = CheckTreeModel::kNoNode;

class CheckTreeViewTest : public testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSW cls{};
    cls.lpfnWndProc = DefWindowProcW;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"CheckTreeViewTest";
    RegisterClassW(&cls);
    frame_ = CreateWindowW(L"CheckTreeViewTest", L"ツリー", WS_OVERLAPPEDWINDOW, 0, 0, 300, 300, nullptr,
                           nullptr, cls.hInstance, nullptr);
    ASSERT_TRUE(frame_);
    font_ = CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"MS UI Gothic");
  }
  void TearDown() override {
    view_.reset();
    if (IsWindow(frame_)) DestroyWindow(frame_);
    DeleteObject(font_);
  }
  void MakeView(bool recursive, int heldLevels = CheckTreeView::kHeldLevels) {
    view_ = std::make_unique<CheckTreeView>(frame_, 7, RECT{0, 0, 280, 260}, recursive, heldLevels);
    SendMessageW(view_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
  }
  CheckTreeModel& Model() { return view_->Model(); }
  HWND Tree() { return view_->Handle(); }

  int ShownState(NodeId node) {
    const UINT state = TreeView_GetItemState(Tree(), view_->ItemOf(node), TVIS_STATEIMAGEMASK);
    return static_cast<int>(state >> 12);
  }
  std::wstring ShownText(NodeId node) {
    wchar_t text[128] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = view_->ItemOf(node);
    item.pszText = text;
    item.cchTextMax = 128;
    TreeView_GetItem(Tree(), &item);
    return text;
  }
  // A point on the node's box, found the way the control itself tests it; none when it has no box.
  std::optional<POINT> BoxPoint(NodeId node) {
    RECT text{};
    TreeView_GetItemRect(Tree(), view_->ItemOf(node), &text, TRUE);
    for (int x = 0; x < text.left; ++x) {
      TVHITTESTINFO hit{};
      hit.pt = {x, (text.top + text.bottom) / 2};
      TreeView_HitTest(Tree(), &hit);
      if (hit.hItem == view_->ItemOf(node) && (hit.flags & TVHT_ONITEMSTATEICON)) return hit.pt;
    }
    return std::nullopt;
  }
  // The release waits in the queue, where the control's drag detection looks for it.
  void Press(UINT down, POINT at) {
    PostMessageW(Tree(), WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(Tree(), down, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }

  HWND frame_ = nullptr;
  HFONT font_ = nullptr;
  std::unique_ptr<CheckTreeView> view_;
};

}  // namespace

TEST_F(CheckTreeViewTest, ItemsFollowTheModel) {
  MakeView(true);
  const NodeId root = Model().AddChild(kNone, L"作成したファイルのあるフォルダ", 0);
  const NodeId docs = Model().AddChild(root, L"マイドキュメント", 1);
  const NodeId sub = Model().AddChild(docs, L"写真", 1);
  const NodeId other = Model().AddChild(root, L"D:\\仕事", 1);
  EXPECT_EQ(TreeView_GetCount(Tree()), 4u);
  EXPECT_EQ(ShownText(sub), L"写真");
  EXPECT_EQ(view_->NodeOf(view_->ItemOf(other)), other);

  Model().SetState(docs, 2);
  EXPECT_EQ(ShownState(root), 0);
  EXPECT_EQ(ShownState(docs), 2);
  EXPECT_EQ(ShownState(sub), 2);
  EXPECT_EQ(ShownState(other), 1);
  Model().Click(sub);
  EXPECT_EQ(ShownState(docs), 1);
  Model().SetState(sub, 2);
  EXPECT_EQ(ShownState(docs), 3) << "its only child checked";

  Model().Remove(docs);
  EXPECT_EQ(TreeView_GetCount(Tree()), 2u);
  Model().ExpandAll();
  EXPECT_TRUE(TreeView_GetItemState(Tree(), view_->ItemOf(root), TVIS_EXPANDED) & TVIS_EXPANDED);
  Model().Clear();
  EXPECT_EQ(TreeView_GetCount(Tree()), 0u);
}

TEST_F(CheckTreeViewTest, ClicksOnABoxChangeItAndTellTheHandler) {
  MakeView(false);
  const NodeId root = Model().AddChild(kNone, L"Outlook Express", 0);
  const NodeId inbox = Model().AddChild(root, L"受信トレイ(受信トレイ.dbx)", 1);
  Model().ExpandAll();
  std::vector<std::pair<NodeId, bool>> events;
  Model().SetOnChange([&](NodeId node, bool byUser) { events.emplace_back(node, byUser); });

  EXPECT_FALSE(BoxPoint(root)) << "state 0 shows no box";
  const auto box = BoxPoint(inbox);
  ASSERT_TRUE(box);
  Press(WM_LBUTTONDOWN, *box);
  EXPECT_EQ(Model().State(inbox), 2);
  EXPECT_EQ(ShownState(inbox), 2);
  Press(WM_LBUTTONDBLCLK, *box);  // the second click of a double click counts too
  EXPECT_EQ(Model().State(inbox), 1);

  RECT text{};
  TreeView_GetItemRect(Tree(), view_->ItemOf(inbox), &text, TRUE);
  Press(WM_LBUTTONDOWN, {(text.left + text.right) / 2, (text.top + text.bottom) / 2});
  EXPECT_EQ(Model().State(inbox), 1) << "a click on the caption only selects";
  EXPECT_EQ(view_->SelectedNode(), inbox);

  SendMessageW(Tree(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(Model().State(inbox), 2);
  TreeView_SelectItem(Tree(), view_->ItemOf(root));
  SendMessageW(Tree(), WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(Model().State(root), 0);

  const std::vector<std::pair<NodeId, bool>> expected{{inbox, true}, {inbox, true}, {inbox, true}};
  EXPECT_EQ(events, expected);
}

TEST_F(CheckTreeViewTest, StateImagesAreFourDistinctPictures) {
  MakeView(false);
  HIMAGELIST images = TreeView_GetImageList(Tree(), TVSIL_STATE);
  ASSERT_TRUE(images);
  ASSERT_EQ(ImageList_GetImageCount(images), 4);
  int cx = 0, cy = 0;
  ImageList_GetIconSize(images, &cx, &cy);
  // Each image drawn on white; their pixels must differ pairwise.
  std::vector<std::vector<COLORREF>> pixels(4);
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, cx, cy);
  HGDIOBJ old = SelectObject(dc, bitmap);
  for (int i = 0; i < 4; ++i) {
    RECT all{0, 0, cx, cy};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    ImageList_Draw(images, i, dc, 0, 0, ILD_NORMAL);
    for (int y = 0; y < cy; ++y)
      for (int x = 0; x < cx; ++x) pixels[i].push_back(GetPixel(dc, x, y));
  }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  for (int a = 0; a < 4; ++a)
    for (int b = a + 1; b < 4; ++b) EXPECT_NE(pixels[a], pixels[b]) << a << " and " << b;
}

TEST_F(CheckTreeViewTest, TheModelOutlivesAWindowItsParentDestroyed) {
  MakeView(true);
  const NodeId root = Model().AddChild(kNone, L"r", 1);
  DestroyWindow(frame_);
  EXPECT_EQ(view_->Handle(), nullptr);
  Model().AddChild(root, L"c", 1);
  Model().SetState(root, 2);
  EXPECT_EQ(Model().State(Model().NodeAt(1)), 2);
}

// A damaged mail store can chain its folders 50,000 deep. The control frees
// a subtree by recursion, so holding the whole chain overflowed the stack
// when the tree was cleared or the window ended; deep nodes go into it only
// as their parents are opened, by the program or by the user.
TEST_F(CheckTreeViewTest, AVeryDeepChainIsHeldAsFarAsItIsOpened) {
  MakeView(false);
  std::vector<NodeId> chain{Model().AddChild(kNone, L"ローカル フォルダ", 0)};
  {
    TreeUpdate update(Model());
    for (int i = 0; i < 50000; ++i) chain.push_back(Model().AddChild(chain.back(), L"level" + std::to_wstring(i), 1));
  }
  Model().ExpandAll();  // as the mail tree is shown
  constexpr int held = CheckTreeView::kHeldLevels;
  EXPECT_EQ(TreeView_GetCount(Tree()), static_cast<UINT>(held));
  EXPECT_TRUE(TreeView_GetItemState(Tree(), view_->ItemOf(chain[held - 2]), TVIS_EXPANDED) & TVIS_EXPANDED);
  const NodeId deepest = chain[held - 1];
  ASSERT_NE(view_->ItemOf(deepest), nullptr);
  EXPECT_EQ(view_->ItemOf(chain[held]), nullptr);
  TVITEMW button{};
  button.mask = TVIF_CHILDREN;
  button.hItem = view_->ItemOf(deepest);
  TreeView_GetItem(Tree(), &button);
  EXPECT_EQ(button.cChildren, 1) << "no button to open it";
  Model().SetState(chain[held], 2);
  EXPECT_EQ(view_->ItemOf(chain[held]), nullptr);

  // The user opens the deepest held node with the keyboard.
  TreeView_SelectItem(Tree(), view_->ItemOf(deepest));
  SendMessageW(Tree(), WM_KEYDOWN, VK_RIGHT, 0);
  ASSERT_NE(view_->ItemOf(chain[held]), nullptr);
  EXPECT_EQ(ShownState(chain[held]), 2) << "the state set while it was not held";
  EXPECT_EQ(TreeView_GetChild(Tree(), view_->ItemOf(deepest)), view_->ItemOf(chain[held]));
  EXPECT_TRUE(TreeView_GetItemState(Tree(), view_->ItemOf(deepest), TVIS_EXPANDED) & TVIS_EXPANDED);

  // The program shows a node far below: its ancestors are opened on the way.
  Model().ShowAtTop(chain[300]);
  ASSERT_NE(view_->ItemOf(chain[300]), nullptr);
  EXPECT_EQ(view_->NodeOf(TreeView_GetParent(Tree(), view_->ItemOf(chain[300]))), chain[299]);
  EXPECT_EQ(TreeView_GetCount(Tree()), 301u);

  // A removed subtree leaves no item behind for its ids.
  Model().Remove(chain[200]);
  EXPECT_EQ(view_->ItemOf(chain[250]), nullptr);
  EXPECT_EQ(TreeView_GetCount(Tree()), 200u);
  Model().Clear();
  EXPECT_EQ(TreeView_GetCount(Tree()), 0u);

  // Filled again and left whole to the window's end.
  NodeId parent = kNone;
  for (int i = 0; i < 50000; ++i) parent = Model().AddChild(parent, L"level" + std::to_wstring(i), 1);
  view_.reset();
  EXPECT_TRUE(IsWindow(frame_));
}

// The folder tree shows its top two levels: a My Documents of thousands of
// folders must cost the control nothing until the user opens it, and then
// show every state the model gave its folders meanwhile.
TEST_F(CheckTreeViewTest, ATreeHeldTwoLevelsDeepTakesInAFolderWhenItIsOpened) {
  MakeView(true, 2);
  const NodeId root = Model().AddChild(kNone, L"作成したファイルのあるフォルダ", 0);
  const NodeId myDocuments = Model().AddChild(root, L"マイドキュメント", 1);
  const NodeId other = Model().AddChild(root, L"D:\\作業", 1);
  std::vector<NodeId> folders;
  {
    TreeUpdate update(Model());
    for (int i = 0; i < 2000; ++i) {
      folders.push_back(Model().AddChild(myDocuments, L"資料" + std::to_wstring(i), 1));
      Model().AddChild(folders.back(), L"下書き", 1);
    }
  }
  Model().Expand(root);
  EXPECT_EQ(TreeView_GetCount(Tree()), 3u);
  EXPECT_EQ(view_->ItemOf(folders[0]), nullptr);
  TVITEMW button{};
  button.mask = TVIF_CHILDREN;
  button.hItem = view_->ItemOf(myDocuments);
  TreeView_GetItem(Tree(), &button);
  EXPECT_EQ(button.cChildren, 1) << "no button to open My Documents";
  button.hItem = view_->ItemOf(other);
  TreeView_GetItem(Tree(), &button);
  EXPECT_EQ(button.cChildren, 0) << "a button on a folder without subfolders";

  Model().SetState(folders[1], 2);  // as a stored check is loaded
  EXPECT_EQ(ShownState(myDocuments), 3);

  // Opened as the user's click on its button or another program's TVM_EXPAND opens it.
  SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(view_->ItemOf(myDocuments)));
  EXPECT_EQ(TreeView_GetCount(Tree()), 3u + 2000u);
  ASSERT_NE(view_->ItemOf(folders[1999]), nullptr);
  EXPECT_EQ(ShownText(folders[1999]), L"資料1999");
  EXPECT_EQ(ShownState(folders[1]), 2);
  EXPECT_EQ(ShownState(folders[0]), 1);
  EXPECT_TRUE(TreeView_GetItemState(Tree(), view_->ItemOf(myDocuments), TVIS_EXPANDED) & TVIS_EXPANDED);
  // One level at a time: the subfolders of the folders wait for their own opening.
  const NodeId draft = Model().Children(folders[1]).front();
  EXPECT_EQ(view_->ItemOf(draft), nullptr);
  SendMessageW(Tree(), TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(view_->ItemOf(folders[1])));
  ASSERT_NE(view_->ItemOf(draft), nullptr);
  EXPECT_EQ(ShownState(draft), 2);
}
