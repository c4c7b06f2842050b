#pragma once

#include <cstdint>
#include <string>

namespace lx::test {

// A fresh folder under the system's temporary folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in the path delimiter.
  const std::string& Path() const { return path_; }
  // Path() + relative, with "/" in `relative` turned into the native delimiter.
  std::string operator/(const std::string& relative) const;

 private:
  std::string path_;
};

// Writes `content` to `path`, creating the missing folders on the way.
void WriteFile(const std::string& path, const std::string& content);
// Creates a folder and its missing parents.
void MakeFolder(const std::string& path);
// `relative` with "/" turned into the native delimiter.
std::string Native(std::string relative);

// The sample host tree the generator wrote for this build (ProgramData, Public Documents).
std::string SampleHostDir();

}  // namespace lx::test
