/*
 * Acquires one lock path twice: the second attempt fails while the first object lives and succeeds
 * after its scope ends. A path in a nonexistent folder gives no lock.
 */
#include "platform/instance_lock.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

TEST(InstanceLock, ASecondCopyIsRefusedUntilTheFirstEnds) {
  support::TempDir dir;
  std::string path = dir / "tavoka.lock";
  {
    std::optional<platform::InstanceLock> first = platform::InstanceLock::Acquire(path);
    ASSERT_TRUE(first);
    EXPECT_FALSE(platform::InstanceLock::Acquire(path));
  }
  EXPECT_TRUE(platform::InstanceLock::Acquire(path));
  EXPECT_FALSE(platform::InstanceLock::Acquire(dir / "no/such/folder/lock"));
}

}  // namespace
