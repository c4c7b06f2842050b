/*
 * Builds a second-resolution time stamp and creates files under names that must not exist yet. The
 * stamp alone cannot tell two files of the same second apart; the numbered names do that.
 */
#include "archive/ExclusiveFile.h"

#include <chrono>
#include <cstdio>

#include "platform/FileSystem.h"
#include "platform/FreeName.h"

namespace lx {

std::string LocalTimeStamp() {
  using namespace std::chrono;
  const auto local = platform::UtcToLocal(system_clock::now());
  const auto day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss time{floor<seconds>(local - day)};
  char text[32];
  // Fixed widths with leading zeros make 5 March 2024, 07:08:09 into "20240305070809", so stamps
  // sort by time as plain text.
  std::snprintf(text, sizeof text, "%04d%02u%02u%02d%02d%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                static_cast<int>(time.seconds().count()));
  return text;
}

std::unique_ptr<platform::File> CreateExclusiveFile(const std::string& folder,
                                                    const std::string& stem,
                                                    const std::string& extension) {
  return platform::CreateUnderFreeName(
      platform::NumberedNames(folder + stem, "_", extension), [](const std::string& path) {
        // CreateNew tests the name and takes it in one step, so no other process can slip in
        // between.
        return std::make_unique<platform::File>(path, platform::File::Mode::CreateNew);
      });
}

}  // namespace lx
