/*
 * Colours a window's native title bar through the desktop window manager, on Windows 11 only;
 * elsewhere the call does nothing.
 */
#include <dwmapi.h>
#include <windows.h>

#include "kit/CaptionColor.h"

namespace lx {

namespace {

// GetVersionEx lies to programs without a manifest entry; RtlGetVersion does not.
bool RunningOnWindows11() {
  using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
  // Takes no reference on the module, so there is nothing to free afterwards.
  HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (ntdll == nullptr) return false;
  auto fn = reinterpret_cast<RtlGetVersionFn>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (fn == nullptr) return false;
  OSVERSIONINFOW info{};
  // The size must be filled in before the call, as it tells the system which structure it gets.
  info.dwOSVersionInfoSize = sizeof(info);
  if (fn(&info) != 0) return false;
  return IsWindows11Version(info.dwMajorVersion, info.dwMinorVersion, info.dwBuildNumber);
}

}  // namespace

void SetNativeCaptionColor(void* hwnd, std::uint32_t argb) {
  // The version is queried on the first call and remembered for the life of the process.
  static const bool windows11 = RunningOnWindows11();
  if (!windows11 || hwnd == nullptr) return;
  const DWORD colour = ArgbToColorRef(argb);
  constexpr DWORD kCaptionColorAttribute = 35;
  (void)DwmSetWindowAttribute(static_cast<HWND>(hwnd), kCaptionColorAttribute, &colour,
                              sizeof(colour));
}

}  // namespace lx
