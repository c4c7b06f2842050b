#pragma once

#include <cstdint>
#include <string>

#include "transfer/ExportChecks.h"

namespace lx {

// Why an import of `Required` bytes cannot start: the temporary drive (`TempPath`) or the drive
// of the public documents folder (`DestRoot`) has less free space. The blocks are separated by
// an empty line ("\r\n" line breaks); "" when nothing stands in the way. A free space that
// cannot be found out is not checked.
std::string ImportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestRoot,
                                const TlxVolumeQueries& queries = TlxVolumeQueries::System());

}  // namespace lx
