/*
 * Reads the version strings embedded in an executable into a TVersionInfo. The resource is loaded
 * into memory, its translation table and the user's language select a string block, and each entry
 * of kVersionFields is looked up in that block. A file without a readable resource gives a default
 * TVersionInfo, and a missing field leaves its member as it was.
 */
#include "platform/VersionInfo.h"

#include <windows.h>

#include <cwchar>
#include <vector>

#include "Utf16.h"
#include "platform/Paths.h"
#include "platform/VersionRules.h"

namespace lx::platform {

namespace {

// The value at `query` in a loaded version resource, or none.
bool QueryValue(const std::vector<BYTE>& resource, const std::wstring& query, const void** value,
                UINT* length) {
  // The pointer found leads into `resource` and is not a copy, so it is valid only while that
  // vector lives unchanged.
  void* found = nullptr;
  UINT size = 0;
  if (!::VerQueryValueW(resource.data(), query.c_str(), &found, &size) || found == nullptr) {
    return false;
  }
  *value = found;
  *length = size;
  return true;
}

}  // namespace

TVersionInfo ReadVersionInfoOf(const std::string& exePath) {
  TVersionInfo info;
  std::wstring path = win32::Widen(exePath);
  if (path.empty()) return info;
  DWORD ignored = 0;
  DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), &ignored);
  if (size == 0) return info;
  std::vector<BYTE> resource(size);
  if (!::GetFileVersionInfoW(path.c_str(), 0, size, resource.data())) return info;

  const void* value = nullptr;
  UINT length = 0;
  std::string_view translation;
  if (QueryValue(resource, L"\\VarFileInfo\\Translation", &value, &length)) {
    // For this binary value the length is in bytes, whereas for the strings below it is in
    // characters.
    translation = std::string_view(static_cast<const char*>(value), length);
  }
  std::wstring block = win32::Widen(
      VersionStringBlock(translation, static_cast<std::uint16_t>(::GetUserDefaultLangID())));

  for (const VersionField& field : kVersionFields) {
    std::wstring query = L"\\StringFileInfo\\" + block + L"\\" + win32::Widen(field.name);
    if (!QueryValue(resource, query, &value, &length)) continue;
    // The length counts characters and may include the terminating zero, or not.
    const auto* text = static_cast<const wchar_t*>(value);
    // wcsnlen stops at the first zero or at `length`, so neither form of the count lets a zero in
    // or reads too far.
    info.*field.member =
        TrimVersionValue(win32::Narrow(std::wstring_view(text, ::wcsnlen(text, length))));
  }
  // Must follow the loop, as it works on the fields filled in there.
  FixUpProductBuild(info);
  return info;
}

TVersionInfo ReadVersionInfo() {
  std::string self = ProgramPath();
  if (self.empty()) return {};
  return ReadVersionInfoOf(self);
}

}  // namespace lx::platform
