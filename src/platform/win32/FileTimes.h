/*
 * Converts between FILETIME and FileTime by moving the epoch and rescaling the ticks; both
 * directions share one offset, so they mirror each other.
 */
#pragma once

#include <windows.h>

#include <chrono>
#include <cstdint>

#include "platform/FileSystem.h"

namespace lx::platform::win32 {

// FILETIME counts 100-nanosecond ticks from 1601-01-01; the clock counts from 1970-01-01.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// 134,774 days of 86,400 seconds, at 10,000,000 ticks a second.
inline constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

inline FileTime FromFileTime(const FILETIME& ft) {
  std::int64_t ticks = static_cast<std::int64_t>(
      (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  // Signed ticks let dates before 1970 come out negative.
  return FileTime{
      std::chrono::duration_cast<FileTime::duration>(Ticks{ticks - kTicksFrom1601To1970})};
}

inline FILETIME ToFileTime(FileTime time) {
  // Rescaling comes first because the offset is counted in ticks.
  auto ticks =
      std::chrono::duration_cast<Ticks>(time.time_since_epoch()).count() + kTicksFrom1601To1970;
  FILETIME ft{};
  ft.dwLowDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) & 0xFFFFFFFFu);
  ft.dwHighDateTime = static_cast<DWORD>(static_cast<std::uint64_t>(ticks) >> 32);
  return ft;
}

}  // namespace lx::platform::win32
