#pragma once

#include <cstdint>

namespace lx {

// Windows 11 reports itself as version 10; it is told apart by a minor version other than 0 or
// a build above 21999.
bool IsWindows11Version(unsigned major, unsigned minor, unsigned build);
// The kit's ARGB colour as a Windows COLORREF (0x00BBGGRR): red and blue exchanged, alpha dropped.
std::uint32_t ArgbToColorRef(std::uint32_t argb);

}  // namespace lx

#ifdef _WIN32
namespace lx {
// Sets the caption colour of a top-level window on Windows 11; does nothing elsewhere. Failures
// are ignored: the caption colour is cosmetic.
void SetNativeCaptionColor(void* hwnd, std::uint32_t argb);
}  // namespace lx
#endif
