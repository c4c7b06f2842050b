#include "archive/MediaNameMap.h"

#include <algorithm>
#include <utility>

namespace lx {

namespace {

bool IsDelimiter(char c) {
  return c == '\\' || c == '/';
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether SQL's character functions (length(), substr()) split `text` into characters exactly
// where a byte-wise reading expects it: no zero byte (they stop there) and no continuation byte
// that starts a character of its own (at the start, or after an ASCII byte).
bool SplitsAsUtf8(std::string_view text) {
  char previous = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return false;
    if (IsContinuation(c) && (i == 0 || static_cast<unsigned char>(previous) < 0x80)) return false;
    previous = c;
  }
  return true;
}

// Whether `value` is `path` or ends in a delimiter followed by it.
bool NamesPath(std::string_view value, std::string_view path) {
  if (value.size() < path.size() || value.substr(value.size() - path.size()) != path) return false;
  return value.size() == path.size() || IsDelimiter(value[value.size() - path.size() - 1]);
}

}  // namespace

TlxMediaNameMap::TlxMediaNameMap(std::vector<Rename> renames) : FRenames(std::move(renames)) {
  for (std::size_t i = 0; i < FRenames.size(); ++i) {
    const Rename& r = FRenames[i];
    if (r.oldName.empty() || !SplitsAsUtf8(r.oldName) || !SplitsAsUtf8(r.newName)) FExact = false;
    for (const std::string& other : r.unless) {
      if (other.empty() || !SplitsAsUtf8(other)) FExact = false;
    }
    FByOld[r.oldName].push_back(i);
  }
}

// Repeatedly the first rename after the last one applied whose old name is the whole value or
// (unless it takes whole values only) its end after a delimiter, and whose other paths the value
// does not name. A value has few delimiters, so few ends to look up.
TlxMediaNameMap::Outcome TlxMediaNameMap::Apply(std::string& bytes, bool text) const {
  if (!text) return Outcome::Unchanged;
  if (!SplitsAsUtf8(bytes)) return Outcome::Undecided;
  bool changed = false;
  std::size_t next = 0;
  while (true) {
    std::size_t best = FRenames.size();
    const auto consider = [&](std::size_t start) {
      const auto found = FByOld.find(std::string_view(bytes).substr(start));
      if (found == FByOld.end()) return;
      for (auto it = std::lower_bound(found->second.begin(), found->second.end(), next);
           it != found->second.end() && *it < best; ++it) {
        const Rename& r = FRenames[*it];
        if (start != 0 && r.wholeValueOnly) continue;
        if (std::any_of(r.unless.begin(), r.unless.end(),
                        [&](const std::string& other) { return NamesPath(bytes, other); })) {
          continue;
        }
        best = *it;
        return;
      }
    };
    consider(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (IsDelimiter(bytes[i])) consider(i + 1);
    }
    if (best == FRenames.size()) return changed ? Outcome::Changed : Outcome::Unchanged;
    const Rename& r = FRenames[best];
    bytes.replace(bytes.size() - r.oldName.size(), r.oldName.size(), r.newName);
    changed = true;
    next = best + 1;
  }
}

}  // namespace lx
