#include "archive/ProfileManifestDate.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>

#include "platform/Error.h"
#include "platform/FileSystem.h"

namespace lx {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMsPerDay = 86'400'000;
constexpr sys_days kEpoch = sys_days{year{1899} / December / 30};

constexpr sys_days kFirstDate = sys_days{year{1} / January / 1};
constexpr sys_days kEndDate = sys_days{year{10000} / January / 1};

double ToDateTime(sys_time<milliseconds> wallClock) {
  return static_cast<double>((wallClock - kEpoch).count()) / static_cast<double>(kMsPerDay);
}

// A small cursor over ASCII digits and separators.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}
  bool AtEnd() const { return pos_ == text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  bool Skip(char c) {
    if (Peek() != c) return false;
    ++pos_;
    return true;
  }
  // Exactly `count` digits.
  std::optional<int> Digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      const char c = Peek();
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      ++pos_;
    }
    return value;
  }
  std::size_t Position() const { return pos_; }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

// The message names the whole text read, as the user finds it in the manifest, not the piece of
// it that failed.
[[noreturn]] void Invalid(const char* what, std::string_view text) {
  throw Error(std::string(what) + std::string(text));
}

// "yyyy", "yyyy-mm", "yyyy-mm-dd" or "yyyymmdd".
year_month_day ParseDate(std::string_view text, std::string_view whole) {
  Scanner s(text);
  auto y = s.Digits(4);
  int m = 1;
  int d = 1;
  bool ok = y.has_value();
  if (ok && !s.AtEnd()) {
    const bool dashed = s.Skip('-');
    auto mm = s.Digits(2);
    ok = mm.has_value();
    if (ok) m = *mm;
    if (ok && !s.AtEnd()) {
      if (dashed && !s.Skip('-')) ok = false;
      auto dd = ok ? s.Digits(2) : std::nullopt;
      ok = dd.has_value();
      if (ok) d = *dd;
    } else if (ok && !dashed) {
      ok = false;  // "yyyymm" is not a form of the standard
    }
  }
  ok = ok && s.AtEnd() && *y >= 1;
  const year_month_day ymd{year{ok ? *y : 1}, month{static_cast<unsigned>(m)},
                           day{static_cast<unsigned>(d)}};
  if (!ok || !ymd.ok()) Invalid("Invalid date string: ", whole);
  return ymd;
}

// "Z", "+hh", "+hh:mm" or "+hhmm" (or "-"); returns the offset east of UTC.
minutes ParseOffset(std::string_view text, std::string_view whole) {
  if (text == "Z") return minutes{0};
  Scanner s(text);
  const char sign = s.Peek();
  bool ok = s.Skip('+') || s.Skip('-');
  auto h = ok ? s.Digits(2) : std::nullopt;
  int m = 0;
  ok = h.has_value() && *h <= 23;
  if (ok && !s.AtEnd()) {
    s.Skip(':');
    auto mm = s.Digits(2);
    ok = mm.has_value() && *mm <= 59;
    if (ok) m = *mm;
  }
  if (!ok || !s.AtEnd()) Invalid("Invalid time Offset string: ", whole);
  const minutes offset = hours{*h} + minutes{m};
  return sign == '-' ? -offset : offset;
}

// "hh[:mm[:ss[.fff]]]" or "hh[mm[ss[.fff]]]", then an optional offset; returns the time of day
// in UTC terms (not yet corrected by the offset) and the offset.
std::pair<milliseconds, minutes> ParseTime(std::string_view text, std::string_view whole) {
  const std::size_t zone = text.find_first_of("Z+-");
  const std::string_view clock = text.substr(0, zone);
  Scanner s(clock);
  auto h = s.Digits(2);
  int m = 0;
  int sec = 0;
  int ms = 0;
  bool ok = h.has_value();
  if (ok && !s.AtEnd()) {
    const bool colons = s.Skip(':');
    auto mm = s.Digits(2);
    ok = mm.has_value();
    if (ok) m = *mm;
    if (ok && !s.AtEnd() && s.Peek() != '.' && s.Peek() != ',') {
      if (colons && !s.Skip(':')) ok = false;
      auto ss = ok ? s.Digits(2) : std::nullopt;
      ok = ss.has_value();
      if (ok) sec = *ss;
    }
    if (ok && (s.Skip('.') || s.Skip(','))) {
      // Fractions beyond milliseconds are dropped.
      int digits = 0;
      while (s.Peek() >= '0' && s.Peek() <= '9') {
        if (digits < 3) ms = ms * 10 + (s.Peek() - '0');
        ++digits;
        s.Skip(s.Peek());
      }
      ok = digits > 0;
      for (; digits < 3 && ok; ++digits) ms *= 10;
    }
  }
  ok = ok && s.AtEnd() && *h <= 23 && m <= 59 && sec <= 59;
  if (!ok) Invalid("Invalid time string: ", whole);
  const minutes offset =
      zone == std::string_view::npos ? minutes{0} : ParseOffset(text.substr(zone), whole);
  return {hours{*h} + minutes{m} + seconds{sec} + milliseconds{ms}, offset};
}

// The local offset from UTC at `utc`. The system clock's time points span only the years 1678 to
// 2261 (nanoseconds in 64 bits); a moment outside them takes the offset of the nearest moment they
// hold, kept a day clear of the ends so that adding the offset cannot overflow either.
milliseconds LocalOffsetAt(sys_time<milliseconds> utc) {
  using platform::FileTime;
  constexpr auto kClear = days{1};
  const auto first = ceil<milliseconds>(FileTime::min()) + kClear;
  const auto last = floor<milliseconds>(FileTime::max()) - kClear;
  const FileTime at = time_point_cast<FileTime::duration>(std::clamp(utc, first, last));
  return floor<milliseconds>(platform::UtcToLocal(at) - at);
}

}  // namespace

double LocalDateTimeNow() {
  const auto local = platform::UtcToLocal(system_clock::now());
  return ToDateTime(floor<milliseconds>(local));
}

std::string FormatManifestDate(double dateTime) {
  const auto total = static_cast<std::int64_t>(std::llround(dateTime * kMsPerDay));
  std::int64_t dayCount = total / kMsPerDay;
  std::int64_t msOfDay = total % kMsPerDay;
  if (msOfDay < 0) {
    msOfDay += kMsPerDay;
    --dayCount;
  }
  const year_month_day ymd{kEpoch + days{dayCount}};
  const hh_mm_ss hms{milliseconds{msOfDay}};
  char text[64];
  std::snprintf(text, sizeof text, "%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3dZ",
                static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                static_cast<int>(static_cast<unsigned>(ymd.day())),
                static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                static_cast<int>(hms.seconds().count()),
                static_cast<int>(hms.subseconds().count()));
  return text;
}

double ParseManifestDate(std::string_view text) {
  const std::size_t t = text.find('T');
  std::pair<milliseconds, minutes> time{milliseconds{0}, minutes{0}};
  // The time is read first, as the date only matters once the time is known to be good.
  if (t != std::string_view::npos) time = ParseTime(text.substr(t + 1), text);
  const year_month_day date = ParseDate(text.substr(0, t), text);
  // Milliseconds in 64 bits reach far beyond the years 1 to 9999, so nothing here can overflow.
  const sys_time<milliseconds> utc = sys_days{date} + time.first - time.second;
  // The manifest writes four-digit years; an offset that carries the moment beyond them names a
  // date it cannot hold.
  if (utc < kFirstDate || utc >= kEndDate) Invalid("Invalid date string: ", text);
  return ToDateTime(utc + LocalOffsetAt(utc));
}

}  // namespace lx
