#include "transfer/ImportChecks.h"

#include "profiles/ByteSize.h"

namespace lx {

std::string ImportSpaceProblems(std::int64_t Required, const std::string& TempPath,
                                const std::string& DestRoot, const TlxVolumeQueries& queries) {
  const std::int64_t tempFree = queries.FreeSpaceBytes(TempPath);
  const std::int64_t destFree = queries.FreeSpaceBytes(DestRoot);
  std::string message;
  if (tempFree >= 0 && tempFree < Required) {
    message = "Not enough space on the temporary drive.\r\nRequired: " + FormatByteSize(Required) +
              "\r\nAvailable: " + FormatByteSize(tempFree) + "\r\nLocation: " + TempPath;
  }
  if (destFree >= 0 && destFree < Required) {
    if (!message.empty()) message += "\r\n\r\n";
    message +=
        "Not enough space on the destination drive.\r\nRequired: " + FormatByteSize(Required) +
        "\r\nAvailable: " + FormatByteSize(destFree) + "\r\nLocation: " + DestRoot;
  }
  return message;
}

}  // namespace lx
