// A second process for the mutex tests: holds a named mutex (and, with "lock", owns it) until a
// stop file appears, then ends. It writes a ready file once the mutex is in place.
#include <chrono>
#include <string>
#include <thread>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Mutex.h"

int main(int argc, char** argv) {
  if (argc != 5) return 2;
  std::string name = argv[1], mode = argv[2], ready = argv[3], stop = argv[4];
  auto mutex = lx::TlxMutex::Create(name);
  if (!mutex) return 3;
  if (mode == "lock" && !mutex->Lock(0)) return 4;
  // Written under another name and renamed, so the test never reads a half-written report.
  lx::platform::WriteWholeFile(ready + ".part", mutex->AlreadyExisted() ? "existed" : "new");
  lx::platform::RenameFile(ready + ".part", ready, true);
  for (int i = 0; i < 6000 && !lx::platform::FileExists(stop); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 0;
}
