#include "profiles/HostRunning.h"

#include "platform/Mutex.h"

namespace lx {

namespace {

bool MutexExists(const char* name) {
  bool accessDenied = false;
  // The object is released at once: only the name's existence matters.
  const bool opened = TlxMutex::Open(name, &accessDenied) != nullptr;
  return opened || accessDenied;
}

}  // namespace

bool IsHostRunning() {
  return MutexExists("LyrimoAppMutex") || MutexExists("LyrimoAppMutex8");
}

}  // namespace lx
