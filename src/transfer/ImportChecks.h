#pragma once

#include <cstdint>
#include <string>

#include "transfer/TransferCheck.h"
#include "transfer/TransferEnvironment.h"
#include "transfer/TransferRequests.h"

namespace lx {

// The checks before an import, in their order: the host must not run; the archive file must
// exist; a version to import into must be installed; a profile must be chosen from the loaded
// manifest; the temporary drive and the drive of the public documents folder must have room.
// The first refusal ends the checks.
TlxTransferCheck CheckImport(const TlxImportRequest& request, const TlxTransferEnvironment& env);

// The same checks in two halves, for a front end that reads the archive and chooses its
// profiles only after the first three checks: those that need no manifest, and the rest.
TlxTransferCheck CheckImportSource(const TlxImportRequest& request,
                                   const TlxTransferEnvironment& env);
TlxTransferCheck CheckImportSelection(const TlxImportRequest& request,
                                      const TlxTransferEnvironment& env);

// Why an import of `Required` bytes cannot start: the temporary drive (`TempPath`) or the drive
// of the public documents folder (`DestRoot`) has less free space. The blocks are separated by
// an empty line ("\r\n" line breaks); "" when nothing stands in the way. A free space that
// cannot be found out is not checked.
std::string ImportSpaceProblems(const TlxSpaceFigures& figures);
std::string ImportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestRoot,
                                const TlxVolumeQueries& queries = TlxVolumeQueries::System());

}  // namespace lx
