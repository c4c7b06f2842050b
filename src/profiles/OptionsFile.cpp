/*
 * Offers typed access to one section of an INI file held in memory. The section name in FTree
 * starts empty and goes along with each read and write, so SetTree comes before any use of keys.
 * ReadInteger passes the stored text through ParseInteger and falls back to the default.
 */
#include "profiles/OptionsFile.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string_view>

#include "profiles/FileHelpers.h"
#include "profiles/MemIniFile.h"

namespace lx {

namespace {

std::optional<int> ParseInteger(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  } else if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text.remove_prefix(2);
  }
  // from_chars takes a minus sign itself, so without this test "--5" would pass as 5.
  if (text.empty() || text.front() == '-' || text.front() == '+') return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (negative) value = -value;
  // Tested after the sign is applied, so "-2147483648" fits while "2147483648" and "$FFFFFFFF" do
  // not.
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(value);
}

}  // namespace

TlxOptionsFile::TlxOptionsFile(const std::string& fileName, bool forceCreate)
    : FIniFile(std::make_unique<TlxMemIniFile>(fileName)), FFileName(fileName) {
  // The missing file was loaded as empty, so this save creates it with no content.
  if (forceCreate && !PathExistsQuiet(fileName)) SaveChanges();
}

// Defined here because unique_ptr needs the complete TlxMemIniFile to delete it.
TlxOptionsFile::~TlxOptionsFile() = default;

bool TlxOptionsFile::ValueExists(const std::string& key) const {
  return FIniFile->ValueExists(FTree, key);
}

int TlxOptionsFile::ReadInteger(const std::string& key, int defaultValue) const {
  auto value = FIniFile->Value(FTree, key);
  if (!value) return defaultValue;
  return ParseInteger(*value).value_or(defaultValue);
}

std::string TlxOptionsFile::ReadString(const std::string& key,
                                       const std::string& defaultValue) const {
  return FIniFile->ReadString(FTree, key, defaultValue);
}

void TlxOptionsFile::WriteString(const std::string& key, const std::string& value) {
  FIniFile->WriteString(FTree, key, value);
}

void TlxOptionsFile::SaveChanges() {
  FIniFile->UpdateFile();
}

}  // namespace lx
