#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "TempFolder.h"
#include "platform/Mutex.h"
#include "profiles/HostRunning.h"

namespace lx {
namespace {

// A name that exists but cannot be opened for lack of rights (the host runs with higher
// rights) counts as running. The name's lock file here leads where even this process may not
// go; where no such place exists the case cannot be made and is skipped.
TEST(PosixHostRunning, AccessDeniedCountsAsRunning) {
  test::TempFolder runtime;
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
  test::MakeFolder(runtime / "lyrimo-mutexes");
  ASSERT_EQ(::symlink("/proc/1/root/denied", (runtime / "lyrimo-mutexes/LyrimoAppMutex8").c_str()),
            0);
  bool denied = false;
  const bool opened = TlxMutex::Open("LyrimoAppMutex8", &denied) != nullptr;
  const bool running = IsHostRunning();
  if (old) {
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  } else {
    ::unsetenv("XDG_RUNTIME_DIR");
  }
  if (opened || !denied) GTEST_SKIP() << "nothing here refuses this process";
  EXPECT_TRUE(running);
}

}  // namespace
}  // namespace lx
