/*
 * Gathers the figures of a space check and words the shortages, appending each as a block to one
 * message, so that two short drives are reported together.
 */
#include "transfer/SpaceReport.h"

#include <utility>

#include "profiles/ByteSize.h"

namespace lx {

TlxSpaceFigures MeasureSpace(std::int64_t required, std::string tempPath, std::string destFolder,
                             const TlxVolumeQueries& queries) {
  TlxSpaceFigures figures;
  figures.Required = required;
  figures.TempPath = std::move(tempPath);
  // Asks with the stored member because the parameter has just been moved from; the destination
  // below follows the same order.
  figures.TempFree = queries.FreeSpaceBytes(figures.TempPath);
  figures.DestFolder = std::move(destFolder);
  figures.DestFree = queries.FreeSpaceBytes(figures.DestFolder);
  return figures;
}

void AddMessageBlock(std::string& message, const std::string& block) {
  if (!message.empty()) message += "\r\n\r\n";
  message += block;
}

// Free space equal to `required` is enough: for 100 bytes, 100 free adds nothing and 99 adds a
// block.
void AddSpaceShortage(std::string& message, const char* drive, std::int64_t required,
                      std::int64_t free, const std::string& location) {
  // A free space that cannot be found out is not held against the run.
  if (free < 0 || free >= required) return;
  AddMessageBlock(message, std::string("Not enough space on the ") + drive +
                               " drive.\r\nRequired: " + FormatByteSize(required) +
                               "\r\nAvailable: " + FormatByteSize(free) +
                               "\r\nLocation: " + location);
}

}  // namespace lx
