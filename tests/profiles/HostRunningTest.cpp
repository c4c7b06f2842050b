#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "platform/Mutex.h"
#include "profiles/HostRunning.h"

namespace lx {
namespace {

// The host's names are held by this test process itself, as a running host would hold them. On
// POSIX the names live in the runtime folder: a private one keeps tests that run side by side
// apart.
TEST(HostRunning, EitherMutexNameMeansRunning) {
#ifndef _WIN32
  test::TempFolder runtime;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
#endif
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
#ifndef _WIN32
  if (old) {
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
#endif
}

}  // namespace
}  // namespace lx
