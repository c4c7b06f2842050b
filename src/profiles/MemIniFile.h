#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lx {

// An INI file held in memory. Loading and saving retry for about four seconds while the file
// cannot be read or written (another program may hold it for a moment), then raise lx::Error.
// Text is UTF-8; a byte-order mark is skipped on reading and kept on writing. Section and key
// names compare without regard to (ASCII) case.
class TlxMemIniFile {
 public:
  // Loads the file; a missing file is an empty one.
  explicit TlxMemIniFile(const std::string& fileName);
  // Reads INI `text` already in memory (a descriptor taken from an archive), as loading a file of
  // those bytes would; `fileName` is only where UpdateFile() would write.
  static TlxMemIniFile FromText(std::string_view text, const std::string& fileName = "");

  const std::string& FileName() const { return FFileName; }

  bool SectionExists(std::string_view section) const;
  bool ValueExists(std::string_view section, std::string_view key) const;
  // The value of the first `key` in the first section of that name, or nullopt.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  std::string ReadString(std::string_view section, std::string_view key,
                         const std::string& defaultValue) const;
  // Sets the value in memory; nothing reaches the file before UpdateFile().
  void WriteString(std::string_view section, std::string_view key, const std::string& value);

  // Writes the sections back to the file (created or replaced, flushed to disk).
  void UpdateFile();

  // Replaces the sections by those of INI `text`.
  void SetText(std::string_view text);
  // The sections as INI text, lines ending in CR LF.
  std::string Text() const;

 private:
  // Names folded to lower case, mapped to the position of the first entry of that name. A
  // descriptor from another computer may hold many thousands of sections or keys; look-ups by
  // hash keep loading and reading it proportional to its size.
  using NameIndex = std::unordered_map<std::string, std::size_t>;

  struct Section {
    std::string name;
    // Every key line in file order, repeated names included (they are written back).
    std::vector<std::pair<std::string, std::string>> keys;
    NameIndex keyIndex;

    void AddKey(std::string_view key, std::string_view value);
    const std::string* Find(std::string_view key) const;
  };

  TlxMemIniFile() = default;
  void LoadFile();
  void SaveFile(const std::string& content) const;
  const Section* FindSection(std::string_view name) const;
  // Adds a section unless one of that name exists; nullptr when it does.
  Section* AddSection(std::string_view name);

  std::string FFileName;
  std::vector<Section> FSections;
  NameIndex FSectionIndex;
  bool FByteOrderMark = false;
};

}  // namespace lx
