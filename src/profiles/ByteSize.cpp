/*
 * Formats byte counts as short texts with the user's decimal separator. FormatByteSize picks the
 * unit, WithDecimals writes the number and DecimalSeparator supplies the separator from one
 * shared, mutex-guarded record. A separator set by SetSizeDecimalSeparator wins over the system's.
 */
#include "profiles/ByteSize.h"

#include <charconv>
#include <mutex>

#include "platform/Text.h"

namespace lx {

namespace {

struct Separator {
  std::mutex lock;
  std::string chosen;
  std::string system;
  bool systemRead = false;
};

Separator& TheSeparator() {
  static Separator separator;
  return separator;
}

// Takes the lock itself, so it must not be called with the lock held.
std::string DecimalSeparator() {
  Separator& s = TheSeparator();
  std::lock_guard guard(s.lock);
  if (!s.chosen.empty()) return s.chosen;
  if (!s.systemRead) {
    // Read once: the size texts of one run all look the same.
    try {
      s.system = platform::UserDecimalSeparator();
    } catch (...) {
    }
    if (s.system.empty()) s.system = ".";
    // Set even when the read failed, so "." then stays for the rest of the run.
    s.systemRead = true;
  }
  return s.system;
}

std::string WithDecimals(double value, int decimals, const char* unit) {
  // to_chars, unlike printf, ignores the C locale a GUI toolkit may have switched.
  char buffer[64];
  // 64 characters are ample: the largest 64-bit count is 8589934592.00 in GB.
  auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  std::string text(buffer, result.ptr);
  auto point = text.find('.');
  if (point != std::string::npos) text.replace(point, 1, DecimalSeparator());
  return text + " " + unit;
}

}  // namespace

std::string FormatByteSize(std::int64_t bytes) {
  constexpr std::int64_t kKB = 1024;
  constexpr std::int64_t kMB = kKB * 1024;
  constexpr std::int64_t kGB = kMB * 1024;
  // Negative counts end here as well and are written as plain bytes. 1536 goes on to the next line
  // and gives 1536 / 1024 = "1.5 KB".
  if (bytes < kKB) return std::to_string(bytes) + " B";
  if (bytes < kMB) return WithDecimals(static_cast<double>(bytes) / kKB, 1, "KB");
  if (bytes < kGB) return WithDecimals(static_cast<double>(bytes) / kMB, 1, "MB");
  return WithDecimals(static_cast<double>(bytes) / kGB, 2, "GB");
}

void SetSizeDecimalSeparator(const std::string& separator) {
  Separator& s = TheSeparator();
  std::lock_guard guard(s.lock);
  s.chosen = separator;
}

}  // namespace lx
