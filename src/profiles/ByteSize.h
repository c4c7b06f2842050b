#pragma once

#include <cstdint>
#include <string>

namespace lx {

// A byte count as short size text: "512 B", "1.5 KB", "23.4 MB", "5.00 GB" (powers of 1024),
// with the decimal separator of the user's regional settings.
std::string FormatByteSize(std::int64_t bytes);

// Replaces the decimal separator read from the system at the first use (for tests, and for a
// program that wants a fixed one). An empty text goes back to the system's.
void SetSizeDecimalSeparator(const std::string& separator);

}  // namespace lx
