#pragma once

#include <cstdint>
#include <string>

#include "transfer/TransferCheck.h"
#include "transfer/TransferEnvironment.h"
#include "transfer/TransferRequests.h"

namespace lx {

// The checks before an export, in their order: the host must not run; a destination must be
// chosen; a profile must be chosen; the temporary and destination drives must have room and,
// for an archive that may reach 4 GiB, must not be FAT32. The first refusal ends the checks.
TlxTransferCheck CheckExport(const TlxExportRequest& request, const TlxTransferEnvironment& env);

// The same checks in two halves, for a front end that chooses the profiles only after it knows
// the host is not running: the host check alone, and the checks after it.
TlxTransferCheck CheckExportHost(const TlxTransferEnvironment& env);
TlxTransferCheck CheckExportRequest(const TlxExportRequest& request,
                                    const TlxTransferEnvironment& env);

// The folder part of an archive path: up to and including its last delimiter or drive colon;
// "" when it has neither.
std::string DestFolderOf(const std::string& archivePath);

// Why an export of `Required` bytes cannot start: the temporary or destination drive too small,
// or formatted FAT32 while the archive may reach 4 GiB. The blocks are separated by an empty
// line ("\r\n" line breaks); "" when nothing stands in the way.
std::string ExportSpaceProblems(const TlxSpaceFigures& figures, const TlxVolumeQueries& queries);
std::string ExportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestFolder,
                                const TlxVolumeQueries& queries = TlxVolumeQueries::System());

}  // namespace lx
