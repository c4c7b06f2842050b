#include "archive/MediaNameMap.h"

#include <algorithm>
#include <utility>

#include "profiles/FileHelpers.h"

namespace lx {

namespace {

bool IsDelimiter(char c) {
  return c == '\\' || c == '/';
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Whether SQL's character functions (length(), substr(), instr()) split `text` into characters
// exactly where a byte-wise reading expects it: no zero byte (they stop there) and no
// continuation byte that starts a character of its own (at the start, or after an ASCII byte).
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

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The prefix that makes the value a path and keeps its colon or question mark: "C:\" (2),
// "\\?\C:\" or "\\.\C:\" (6), other "\\?\" and "\\.\" forms (4); 0 for none.
std::size_t KeptPrefix(std::string_view v) {
  if (v.size() >= 3 && IsLetter(v[0]) && v[1] == ':' && IsDelimiter(v[2])) return 2;
  const bool extended = v.size() >= 4 && IsDelimiter(v[0]) && IsDelimiter(v[1]) &&
                        (v[2] == '?' || v[2] == '.') && IsDelimiter(v[3]);
  if (!extended) return 0;
  if (v.size() >= 7 && IsLetter(v[4]) && v[5] == ':' && IsDelimiter(v[6])) return 6;
  return 4;
}

// In the order the statements replace them.
constexpr char kBlanketCharacters[] = {':', '*', '?', '"', '|'};

// SQL's replace(): every occurrence, left to right, none overlapping.
bool ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  std::size_t at = text.find(from);
  if (at == std::string::npos) return false;
  std::string result;
  result.reserve(text.size());
  std::size_t done = 0;
  for (; at != std::string::npos; at = text.find(from, done)) {
    result.append(text, done, at - done);
    result += to;
    done = at + from.size();
  }
  result.append(text, done, std::string::npos);
  text = std::move(result);
  return true;
}

}  // namespace

TlxMediaNameMap::TlxMediaNameMap(std::vector<Rename> wholeNames, std::vector<Rename> anywhere,
                                 bool blanket)
    : FWholeNames(std::move(wholeNames)), FAnywhere(std::move(anywhere)), FBlanket(blanket) {
  for (std::size_t i = 0; i < FWholeNames.size(); ++i) {
    const Rename& r = FWholeNames[i];
    if (r.oldName.empty() || !SplitsAsUtf8(r.oldName) || !SplitsAsUtf8(r.newName)) FExact = false;
    FWholeByOld[r.oldName].push_back(i);
  }
  for (std::size_t i = 0; i < FAnywhere.size(); ++i) {
    const Rename& r = FAnywhere[i];
    // instr() steps over continuation bytes: a name starting with one could be missed by it
    // where replace() would find it. The new name must be the repaired old one, or the
    // look-up by repaired text below would miss it.
    if (r.oldName.empty() || IsContinuation(r.oldName[0]) ||
        r.newName != SanitizeFileName(r.oldName)) {
      FExact = false;
    }
    FAnywhereByNew[r.newName].push_back(i);
    if (std::find(FAnywhereLengths.begin(), FAnywhereLengths.end(), r.oldName.size()) ==
        FAnywhereLengths.end()) {
      FAnywhereLengths.push_back(r.oldName.size());
    }
  }
}

// Repeatedly the first rename after the last one applied whose old name is the whole value or
// its end after a delimiter. A value has few delimiters, so few ends to look up.
bool TlxMediaNameMap::ApplyWholeNames(std::string& bytes) const {
  bool changed = false;
  std::size_t next = 0;
  while (true) {
    std::size_t best = FWholeNames.size();
    const auto consider = [&](std::size_t start) {
      const auto found = FWholeByOld.find(std::string_view(bytes).substr(start));
      if (found == FWholeByOld.end()) return;
      const auto it = std::lower_bound(found->second.begin(), found->second.end(), next);
      if (it != found->second.end()) best = std::min(best, *it);
    };
    consider(0);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (IsDelimiter(bytes[i])) consider(i + 1);
    }
    if (best == FWholeNames.size()) return changed;
    const Rename& r = FWholeNames[best];
    bytes.replace(bytes.size() - r.oldName.size(), r.oldName.size(), r.newName);
    changed = true;
    next = best + 1;
  }
}

// Each of these renames only turns forbidden bytes of the old name into "-", so wherever one
// matches, at any point of the sequence, its new name equals the repaired value at that place,
// and the match covers a forbidden byte of the value. Looking up the repaired value's pieces
// around its forbidden bytes finds every rename that can match; only those are applied, in
// their order.
bool TlxMediaNameMap::ApplyAnywhere(std::string& bytes) const {
  const std::string repaired = SanitizeFileName(bytes);
  std::vector<std::size_t> forbidden;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (repaired[i] != bytes[i]) forbidden.push_back(i);
  }
  if (forbidden.empty()) return false;
  std::vector<std::size_t> candidates;
  const std::string_view view(repaired);
  for (std::size_t length : FAnywhereLengths) {
    if (length > bytes.size()) continue;
    std::size_t from = 0;  // starts below this one were looked up already
    for (std::size_t position : forbidden) {
      const std::size_t first = std::max(from, position + 1 >= length ? position + 1 - length : 0);
      const std::size_t last = std::min(position, bytes.size() - length);
      for (std::size_t start = first; start <= last; ++start) {
        const auto found = FAnywhereByNew.find(view.substr(start, length));
        if (found == FAnywhereByNew.end()) continue;
        for (std::size_t index : found->second) {
          if (FAnywhere[index].oldName.size() == length) candidates.push_back(index);
        }
      }
      from = std::max(from, last + 1);
    }
  }
  std::sort(candidates.begin(), candidates.end());
  candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
  bool changed = false;
  for (std::size_t index : candidates) {
    changed = ReplaceAll(bytes, FAnywhere[index].oldName, FAnywhere[index].newName) || changed;
  }
  return changed;
}

TlxMediaNameMap::Outcome TlxMediaNameMap::Apply(std::string& bytes, bool& text) const {
  if (text && !SplitsAsUtf8(bytes)) return Outcome::Undecided;
  bool changed = false;
  // A BLOB never equals a name given as text, nor does any end of it.
  if (text) changed = ApplyWholeNames(bytes);
  if (!FAnywhere.empty() && ApplyAnywhere(bytes)) {
    changed = true;
    text = true;
  }
  if (FBlanket) {
    // One character after the other: once a character was replaced the value is TEXT, and the
    // next character sees its prefix. Whether GLOB matches a BLOB at all depends on how the
    // library was built (Debian's never does; a plain build does), so a BLOB that holds one of
    // the characters is left to the statements, which ask the library itself.
    for (char character : kBlanketCharacters) {
      if (!text && bytes.find(character) != std::string::npos) return Outcome::Undecided;
      const std::size_t kept = text ? KeptPrefix(bytes) : 0;
      const auto begin = bytes.begin() + static_cast<std::ptrdiff_t>(kept);
      if (std::find(begin, bytes.end(), character) == bytes.end()) continue;
      // substr() of a TEXT value stops at a zero byte.
      if (text && bytes.find('\0') != std::string::npos) return Outcome::Undecided;
      std::replace(begin, bytes.end(), character, '-');
      changed = true;
      text = true;
    }
  }
  return changed ? Outcome::Changed : Outcome::Unchanged;
}

}  // namespace lx
