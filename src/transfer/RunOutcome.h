#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "archive/ProfileArchiver.h"

namespace lx {

// How an export or an import ended.
enum class TlxRunEnd { Succeeded, Failed, Cancelled };

enum class TlxRunKind { Export, Import };

struct TlxRunOutcome {
  TlxRunKind Kind = TlxRunKind::Export;
  TlxRunEnd End = TlxRunEnd::Succeeded;
  // The result text for the user ("\r\n" line breaks).
  std::string Text;
  // The engine's message when the run failed, "" otherwise.
  std::string ErrorMessage;
  // Export only: the archive written and its size, -1 when it could not be read afterwards.
  // Empty unless the export succeeded.
  std::string ArchivePath;
  std::int64_t ArchiveSizeBytes = -1;
  // Import only: the warning the import left (profiles installed, media databases not patched).
  std::string Warning;
  // Import only: each profile installed, also those installed before a failure or cancellation.
  std::vector<TlxImportedProfile> Imported;
  // Import only: the profile (as the manifest names it) whose copy the run stopped in, "" when
  // it stopped between profiles or finished.
  std::string Interrupted;
  // What the run's clean-up could not remove, one line each naming the path and the system's
  // cause: the user is told, since nobody else will look there.
  std::vector<std::string> Leftovers;
};

// Runs `body` and returns the message of whatever it raised, nothing when it returned. A run
// goes on a worker thread, from which no exception may escape.
std::optional<std::string> ErrorOfRun(const std::function<void()>& body);

}  // namespace lx
