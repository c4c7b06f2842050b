/*
 * Tests a folder by creating and removing a file in it, and turns a problem into a refusal.
 */
#include "transfer/WriteProbe.h"

#include <exception>

#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/FreeName.h"
#include "platform/PathParts.h"
#include "platform/Paths.h"

namespace lx {

std::string WriteProblemIn(const std::string& folder, bool mustExist) {
  std::string base = folder;
  if (!mustExist) {
    // Climbs one level per round: if only `/a` exists, `/a/b/c` becomes `/a/b`, then `/a`.
    // Delimiters are stripped before each step up.
    while (!base.empty() && !platform::DirectoryExists(base)) {
      while (!base.empty() && platform::IsPathDelim(base.back())) base.pop_back();
      base = platform::ParentFolder(base);
    }
    // Nothing on the path exists, so the probe uses the folder as it was given.
    if (base.empty()) base = folder;
  }
  if (!base.empty() && !platform::IsPathDelim(base.back())) base += platform::kPathDelim;
  std::string probe;
  try {
    probe = platform::CreateUnderFreeName(
        platform::NumberedNames(base + "LYProfileWriteTest", "_", ".tmp"),
        [](const std::string& path) {
          platform::File file(path, platform::File::Mode::CreateNew);
          // Closed before the removal below, since Windows can refuse to delete a file that is
          // still open.
          file.Close();
          return path;
        });
  } catch (const std::exception& e) {
    return e.what();
  }
  try {
    platform::RemoveFile(probe);
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

TlxTransferCheck CheckWritable(const std::string& folder, bool mustExist,
                               const TlxTransferEnvironment& env) {
  // An unset query means the check is skipped; calling an empty std::function would throw.
  if (!env.WriteProblem) return {};
  const std::string problem = env.WriteProblem(folder, mustExist);
  if (problem.empty()) return {};
  return TlxTransferCheck::Refused(
      TlxRefusal::NotWritable, TlxNotice::ErrorDialog,
      "Cannot write to the destination folder.\r\nLocation: " + folder + "\r\n\r\n" + problem);
}

}  // namespace lx
