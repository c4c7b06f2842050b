#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lx {

// The renames of a media database fix-up, applied to one stored value at a time with the same
// result as running them one after the other as SQL statements (replace(), substr(), GLOB), but
// finding the renames that concern a value through hash maps instead of trying every one.
class TlxMediaNameMap {
 public:
  struct Rename {
    std::string oldName;
    std::string newName;
  };

  // In the order they apply:
  // - `wholeNames` rename a value that is the old name or ends in "\" or "/" followed by it (the
  //   end is replaced); each sees the value as the ones before it left it, so chains follow;
  // - `anywhere` replace every occurrence of the old name, left to right; each new name is the
  //   old one with the characters file names forbid replaced by "-";
  // - with `blanket`, : * ? " | become "-" everywhere but in the drive or "\\?\" prefix of a
  //   TEXT value.
  TlxMediaNameMap(std::vector<Rename> wholeNames, std::vector<Rename> anywhere, bool blanket);

  // False when some rename holds bytes on which SQL's character-counting functions and a
  // byte-wise reading could disagree (an empty name, a zero byte, a broken UTF-8 sequence): the
  // statements must then run one by one.
  bool Exact() const { return FExact; }

  enum class Outcome {
    Unchanged,
    Changed,
    // The value holds bytes the statements would read by characters differently (a zero byte,
    // a broken UTF-8 sequence), or is a BLOB holding a character the blanket replaces, which
    // GLOB matches or not depending on how the library was built: only running them tells.
    Undecided,
  };
  // `bytes` is a TEXT value's text (`text` true) or a BLOB's bytes; both are updated. A BLOB
  // that any rename or character replacement changes becomes TEXT, as SQL's replace() makes it.
  Outcome Apply(std::string& bytes, bool& text) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Index = std::unordered_map<std::string, std::vector<std::size_t>, Hash, std::equal_to<>>;

  bool ApplyWholeNames(std::string& bytes) const;
  bool ApplyAnywhere(std::string& bytes) const;

  std::vector<Rename> FWholeNames;
  std::vector<Rename> FAnywhere;
  bool FBlanket;
  bool FExact = true;
  Index FWholeByOld;                          // old name -> positions in FWholeNames, ascending
  Index FAnywhereByNew;                       // new name -> positions in FAnywhere, ascending
  std::vector<std::size_t> FAnywhereLengths;  // the distinct lengths of FAnywhere's names
};

}  // namespace lx
