/*
 * Packs local times into DOS fields, words the overlap errors and computes the CRC-32.
 */
#include "zip/ZipFormat.h"

#include <libdeflate.h>

#include <algorithm>
#include <chrono>

namespace lx::zip {

std::uint32_t DosDateTimeFromUtc(platform::FileTime utc) {
  using namespace std::chrono;
  const auto local = platform::UtcToLocal(utc);
  const auto day = floor<days>(local);
  const year_month_day ymd{day};
  const hh_mm_ss hms{floor<seconds>(local - day)};
  const int y = static_cast<int>(ymd.year());
  // Tested on the local year, so a UTC time late in 1979 can still count as 1980 east of
  // Greenwich.
  if (y < 1980) return (1u << 5 | 1u) << 16;  // 1980-01-01 00:00:00
  // 2107-12-31 23:59:58, the seconds being stored halved.
  if (y > 2107) return ((127u << 9 | 12u << 5 | 31u) << 16) | (23u << 11 | 59u << 5 | 29u);
  // Years count from 1980 in the top 7 bits: 2024-03-15 gives 44 << 9 | 3 << 5 | 15 = 0x586F.
  const auto date = static_cast<std::uint32_t>(
      (y - 1980) << 9 | static_cast<unsigned>(ymd.month()) << 5 | static_cast<unsigned>(ymd.day()));
  // Five bits hold the seconds, so odd ones round down: 13:45:31 stores 15 and reads back as
  // 13:45:30.
  const auto time = static_cast<std::uint32_t>(
      hms.hours().count() << 11 | hms.minutes().count() << 5 | hms.seconds().count() / 2);
  return date << 16 | time;
}

std::string OverlapError(std::string_view first, std::string_view second) {
  return "Invalid zip file: the members \"" + std::string(first) + "\" and \"" +
         std::string(second) + "\" overlap";
}

std::string DirectoryOverlapError(std::string_view member) {
  return "Invalid zip file: the member \"" + std::string(member) +
         "\" overlaps the central directory";
}

std::uint32_t Crc32(std::uint32_t crc, const void* data, std::size_t size) {
  // libdeflate's carry-less multiplication runs at several times zlib's speed here (see
  // bench/README.md), and every member's bytes pass through it on export, import and check.
  return libdeflate_crc32(crc, data, size);
}

}  // namespace lx::zip
