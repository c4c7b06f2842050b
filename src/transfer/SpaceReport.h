#pragma once

#include <cstdint>
#include <string>

#include "transfer/TransferCheck.h"
#include "transfer/TransferEnvironment.h"

namespace lx {

// The figures of a space check: `required` bytes against the free space of the two folders.
TlxSpaceFigures MeasureSpace(std::int64_t required, std::string tempPath, std::string destFolder,
                             const TlxVolumeQueries& queries);

// Adds `block` to a message of several blocks, which are separated by an empty line.
void AddMessageBlock(std::string& message, const std::string& block);

// Adds the "Not enough space on the <drive> drive." block when `free` is known and below
// `required`; `drive` is "temporary" or "destination".
void AddSpaceShortage(std::string& message, const char* drive, std::int64_t required,
                      std::int64_t free, const std::string& location);

}  // namespace lx
