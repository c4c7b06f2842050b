/*
 * Parses INI text into ordered sections and writes them back. Loading and SetText fill FSections
 * together with FSectionIndex, which maps folded names to positions; look-ups and WriteString go
 * through the indexes, while Text walks the vectors so that file order survives. Changes stay in
 * memory until UpdateFile, which saves under the same retry loop that loading uses. Comments,
 * lines before the first section and the bodies of repeated sections are dropped in parsing, so a
 * save does not bring them back.
 */
#include "profiles/MemIniFile.h"

#include <chrono>
#include <random>
#include <thread>

#include "platform/Error.h"
#include "platform/File.h"
#include "platform/FileSystem.h"
#include "platform/Utf8.h"
#include "profiles/FileHelpers.h"

namespace lx {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr auto kRetryPeriod = std::chrono::milliseconds(4000);

// Control characters count as blank too. The cast matters where char is signed: UTF-8 bytes from
// 0x80 up would be negative there, and trimming would eat into accented letters.
bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimRight(std::string_view text) {
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view Trim(std::string_view text) {
  return TrimRight(TrimLeft(text));
}

// Index keys and the names looked up must both pass through here, or a name differing only in case
// would be missed.
std::string Folded(std::string_view name) {
  return platform::LowerAscii(std::string(name));
}

// A random pause of 50 to 499 milliseconds, so that two programs waiting for each other's file
// do not keep colliding.
void PauseBeforeRetry() {
  thread_local std::mt19937 generator{std::random_device{}()};
  std::uniform_int_distribution<int> pause(50, 499);
  std::this_thread::sleep_for(std::chrono::milliseconds(pause(generator)));
}

// Runs `attempt` until it succeeds; once it has failed, keeps retrying for the retry period and
// then lets one last attempt raise. `firstTryOutsidePeriod` makes the first failure start the
// clock (loading) instead of the clock starting before the first try (saving).
template <typename Attempt>
void WithRetry(Attempt attempt, bool firstTryOutsidePeriod) {
  if (firstTryOutsidePeriod) {
    try {
      attempt();
      return;
    } catch (const std::exception&) {
    }
  }
  auto start = std::chrono::steady_clock::now();
  for (;;) {
    // Only exceptions derived from std::exception are retried; others leave at once.
    try {
      attempt();
      return;
    } catch (const std::exception&) {
    }
    PauseBeforeRetry();
    // Tested after the pause, so the loop can overrun the period: a failure at 3900 ms and a pause
    // of 400 ms end it at 4300 ms, with the last attempt still to come.
    if (std::chrono::steady_clock::now() - start > kRetryPeriod) break;
  }
  attempt();
}

}  // namespace

TlxMemIniFile::TlxMemIniFile(const std::string& fileName) : FFileName(fileName) {
  WithRetry([this] { LoadFile(); }, true);
}

TlxMemIniFile TlxMemIniFile::FromText(std::string_view text, const std::string& fileName) {
  TlxMemIniFile ini;
  ini.FFileName = fileName;
  ini.SetText(text);
  return ini;
}

void TlxMemIniFile::LoadFile() {
  if (platform::FileExists(FFileName)) {
    SetText(platform::ReadWholeFile(FFileName));
    return;
  }
  // Keeps a folder from being taken for a missing file and read as empty. The throw is retried
  // like other failures, so the error surfaces only after the whole period.
  if (platform::DirectoryExists(FFileName)) {
    throw Error("Cannot open file \"" + FFileName + "\": it is a folder.");
  }
  // A missing file (or a link to nothing) reads as an empty one.
  FSections.clear();
  FSectionIndex.clear();
  FByteOrderMark = false;
}

void TlxMemIniFile::SetText(std::string_view text) {
  // substr clamps, so text shorter than the mark simply compares unequal. The flag is kept for
  // UpdateFile.
  FByteOrderMark = text.substr(0, kByteOrderMark.size()) == kByteOrderMark;
  if (FByteOrderMark) text.remove_prefix(kByteOrderMark.size());

  FSections.clear();
  FSectionIndex.clear();
  Section* current = nullptr;
  bool skipping = false;  // inside a repeated section, whose lines are ignored
  while (!text.empty()) {
    std::size_t end = text.find_first_of("\r\n");
    std::string_view line = Trim(text.substr(0, end));
    if (end == std::string_view::npos) {
      text = {};
    } else {
      std::size_t next = end + 1;
      // CR LF, a lone CR and a lone LF each end one line.
      if (text[end] == '\r' && next < text.size() && text[next] == '\n') ++next;
      text.remove_prefix(next);
    }

    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']' && line.size() >= 2) {
      // AddSection may move the sections in memory, so the old pointer must be replaced here. A
      // repeated name gives null and its lines are skipped: after [A], [B], [a] a key under the
      // last header is lost.
      current = AddSection(Trim(line.substr(1, line.size() - 2)));
      skipping = current == nullptr;
      continue;
    }
    if (current == nullptr || skipping) continue;
    // The first '=' splits the line, so "a=b=c" is key "a" with value "b=c". A line without one
    // becomes a key with an empty value and is written back as "key=".
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
      current->AddKey(line, {});
    } else {
      current->AddKey(TrimRight(line.substr(0, equals)), TrimLeft(line.substr(equals + 1)));
    }
  }
}

std::string TlxMemIniFile::Text() const {
  std::string text;
  for (const Section& section : FSections) {
    if (!text.empty()) text += "\r\n";
    text += "[" + section.name + "]\r\n";
    for (const auto& [key, value] : section.keys) text += key + "=" + value + "\r\n";
  }
  return text;
}

void TlxMemIniFile::Section::AddKey(std::string_view key, std::string_view value) {
  // The size is taken before the entry is appended, so it is the new entry's position. try_emplace
  // leaves an existing name alone: after x=1 and x=2, Find("x") still gives "1".
  keyIndex.try_emplace(Folded(key), keys.size());
  keys.emplace_back(std::string(key), std::string(value));
}

const std::string* TlxMemIniFile::Section::Find(std::string_view key) const {
  auto found = keyIndex.find(Folded(key));
  return found == keyIndex.end() ? nullptr : &keys[found->second].second;
}

// The pointer holds only until FSections grows or is cleared.
const TlxMemIniFile::Section* TlxMemIniFile::FindSection(std::string_view name) const {
  auto found = FSectionIndex.find(Folded(name));
  return found == FSectionIndex.end() ? nullptr : &FSections[found->second];
}

TlxMemIniFile::Section* TlxMemIniFile::AddSection(std::string_view name) {
  if (!FSectionIndex.try_emplace(Folded(name), FSections.size()).second) return nullptr;
  FSections.push_back({std::string(name), {}, {}});
  return &FSections.back();
}

bool TlxMemIniFile::SectionExists(std::string_view section) const {
  return FindSection(section) != nullptr;
}

std::optional<std::string> TlxMemIniFile::Value(std::string_view section,
                                                std::string_view key) const {
  const Section* found = FindSection(section);
  if (found == nullptr) return std::nullopt;
  const std::string* value = found->Find(key);
  if (value == nullptr) return std::nullopt;
  return *value;
}

bool TlxMemIniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Value(section, key).has_value();
}

std::string TlxMemIniFile::ReadString(std::string_view section, std::string_view key,
                                      const std::string& defaultValue) const {
  return Value(section, key).value_or(defaultValue);
}

// A missing section or key is appended at the end. An existing key keeps its spelling and place,
// and of repeated keys only the first changes. AddSection cannot return null here, as the index
// has just shown the name to be absent.
void TlxMemIniFile::WriteString(std::string_view section, std::string_view key,
                                const std::string& value) {
  auto sectionAt = FSectionIndex.find(Folded(section));
  Section& target =
      sectionAt == FSectionIndex.end() ? *AddSection(section) : FSections[sectionAt->second];
  auto keyAt = target.keyIndex.find(Folded(key));
  if (keyAt == target.keyIndex.end()) {
    target.AddKey(key, value);
  } else {
    target.keys[keyAt->second].second = value;
  }
}

void TlxMemIniFile::UpdateFile() {
  // Built once before the retries, so that each attempt writes the same bytes.
  std::string content = (FByteOrderMark ? std::string(kByteOrderMark) : std::string()) + Text();
  WithRetry([&] { SaveFile(content); }, false);
}

void TlxMemIniFile::SaveFile(const std::string& content) const {
  // Each attempt starts the file anew and writes the whole content, so a retry does not append to
  // what a failed one left.
  platform::File file(FFileName, platform::File::Mode::CreateAlways);
  file.Write(content.data(), content.size());
  // A descriptor the host reads right after must really be on disk.
  if (!FlushFile(file)) throw Error("Cannot write file \"" + FFileName + "\" to disk.");
  file.Close();
}

}  // namespace lx
