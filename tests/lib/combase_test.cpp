/*
 * Checks the reference counting and interface queries of a COM object built on CComImpl, using a
 * small class that counts its own destructions. The counter lives in the test, outside the object,
 * so it can still be read after the last Release has deleted the object.
 */
#include "lib/combase.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/debug_output.h"

namespace {

inline constexpr IID IID_ITestThing = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 8}};

struct ITestThing : IUnknown {
  virtual ~ITestThing() = default;
};

class TestThing : public CComImpl<ITestThing> {
 public:
  explicit TestThing(int* deaths) : deaths_(deaths) {}
  ~TestThing() override { ++*deaths_; }
  // Gives a count of zero with the object still alive, which balanced calls can't do because the
  // last Release deletes it.
  void DropCountToZero() { m_refCount = 0; }
  HRESULT QueryInterface(const IID& iid, void** object) override {
    return QueryOwnInterface<ITestThing>(this, iid, IID_ITestThing, object);
  }

 private:
  int* deaths_;
};

TEST(ComBase, NewObjectHasOneReferenceAndTheLastReleaseDeletesIt) {
  int deaths = 0;
  auto* thing = new TestThing(&deaths);
  EXPECT_EQ(thing->AddRef(), 2u);
  EXPECT_EQ(thing->Release(), 1u);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(thing->Release(), 0u);
  EXPECT_EQ(deaths, 1);
}

TEST(ComBase, ReleaseAtZeroReportsTheAssertionAndDeletesNothing) {
  int deaths = 0;
  auto* thing = new TestThing(&deaths);
  thing->DropCountToZero();
  platform::DebugCapture capture;
  EXPECT_EQ(thing->Release(), 0u);
  EXPECT_EQ(deaths, 0);
  EXPECT_EQ(thing->RefCount(), 0);
  EXPECT_NE(capture.Text().find("0, file combase, line 33"), std::string::npos) << capture.Text();
  // Release left the object alone at zero, so the test has to free it.
  delete thing;
}

TEST(ComBase, QueryInterfaceAnswersForIUnknownAndItsOwnInterfaceOnly) {
  int deaths = 0;
  auto* thing = new TestThing(&deaths);
  void* object = nullptr;
  EXPECT_EQ(thing->QueryInterface(IID_IUnknown, &object), S_OK);
  EXPECT_EQ(object, static_cast<IUnknown*>(thing));
  EXPECT_EQ(thing->QueryInterface(IID_ITestThing, &object), S_OK);
  EXPECT_EQ(thing->RefCount(), 3);
  constexpr IID other = {0x12345678, 0x1, 0x2, {1, 2, 3, 4, 5, 6, 7, 9}};
  // The non-null start value shows that a failed query clears the pointer. The IID asked for
  // differs from the accepted one only in its last byte.
  object = thing;
  EXPECT_EQ(thing->QueryInterface(other, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  // One reference from new and one from each successful query make three to give back.
  thing->Release();
  thing->Release();
  thing->Release();
  EXPECT_EQ(deaths, 1);
}

TEST(ComBase, CountsStayExactWhenThreadsTakeAndDropReferences) {
  int deaths = 0;
  auto* thing = new TestThing(&deaths);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([thing] {
      // The creator's reference is held throughout, so no Release here reaches zero; a lost update
      // would leave the count off 1.
      for (int i = 0; i < 10000; ++i) {
        thing->AddRef();
        thing->Release();
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(thing->RefCount(), 1);
  EXPECT_EQ(deaths, 0);
  thing->Release();
  EXPECT_EQ(deaths, 1);
}

}  // namespace
