/*
 * Lets a hook make file calls fail on demand. RaiseIfFaulted asks the hook for a cause and throws
 * the matching exception, with FailureAction supplying the wording unless the caller gives its
 * own. The hook sits in one process-wide atomic pointer, null until SetFaultHook installs one.
 */
#include "platform/FaultInjection.h"

#include "platform/Error.h"
#include "platform/FileError.h"

namespace lx::platform {

namespace detail {
std::atomic<FaultHook*> g_faultHook{nullptr};

void RaiseIfFaulted(FaultHook& hook, FileCall call, const std::string& path, const char* action) {
  const std::string cause = hook.FailureFor(call, path);
  // An empty cause means the hook lets this call proceed.
  if (cause.empty()) return;
  const std::string what = action != nullptr ? action : FailureAction(call);
  // Calls on a file's contents throw FileError; folder, rename, delete and query calls break out
  // to the plain Error below.
  switch (call) {
    case FileCall::OpenForRead:
    case FileCall::Create:
    case FileCall::Read:
    case FileCall::Write:
    case FileCall::Sync:
    case FileCall::Close:
      throw FileError(what, path, cause);
    case FileCall::CreateFolder:
    case FileCall::Remove:
    case FileCall::Rename:
    case FileCall::ListOpen:
    case FileCall::ListNext:
    case FileCall::Stat:
    case FileCall::RemoveFolder:
    case FileCall::SpaceQuery:
      break;
  }
  // A rename of a.txt with cause "Denied." reads: Cannot rename file "a.txt". Denied.
  throw Error(what + " \"" + path + "\". " + cause);
}
}  // namespace detail

const char* FailureAction(FileCall call) {
  switch (call) {
    case FileCall::OpenForRead:
      return "Cannot open file";
    case FileCall::Create:
      return "Cannot create file";
    case FileCall::Read:
      return "Cannot read file";
    case FileCall::Write:
    case FileCall::Sync:
    case FileCall::Close:
      return "Cannot write file";
    case FileCall::CreateFolder:
      return "Cannot create folder";
    case FileCall::Remove:
      return "Cannot delete file";
    case FileCall::Rename:
      return "Cannot rename file";
    case FileCall::ListOpen:
    case FileCall::ListNext:
      return "Cannot read folder";
    case FileCall::Stat:
      return "Cannot read the attributes of";
    case FileCall::RemoveFolder:
      return "Cannot delete folder";
    case FileCall::SpaceQuery:
      return "Cannot query the drive of";
  }
  return "Cannot use file";
}

void SetFaultHook(FaultHook* hook) {
  // Ownership stays with the caller, so the hook must outlive its use. Release order makes its
  // setup visible to threads that load the pointer with acquire.
  detail::g_faultHook.store(hook, std::memory_order_release);
}

}  // namespace lx::platform
