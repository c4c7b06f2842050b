#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lx {

// A compiled Perl-compatible regular expression over UTF-8 text. Patterns are compiled once and
// may then be used from any number of threads at a time.
class Regex {
 public:
  enum Flags : unsigned {
    kNone = 0,
    kIgnoreCase = 1,
  };

  // Compiles `pattern`; lx::Error names the pattern and the position of a syntax error.
  explicit Regex(std::string_view pattern, unsigned flags = kNone);
  ~Regex();
  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;

  // One successful match: the whole match is group 0.
  class Match {
   public:
    // The text of group `index`, or "" when the group did not take part in the match.
    std::string Group(std::size_t index) const;
    // The text of the named group, or "" when it did not take part or has no such name.
    std::string Group(std::string_view name) const;
    // False when the group did not take part in the match (or does not exist).
    bool Matched(std::size_t index) const;
    std::size_t Position() const { return Offset(0).first; }
    std::size_t Length() const { return Offset(0).second - Offset(0).first; }

   private:
    friend class Regex;
    std::pair<std::size_t, std::size_t> Offset(std::size_t index) const;
    std::string subject_;
    std::vector<std::pair<std::size_t, std::size_t>> groups_;  // npos when unset
    std::vector<std::pair<std::string, std::size_t>> names_;
  };

  // True when the pattern matches anywhere in `subject`.
  bool Search(std::string_view subject) const;
  // The first match at or after byte `start`, or nullopt.
  std::optional<Match> Find(std::string_view subject, std::size_t start = 0) const;
  // `subject` with the first match (or, with `global`, every match) replaced by `replacement`,
  // in which "$1", "${name}" and "$$" have their usual meaning.
  std::string Replace(std::string_view subject, std::string_view replacement,
                      bool global = true) const;

  const std::string& Pattern() const { return pattern_; }

 private:
  struct Code;
  std::unique_ptr<Code> code_;
  std::string pattern_;
};

}  // namespace lx
