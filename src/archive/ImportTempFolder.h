#pragma once

#include <string>
#include <vector>

namespace lx {

// The folder an import unpacks its archive into: "LYProfileImport_" + the local time stamp in
// the user's temporary folder, created exclusively ("_1", "_2", ... added while the name is
// taken, for instance by another import started in the same second). Removed with everything in
// it when the object goes, however the import ends, as far as the system lets it.
class TlxImportTempFolder {
 public:
  // `leftovers`, when given, receives a line for each thing the removal had to leave, naming it
  // and the system's cause: the user is told, since nobody else looks there.
  explicit TlxImportTempFolder(std::vector<std::string>* leftovers = nullptr);
  ~TlxImportTempFolder();
  TlxImportTempFolder(const TlxImportTempFolder&) = delete;
  TlxImportTempFolder& operator=(const TlxImportTempFolder&) = delete;

  // The folder, ending in a delimiter.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  std::vector<std::string>* leftovers_;
};

// Creates a new folder `parent` + `stem`, or with "_1", "_2", ... added when that name is taken;
// returns its path, ending in a delimiter. lx::Error when it cannot be created for another reason.
std::string CreateExclusiveFolder(const std::string& parent, const std::string& stem);

}  // namespace lx
