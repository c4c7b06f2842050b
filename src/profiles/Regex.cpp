/*
 * Wraps PCRE2 behind standard types and lx::Error. The constructor compiles the pattern once;
 * Search, Find and Replace then run it without changing it. Find copies what it needs out of
 * PCRE2's memory into a Match, whose lookups go through Offset and so share one treatment of unset
 * and nonexistent groups. A result that is neither a match nor a plain miss raises an Error.
 */
#include "profiles/Regex.h"

#include <pcre2.h>

#include "platform/Error.h"

namespace lx {

namespace {

// The largest size_t, the same value as std::string::npos; no real offset can reach it.
constexpr auto kUnset = static_cast<std::size_t>(-1);

std::string ErrorText(int code) {
  PCRE2_UCHAR buffer[256];
  if (pcre2_get_error_message(code, buffer, sizeof buffer) < 0)
    return "error " + std::to_string(code);
  return reinterpret_cast<const char*>(buffer);
}

// Owns the match data of a single call. Because Search and Find each create their own, threads can
// share one Regex. Copying is disabled, since two owners would free the same block.
struct MatchData {
  explicit MatchData(const pcre2_code* code)
      : data(pcre2_match_data_create_from_pattern(code, nullptr)) {
    if (data == nullptr) throw std::bad_alloc();
  }
  ~MatchData() { pcre2_match_data_free(data); }
  MatchData(const MatchData&) = delete;
  MatchData& operator=(const MatchData&) = delete;
  pcre2_match_data* data;
};

PCRE2_SPTR Bytes(std::string_view text) {
  return reinterpret_cast<PCRE2_SPTR>(text.data());
}

}  // namespace

// When compilation fails the constructor throws with code still null; pcre2_code_free accepts
// that.
struct Regex::Code {
  pcre2_code* code = nullptr;
  ~Code() { pcre2_code_free(code); }
};

Regex::Regex(std::string_view pattern, unsigned flags)
    : code_(std::make_unique<Code>()), pattern_(pattern) {
  // Subjects are paths and names from disk, which need not be valid UTF-8: match them anyway.
  uint32_t options = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF;
  if (flags & kIgnoreCase) options |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  code_->code = pcre2_compile(Bytes(pattern), pattern.size(), options, &error, &offset, nullptr);
  if (code_->code == nullptr) {
    throw Error("Invalid regular expression \"" + pattern_ + "\" at " + std::to_string(offset) +
                ": " + ErrorText(error));
  }
}

// Defined here because unique_ptr needs the complete Code type to delete it. A moved-from Regex
// holds no Code and may only be assigned to or destroyed.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::Search(std::string_view subject) const {
  MatchData match(code_->code);
  int rc = pcre2_match(code_->code, Bytes(subject), subject.size(), 0, 0, match.data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return false;
  // Running into one of PCRE2's match limits lands here too, so it is not mistaken for a miss.
  if (rc < 0) throw Error("Regular expression \"" + pattern_ + "\" failed: " + ErrorText(rc));
  return true;
}

std::optional<Regex::Match> Regex::Find(std::string_view subject, std::size_t start) const {
  // PCRE2 reports a start past the end as an error, which would throw below. A start equal to the
  // size goes through, because an empty match is possible there.
  if (start > subject.size()) return std::nullopt;
  MatchData match(code_->code);
  int rc = pcre2_match(code_->code, Bytes(subject), subject.size(), start, 0, match.data, nullptr);
  if (rc == PCRE2_ERROR_NOMATCH) return std::nullopt;
  if (rc < 0) throw Error("Regular expression \"" + pattern_ + "\" failed: " + ErrorText(rc));

  Match result;
  // The Match keeps its own copy, so it stays usable after the caller's text is gone.
  result.subject_ = std::string(subject);
  uint32_t count = pcre2_get_ovector_count(match.data);
  PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.data);
  for (uint32_t i = 0; i < count; ++i) {
    PCRE2_SIZE from = ovector[2 * i];
    PCRE2_SIZE to = ovector[2 * i + 1];
    // rc is one more than the highest group that matched. For (a)|(b)|(c) on "b" it is 3: group 1
    // is marked unset, group 2 has offsets, and group 3 lies beyond rc.
    if (from == PCRE2_UNSET || i >= static_cast<uint32_t>(rc)) {
      result.groups_.emplace_back(kUnset, kUnset);
    } else {
      result.groups_.emplace_back(from, to);
    }
  }

  uint32_t nameCount = 0;
  uint32_t entrySize = 0;
  PCRE2_SPTR table = nullptr;
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMECOUNT, &nameCount);
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
  pcre2_pattern_info(code_->code, PCRE2_INFO_NAMETABLE, &table);
  for (uint32_t i = 0; i < nameCount; ++i) {
    PCRE2_SPTR entry = table + i * entrySize;
    // A table entry starts with the group number in two bytes, high byte first, followed by the
    // zero-terminated name: bytes 1 and 2 give group 258.
    std::size_t number = (static_cast<std::size_t>(entry[0]) << 8) | entry[1];
    result.names_.emplace_back(reinterpret_cast<const char*>(entry + 2), number);
  }
  return result;
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement,
                           bool global) const {
  uint32_t options = PCRE2_SUBSTITUTE_OVERFLOW_LENGTH;
  if (global) options |= PCRE2_SUBSTITUTE_GLOBAL;
  // A first guess that usually avoids a second pass. Replacing each "a" of "aaaa" by ten
  // characters gets 4 + 10 + 16 = 30 bytes but needs 41, so the second attempt runs with 41 and is
  // then cut to 40.
  std::string output(subject.size() + replacement.size() + 16, '\0');
  for (int attempt = 0; attempt < 2; ++attempt) {
    PCRE2_SIZE length = output.size();
    int rc = pcre2_substitute(code_->code, Bytes(subject), subject.size(), 0, options, nullptr,
                              nullptr, Bytes(replacement), replacement.size(),
                              reinterpret_cast<PCRE2_UCHAR*>(output.data()), &length);
    if (rc >= 0) {
      output.resize(length);
      return output;
    }
    if (rc != PCRE2_ERROR_NOMEMORY) {
      throw Error("Regular expression \"" + pattern_ + "\" failed: " + ErrorText(rc));
    }
    // The first attempt reported the length the result needs (terminating zero included).
    output.assign(length, '\0');
  }
  throw Error("Regular expression \"" + pattern_ + "\" failed: result does not fit");
}

std::pair<std::size_t, std::size_t> Regex::Match::Offset(std::size_t index) const {
  if (index >= groups_.size()) return {kUnset, kUnset};
  return groups_[index];
}

bool Regex::Match::Matched(std::size_t index) const {
  return Offset(index).first != kUnset;
}

std::string Regex::Match::Group(std::size_t index) const {
  auto [from, to] = Offset(index);
  if (from == kUnset) return {};
  return subject_.substr(from, to - from);
}

std::string Regex::Match::Group(std::string_view name) const {
  // Duplicate names are not allowed in our patterns, so the first entry is the group.
  for (const auto& [groupName, number] : names_) {
    if (groupName == name) return Group(number);
  }
  return {};
}

}  // namespace lx
