/*
 * Binds the queries of the checks to the real system's functions.
 */
#include "transfer/TransferEnvironment.h"

#include "platform/FileSystem.h"
#include "platform/Paths.h"
#include "profiles/HostFolders.h"
#include "profiles/HostRunning.h"
#include "profiles/VolumeQueries.h"
#include "transfer/WriteProbe.h"

namespace lx {

TlxVolumeQueries TlxVolumeQueries::System() {
  return {GetFreeSpaceBytes, GetFileSystemName};
}

TlxTransferEnvironment TlxTransferEnvironment::System() {
  // The values are matched to the fields by position. The temporary and documents folders have the
  // same function type, so swapping them would still compile and send the checks to the wrong
  // folder.
  return {IsHostRunning,
          platform::TempFolder,
          CommonDocumentsPath,
          [](const std::string& path) { return platform::FileExists(path); },
          TlxVolumeQueries::System(),
          WriteProblemIn,
          [] { return TlxProfilesMgr::GetInstalledVersions(); },
          [] { return TlxProfilesMgr::GetProfilesList(); }};
}

}  // namespace lx
