#pragma once

// A file that must be new, as the export's temporary archive is: created exclusively under a
// name stamped with the local time.

#include <memory>
#include <string>

#include "platform/File.h"

namespace lx {

// The current local date and time as "yyyymmddhhnnss".
std::string LocalTimeStamp();

// Creates a new, empty file `folder` + `stem` + `extension`, exclusively: when the name is taken
// (another export started in the same second), "_1", "_2", ... is added to the stem until a free
// name is found. `folder` ends in a delimiter.
std::unique_ptr<platform::File> CreateExclusiveFile(const std::string& folder,
                                                    const std::string& stem,
                                                    const std::string& extension);

}  // namespace lx
