#pragma once

#include <atomic>
#include <string>

// A seam for tests that make file-system calls fail on purpose, so that every way an export or
// an import can break is tried, not only the few a real disk can be made to show. Production
// code never installs a hook: each call then costs one atomic load.
namespace lx::platform {

// The kinds of call a hook is asked about, with the calls of File.h and FileSystem.h they stand
// for.
enum class FileCall {
  OpenForRead,   // File in Mode::Read or Mode::ReadWrite
  Create,        // File in Mode::CreateAlways or Mode::CreateNew
  Read,          // File::Read, and the reading side of CopyRange
  Write,         // File::Write, and the writing side of CopyRange
  Sync,          // File::Sync and File::Flush
  CreateFolder,  // CreateFolder and CreateFolderTree
  Remove,        // RemoveFile, and each file a folder's removal deletes
  Rename,        // RenameFile
  ListOpen,      // FolderEnumeration's opening of its folder
  ListNext,      // FolderEnumeration::Next
  Stat,          // the attributes of each entry FolderEnumeration::Next hands out
  Close,         // File::Close
  RemoveFolder,  // RemoveFolderTree, and each folder a removal deletes
  SpaceQuery,    // FreeSpaceOf and FileSystemNameOf
};
inline constexpr int kFileCallKinds = 14;

// "Cannot write file" and the like: the action text a real failure of `call` carries.
const char* FailureAction(FileCall call);

// Decides, before each call, whether it fails. Asked from every thread that touches files, so an
// implementation guards its own state.
class FaultHook {
 public:
  virtual ~FaultHook() = default;
  // The system's cause to fail the call with, such as "There is not enough space on the disk.",
  // or "" to let the call run.
  virtual std::string FailureFor(FileCall call, const std::string& path) = 0;
};

// Installs `hook` (nullptr removes it). The hook must outlive every call made while installed.
void SetFaultHook(FaultHook* hook);

namespace detail {
extern std::atomic<FaultHook*> g_faultHook;
void RaiseIfFaulted(FaultHook& hook, FileCall call, const std::string& path, const char* action);
}  // namespace detail

// Raises what a real failure of `call` on `path` raises when the installed hook says so: a
// FileError for the calls of File, an lx::Error worded alike for those of FileSystem.h.
// `action` replaces FailureAction's text where one kind stands for calls worded differently.
inline void FaultPoint(FileCall call, const std::string& path, const char* action = nullptr) {
  if (FaultHook* hook = detail::g_faultHook.load(std::memory_order_acquire)) {
    detail::RaiseIfFaulted(*hook, call, path, action);
  }
}

// For calls that answer false instead of raising.
inline bool FaultStrikes(FileCall call, const std::string& path) {
  FaultHook* hook = detail::g_faultHook.load(std::memory_order_acquire);
  return hook != nullptr && !hook->FailureFor(call, path).empty();
}

// For calls that report a failure instead of raising: the cause the hook gives, "" for none.
inline std::string InjectedCause(FileCall call, const std::string& path) {
  FaultHook* hook = detail::g_faultHook.load(std::memory_order_acquire);
  return hook != nullptr ? hook->FailureFor(call, path) : std::string();
}

}  // namespace lx::platform
