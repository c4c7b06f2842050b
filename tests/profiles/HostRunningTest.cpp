#include <gtest/gtest.h>

#include "platform/Mutex.h"
#include "profiles/HostRunning.h"

namespace lx {
namespace {

// The host's names are held by this test process itself, as a running host would hold them.
TEST(HostRunning, EitherMutexNameMeansRunning) {
  ASSERT_FALSE(IsHostRunning());
  for (const char* name : {"LyrimoAppMutex", "LyrimoAppMutex8"}) {
    SCOPED_TRACE(name);
    TlxMutex::Ptr held = TlxMutex::Create(name);
    ASSERT_TRUE(held);
    EXPECT_TRUE(IsHostRunning());
    // The check neither takes nor keeps the mutex.
    EXPECT_TRUE(TlxMutex::Lock(held, 0));
    TlxMutex::UnLock(held);
    held.reset();
    EXPECT_FALSE(IsHostRunning());
  }
}

}  // namespace
}  // namespace lx
