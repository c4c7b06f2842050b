#pragma once

#include <string>

#include "transfer/TransferCheck.h"
#include "transfer/TransferEnvironment.h"

namespace lx {

// Proves that files can be written in `folder` by creating a small file there and removing it
// again. "" when both worked; otherwise the system's message naming the path and the cause.
// Runs before the work starts, so that a read-only or vanished destination is found at once
// rather than after the whole archive has been built.
// With `mustExist` false the run creates the folder itself: the nearest folder on its path that
// exists is probed instead, as that is where the run's first folder will be made.
std::string WriteProblemIn(const std::string& folder, bool mustExist = true);

// Refuses with NotWritable, as an error dialog, when the environment finds that `folder` takes
// no files: the run would otherwise fail only at its end.
TlxTransferCheck CheckWritable(const std::string& folder, bool mustExist,
                               const TlxTransferEnvironment& env);

}  // namespace lx
