#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lx {

// The renames of a media database fix-up, applied to one stored value at a time with the same
// result as running them one after the other as SQL statements (substr(), comparisons), but
// finding the renames that concern a value through a hash map instead of trying every one.
class TlxMediaNameMap {
 public:
  struct Rename {
    std::string oldName;
    std::string newName;
    // Only a value that is the old name as a whole; otherwise also a value that ends in "\" or
    // "/" followed by it (the end is replaced).
    bool wholeValueOnly = false;
    // Longer paths that end in the old name: a value naming one of them, as a whole or after a
    // delimiter, names another file and is left to other renames.
    std::vector<std::string> unless;
  };

  // In the order they apply; each sees the value as the ones before it left it.
  explicit TlxMediaNameMap(std::vector<Rename> renames);

  // False when some rename holds bytes on which SQL's character-counting functions and a
  // byte-wise reading could disagree (an empty name, a zero byte, a broken UTF-8 sequence): the
  // statements must then run one by one.
  bool Exact() const { return FExact; }

  enum class Outcome {
    Unchanged,
    Changed,
    // The value holds bytes the statements would read by characters differently (a zero byte,
    // a broken UTF-8 sequence): only running them tells.
    Undecided,
  };
  // `bytes` is a TEXT value's text (`text` true) or a BLOB's bytes; a BLOB never equals a name
  // given as text, nor does any end of it, so it stays as it is.
  Outcome Apply(std::string& bytes, bool text) const;

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const {
      return std::hash<std::string_view>{}(text);
    }
  };
  using Index = std::unordered_map<std::string, std::vector<std::size_t>, Hash, std::equal_to<>>;

  std::vector<Rename> FRenames;
  bool FExact = true;
  Index FByOld;  // old name -> positions in FRenames, ascending
};

}  // namespace lx
