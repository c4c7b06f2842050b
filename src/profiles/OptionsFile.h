#pragma once

#include <memory>
#include <string>

namespace lx {

class TlxMemIniFile;

// Key/value access to one section (`Tree`) of an INI file such as a profile descriptor.
// Changes stay in memory until SaveChanges(); destroying the object drops them.
class TlxOptionsFile {
 public:
  // Loads `fileName` (UTF-8; retrying while it cannot be read). With `forceCreate`, a missing
  // file is created empty.
  TlxOptionsFile(const std::string& fileName, bool forceCreate);
  ~TlxOptionsFile();
  TlxOptionsFile(const TlxOptionsFile&) = delete;
  TlxOptionsFile& operator=(const TlxOptionsFile&) = delete;

  const std::string& Tree() const { return FTree; }
  void SetTree(const std::string& tree) { FTree = tree; }
  const std::string& FileName() const { return FFileName; }

  bool ValueExists(const std::string& key) const;
  // The value as an integer: decimal with an optional sign, or hexadecimal after "$" or "0x";
  // `defaultValue` when the key is missing or its text is no number that fits.
  int ReadInteger(const std::string& key, int defaultValue = 0) const;
  std::string ReadString(const std::string& key, const std::string& defaultValue = {}) const;
  void WriteString(const std::string& key, const std::string& value);
  void SaveChanges();

 private:
  std::unique_ptr<TlxMemIniFile> FIniFile;
  std::string FFileName;
  std::string FTree;
};

}  // namespace lx
