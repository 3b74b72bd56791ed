/*
 * Checks how views are linked into groups, moved, hidden, deleted and sent messages. Instrumented
 * views write their draws, flag changes, deletions and answers to message 99 into a shared log,
 * while instrumented groups log only the message, and the tests compare that log with an expected
 * order. A counter of live objects shows how much a deletion really removed. The fixture resets
 * both before each test body runs. Views on the stack are taken out of their group by hand at the
 * end, because they must not be deleted through it.
 */
#include "dxdraw/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Raised in the constructors of LogView and LogGroup and lowered in their destructors; a plain
// ssGroup is not counted.
int g_Live = 0;
std::vector<std::string>* g_Log = nullptr;

// A view that logs its draws and flag changes and answers messages with a chosen result.
class LogView : public virtual ssView {
 public:
  explicit LogView(std::string name, int answer = 1) : name(std::move(name)), answer(answer) { ++g_Live; }
  ~LogView() override {
    --g_Live;
    // The check lets a view die after TearDown has cleared the pointer. The other logging methods
    // need a log to be set.
    if (g_Log) g_Log->push_back("delete " + name);
  }
  void Draw(DrawContext*) override { g_Log->push_back("draw " + name); }
  void SetFlag(std::uint16_t bits, int on) override {
    g_Log->push_back("flag " + name);
    ssView::SetFlag(bits, on);
  }
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override {
    // Only 99 is answered here, so built-in messages such as VM_COUNT still reach the base class.
    if (msg == 99) {
      g_Log->push_back("msg " + name);
      return answer;
    }
    return ssView::OnMessage(msg, p1, p2);
  }
  std::string name;
  int answer;
};

class LogGroup : public ssGroup {
 public:
  explicit LogGroup(std::string name, int answer = 1) : name(std::move(name)), answer(answer) { ++g_Live; }
  ~LogGroup() override { --g_Live; }
  int OnMessage(int msg, ViewParam p1, ViewParam p2) override {
    if (msg == 99) {
      g_Log->push_back("msg " + name);
      return answer;
    }
    return ssGroup::OnMessage(msg, p1, p2);
  }
  std::string name;
  int answer;
};

class ViewTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_Live = 0;
    g_Log = &log;
  }
  void TearDown() override { g_Log = nullptr; }
  std::vector<std::string> log;
};

TEST_F(ViewTreeTest, ChildrenKeepTheOrderAddedAndDrawFirstToLast) {
  LogGroup group("g");
  auto* a = new LogView("a");
  auto* b = new LogView("b");
  auto* c = new LogView("c");
  group.AddChild(a);
  group.AddChild(b);
  group.AddChild(c);
  EXPECT_EQ(group.GetFirstChild(), a);
  EXPECT_EQ(a->GetNext(), b);
  // GetNext reports the end as null, although the raw next link of the last child leads back to
  // the first.
  EXPECT_EQ(c->GetNext(), nullptr);
  EXPECT_EQ(group.GetPrevChild(a), nullptr);
  EXPECT_EQ(group.GetPrevChild(c), b);
  group.Draw(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"draw a", "draw b", "draw c"}));
  group.DestroyChildren();
}

TEST_F(ViewTreeTest, RemovingTheLastAndTheOnlyChild) {
  ssGroup group;
  LogView a("a"), b("b"), c("c");
  group.AddChild(&a);
  group.AddChild(&b);
  group.AddChild(&c);
  group.RemoveChild(&c);
  // The ring is entered through its last member: with c gone, b is last and its raw next is a, the
  // first child.
  EXPECT_EQ(group.last, &b);
  EXPECT_EQ(b.next, &a);
  group.RemoveChild(&a);
  group.RemoveChild(&b);
  EXPECT_EQ(group.last, nullptr);
  EXPECT_EQ(group.GetFirstChild(), nullptr);
  // Cleared by hand so that no stack view still points to a group when it is destroyed.
  a.parent = b.parent = c.parent = nullptr;
}

TEST_F(ViewTreeTest, InsertChildBeforeTheFirstMakesItFirst) {
  ssGroup group;
  LogView a("a"), b("b"), x("x");
  group.AddChild(&a);
  group.AddChild(&b);
  group.InsertChild(&x, &a);
  EXPECT_EQ(group.GetFirstChild(), &x);
  EXPECT_EQ(group.last, &b);
  EXPECT_EQ(x.GetNext(), &a);
  group.RemoveChild(&x);
  group.RemoveChild(&a);
  group.RemoveChild(&b);
  a.parent = b.parent = x.parent = nullptr;
}

TEST_F(ViewTreeTest, DestroyingAGroupDeletesItsSubtreeAndLeavesItsParent) {
  LogGroup root("root");
  auto* outer = new LogGroup("outer");
  auto* inner = new LogGroup("inner");
  root.AddChild(outer);
  outer->AddChild(new LogView("a"));
  outer->AddChild(inner);
  inner->AddChild(new LogView("b"));
  inner->AddChild(new LogView("c"));
  auto* sibling = new LogView("s");
  root.AddChild(sibling);
  int count = 0;
  root.OnMessage(VM_COUNT, reinterpret_cast<ViewParam>(&count), 0);
  // root, outer, inner, a, b, c and s make seven, so the count includes the receiver and goes down
  // into nested groups.
  EXPECT_EQ(count, 7);
  EXPECT_EQ(g_Live, 7);

  // Takes away outer, a, inner, b and c, five of the seven, which leaves root and s.
  EXPECT_EQ(outer->Destroy(), 0);
  EXPECT_EQ(g_Live, 2);
  EXPECT_EQ(root.GetFirstChild(), sibling);
  EXPECT_EQ(sibling->GetNext(), nullptr);
  root.DestroyChildren();
  EXPECT_EQ(g_Live, 1);
}

TEST_F(ViewTreeTest, DestroyingChildrenHidesThemAllLastFirstBeforeDeletingAny) {
  LogGroup group("g");
  for (const char* name : {"a", "b", "c"}) group.AddChild(new LogView(name));
  group.DestroyChildren();
  // Two full passes from last to first: no view is deleted while a sibling is still shown.
  EXPECT_EQ(log, (std::vector<std::string>{"flag c", "flag b", "flag a", "delete c", "delete b", "delete a"}));
  EXPECT_EQ(group.last, nullptr);
  EXPECT_EQ(g_Live, 1);
}

TEST_F(ViewTreeTest, ShowingAShownViewAndHidingAHiddenOneCallNoSetFlag) {
  LogView view("v");
  // A new view starts out shown, so Show has nothing to change here; below, only the first Hide
  // does.
  view.Show();
  EXPECT_TRUE(log.empty());
  view.Hide();
  view.Hide();
  EXPECT_EQ(log, std::vector<std::string>{"flag v"});
  EXPECT_FALSE(view.IsShown());
}

TEST_F(ViewTreeTest, DetachHidesAndUnlinks) {
  ssGroup group;
  auto* a = new LogView("a");
  group.AddChild(a);
  // The view outlives Detach with its parent already cleared, so the test still has to delete it.
  a->Detach();
  EXPECT_EQ(a->parent, nullptr);
  EXPECT_EQ(group.last, nullptr);
  EXPECT_FALSE(a->IsShown());
  delete a;
}

TEST_F(ViewTreeTest, AddingAnAttachedViewMovesItWithoutBreakingEitherRing) {
  ssGroup first, second;
  LogView a("a"), b("b"), c("c");
  first.AddChild(&a);
  first.AddChild(&b);
  second.AddChild(&c);
  // a is still linked into first at this point. It has to leave that ring before its links change,
  // or b would still lead to it.
  second.AddChild(&a);
  EXPECT_EQ(first.GetFirstChild(), &b);
  EXPECT_EQ(b.GetNext(), nullptr);
  EXPECT_EQ(second.GetFirstChild(), &c);
  EXPECT_EQ(c.GetNext(), &a);
  EXPECT_EQ(a.parent, &second);
  second.AddChild(&a);  // already its last child
  EXPECT_EQ(c.GetNext(), &a);
  EXPECT_EQ(a.GetNext(), nullptr);
  // The group is reached through parent, so parent may be cleared only after the removal.
  for (ssView* v : {&a, &b, &c}) v->parent->RemoveChild(v), v->parent = nullptr;
}

struct DispatchCase {
  int kind;
  int groupAnswer;
  bool withFocus;
  std::vector<std::string> visited;
  const char* found;  // DISPATCH_FIND: the name of the view found, or null
  ViewParam result;   // other kinds
};

class DispatchTest : public ViewTreeTest, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(DispatchTest, RoutesByKind) {
  const DispatchCase& c = GetParam();
  LogGroup group("g", c.groupAnswer);
  // The different answers show in the result which child was asked: a gives 1 and b gives 0.
  LogView a("a", 1), b("b", 0);
  group.AddChild(&a);
  group.AddChild(&b);
  if (c.withFocus) group.focus = &b;
  ViewParam result = group.Dispatch(c.kind, 99, 0, 0);
  EXPECT_EQ(log, c.visited);
  if (c.kind == DISPATCH_FIND) {
    // DISPATCH_FIND hands back the address of a view as an integer, so it is turned back into an
    // ssView* and compared at that type.
    auto* found = reinterpret_cast<ssView*>(result);
    if (c.found == nullptr) EXPECT_EQ(found, nullptr);
    else if (std::string(c.found) == "g") EXPECT_EQ(found, static_cast<ssView*>(&group));
    else EXPECT_EQ(found, static_cast<ssView*>(&b));
  } else {
    EXPECT_EQ(result, c.result);
  }
  // focus may point to b, so it is dropped before b leaves the group.
  group.focus = nullptr;
  group.RemoveChild(&a);
  group.RemoveChild(&b);
  a.parent = b.parent = nullptr;
}

// An answer of 0 means "found" to DISPATCH_FIND: if the group gives 0 the search stops at g, and
// if it gives 1 the search passes a, which gives 1, and ends at b. DISPATCH_ALL returns 1 although
// the three answers are 7, 1 and 0. Without a focus, or with the unknown kind 9, no view is asked
// and the result is 1.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DispatchTest,
    ::testing::Values(DispatchCase{DISPATCH_SELF, 7, false, {"msg g"}, nullptr, 7},
                      DispatchCase{DISPATCH_FOCUS, 7, false, {}, nullptr, 1},
                      DispatchCase{DISPATCH_FOCUS, 7, true, {"msg b"}, nullptr, 0},
                      DispatchCase{DISPATCH_FIRST, 7, false, {"msg a"}, nullptr, 1},
                      DispatchCase{DISPATCH_ALL, 7, false, {"msg g", "msg a", "msg b"}, nullptr, 1},
                      DispatchCase{DISPATCH_FIND, 0, false, {"msg g"}, "g", 0},
                      DispatchCase{DISPATCH_FIND, 1, false, {"msg g", "msg a", "msg b"}, "b", 0},
                      DispatchCase{9, 7, false, {}, nullptr, 1}));

TEST_F(ViewTreeTest, PlainViewDispatch) {
  LogView a("a", 0);
  // A view without children takes a focus message itself and returns its own answer, 0. Kind 5
  // gives 1, which cannot be this view's answer.
  EXPECT_EQ(a.Dispatch(DISPATCH_FOCUS, 99, 0, 0), 0);
  EXPECT_EQ(reinterpret_cast<ssView*>(a.Dispatch(DISPATCH_FIND, 99, 0, 0)), &a);
  EXPECT_EQ(a.Dispatch(5, 99, 0, 0), 1);
}

}  // namespace
