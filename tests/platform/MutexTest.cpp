/*
 * Tests the named mutex within one process and across two. A helper program holds the name, or
 * also owns the lock, while the test looks at the same name from outside; the two signal each
 * other through a ready file and a stop file in a temporary folder. A name lives as long as some
 * object or process holds it, whereas ownership belongs to a thread and counts its locks.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "TempFolder.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Mutex.h"
#include "platform/Paths.h"
#include "platform/Process.h"

namespace lx {
namespace {

// The random number keeps test runs going on side by side from sharing a mutex, since names are
// seen across processes.
std::string UniqueName(const char* stem) {
  std::random_device seed;
  return std::string("LxTest_") + stem + "_" + std::to_string(seed());
}

// Another process holding a named mutex until told to stop.
class Holder {
 public:
  Holder(const test::TempFolder& temp, const std::string& name, bool lock)
      : ready_(temp / ("ready_" + name)), stop_(temp / ("stop_" + name)) {
#ifdef _WIN32
    const char* exe = "lx_mutex_holder.exe";
#else
    const char* exe = "lx_mutex_holder";
#endif
    process_ = std::make_unique<platform::ChildProcess>(std::vector<std::string>{
        platform::ProgramFolder() + exe, name, lock ? "lock" : "hold", ready_, stop_});
    // Waits about 30 seconds at most (3000 times 10 ms) and reports nothing on a timeout, so a
    // test must assert Ready() before it relies on the other process.
    for (int i = 0; i < 3000 && !platform::FileExists(ready_); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  bool Ready() const {
    return platform::FileExists(ready_);
  }
  std::string Report() const {
    return platform::ReadWholeFile(ready_);
  }
  int Stop() {
    platform::WriteWholeFile(stop_, "");
    // Stays -1 if the wait gives no exit code, so a caller that expects 0 fails as well.
    int code = -1;
    EXPECT_TRUE(process_->Wait(30000, &code));
    return code;
  }
  void Kill() {
    process_->Terminate();
    process_->Wait(30000);
  }

 private:
  std::string ready_, stop_;
  std::unique_ptr<platform::ChildProcess> process_;
};

TEST(TlxMutex, OpenSeesOnlyNamesSomeProcessHolds) {
  std::string name = UniqueName("open");
  EXPECT_EQ(TlxMutex::Open(name), nullptr);

  test::TempFolder temp;
  Holder other(temp, name, false);
  ASSERT_TRUE(other.Ready());
  EXPECT_EQ(other.Report(), "new");
  {
    // Starts as true so that the check below proves Open wrote to it.
    bool denied = true;
    auto opened = TlxMutex::Open(name, &denied);
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(denied);
    EXPECT_FALSE(opened->AlreadyExisted());
  }
  // Our object is gone; the other process still holds the name.
  EXPECT_NE(TlxMutex::Open(name), nullptr);
  EXPECT_EQ(other.Stop(), 0);
  EXPECT_EQ(TlxMutex::Open(name), nullptr);
}

TEST(TlxMutex, NameOfAProcessThatDiedIsGone) {
  std::string name = UniqueName("died");
  test::TempFolder temp;
  Holder other(temp, name, true);
  ASSERT_TRUE(other.Ready());
  other.Kill();
  EXPECT_EQ(TlxMutex::Open(name), nullptr);
  auto created = TlxMutex::Create(name);
  ASSERT_NE(created, nullptr);
  EXPECT_FALSE(created->AlreadyExisted());
}

TEST(TlxMutex, CreateTellsWhetherTheNameExisted) {
  std::string name = UniqueName("create");
  auto first = TlxMutex::Create(name);
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->AlreadyExisted());
  auto second = TlxMutex::Create(name);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->AlreadyExisted());

  test::TempFolder temp;
  Holder other(temp, name, false);
  ASSERT_TRUE(other.Ready());
  // Both objects above are still alive, so the name is there before the helper calls Create.
  EXPECT_EQ(other.Report(), "existed");
  other.Stop();
}

TEST(TlxMutex, OwnershipIsSeenAcrossProcesses) {
  std::string name = UniqueName("owner");
  test::TempFolder temp;
  Holder other(temp, name, true);
  ASSERT_TRUE(other.Ready());
  auto mine = TlxMutex::Create(name);
  ASSERT_NE(mine, nullptr);
  EXPECT_FALSE(mine->Lock(0));
  EXPECT_EQ(other.Stop(), 0);
  EXPECT_TRUE(mine->Lock(5000));
  mine->UnLock(false);
}

TEST(TlxMutex, RecursionCountAndForeignThreads) {
  std::string name = UniqueName("recursion");
  auto mutex = TlxMutex::Lock(name, 0);
  ASSERT_NE(mutex, nullptr);
  EXPECT_TRUE(mutex->Lock(0));
  // The probe needs a thread of its own because the owning thread could simply lock again. If it
  // does get the mutex, its object ends with the thread's function and gives the lock back.
  auto heldElsewhere = [&] {
    std::atomic<bool> obtained{false};
    std::thread probe([&] {
      auto other = TlxMutex::Create(name);
      obtained = other && other->Lock(0);
      mutex->UnLock(true);  // not ours on this thread: ignored
    });
    probe.join();
    return !obtained;
  };
  // Two locks were taken, so this release leaves one and the mutex stays held; the next one frees
  // it.
  mutex->UnLock(false);
  EXPECT_TRUE(heldElsewhere());
  mutex->UnLock(false);
  EXPECT_FALSE(heldElsewhere());

  EXPECT_TRUE(mutex->Lock(0));
  EXPECT_TRUE(mutex->Lock(0));
  // Passing true drops both locks in one call, where false takes off one.
  mutex->UnLock(true);
  EXPECT_FALSE(heldElsewhere());
}

TEST(TlxMutex, DestroyingAHeldObjectReleasesIt) {
  std::string name = UniqueName("destroy");
  auto keeper = TlxMutex::Create(name);  // keeps the name alive
  ASSERT_NE(keeper, nullptr);
  {
    auto held = TlxMutex::Lock(name, 0);
    ASSERT_NE(held, nullptr);
  }
  EXPECT_TRUE(keeper->Lock(0));
  keeper->UnLock(false);
  EXPECT_FALSE(TlxMutex::Lock(TlxMutex::Ptr{}, 0));
  EXPECT_NO_THROW(TlxMutex::UnLock(TlxMutex::Ptr{}));
}

}  // namespace
}  // namespace lx
