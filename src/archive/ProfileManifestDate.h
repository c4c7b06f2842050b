#pragma once

#include <string>
#include <string_view>

// Date-times of the manifest: days since 30 December 1899 as a double, in local wall-clock time.
namespace lx {

// The current local date and time.
double LocalDateTimeNow();

// "yyyy-mm-ddThh:nn:ss.zzzZ" of the wall-clock value as it is: no conversion to UTC, and the
// "Z" is written all the same.
std::string FormatManifestDate(double dateTime);

// An ISO 8601 date-time (UTC when it names no offset) as a local date-time. Raises lx::Error
// "Invalid date string: %s", "Invalid time string: %s" or "Invalid time Offset string: %s", with
// the whole text in place of %s.
double ParseManifestDate(std::string_view text);

}  // namespace lx
