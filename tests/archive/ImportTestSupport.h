#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "TempRedirect.h"

namespace lx::test {

// A host of its own for import tests: Lyrimo 7 and 8 installed below a fresh folder, which the
// engine is pointed at for the test's life.
class ImportHost {
 public:
  ImportHost();
  ~ImportHost();
  ImportHost(const ImportHost&) = delete;
  ImportHost& operator=(const ImportHost&) = delete;

  const TempFolder& Root() const { return root_; }
  // The folder imported data folders go into, and version 3's descriptor folder, both ending in
  // a delimiter.
  std::string DataRoot() const;
  std::string ProfilesRoot(int version = 3) const;
  // Every file and folder below the root, relative, "/"-separated, sorted (the temporary
  // folder "tmp" included).
  std::set<std::string> Tree() const;
  // The process's temporary folder while the host lives.
  std::string TempRoot() const;

 private:
  TempFolder root_;
  // A temporary folder of its own, so that what an import leaves there is this test's alone.
  TempRedirect temp_{root_ / "tmp"};
};

// Writes an archive of (member name, data) pairs, in order, with TlxZipWriter.
void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, std::string>>& members);

// A manifest document listing `names`, each with 100 bytes of data.
std::string ManifestFor(const std::vector<std::string>& names);

// A descriptor's text as the host writes it.
std::string DescriptorText(const std::string& dataFolder);

// The names of the import's temporary folders now in the temporary folder.
std::set<std::string> ImportTempFolders();

}  // namespace lx::test
