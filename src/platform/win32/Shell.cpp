/*
 * Reads, repairs and creates .lnk shortcuts through the shell's COM link object, and compares
 * texts in the shell's logical order. Each shortcut function opens a COM scope, creates a
 * ShellLink and uses its two interfaces: one for the link's data, the other for loading and saving
 * the file. Any step that does not return S_OK ends the function with an empty result or false.
 */
#include "platform/Shell.h"

#include <objbase.h>
#include <objidl.h>
#include <shlobj.h>
#include <shlwapi.h>
#include <windows.h>

#include "ComPtr.h"
#include "Utf16.h"

namespace lx::platform {

namespace {

using win32::ComPtr;
using win32::ComScope;

// The shell's link object, ready to be loaded or saved through IPersistFile.
struct ShellLink {
  ComPtr<IShellLinkW> link;
  ComPtr<IPersistFile> file;

  // Both pointers refer to the same object, so a target set through `link` is what `file` saves.
  bool Create() {
    return ::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.Out()) == S_OK &&
           link->QueryInterface(IID_IPersistFile, file.Out()) == S_OK;
  }
};

// IPersistFile expects an absolute path; the given one is used when it cannot be expanded.
std::wstring FullPath(const std::string& path) {
  std::wstring wide = win32::Widen(path);
  std::wstring full = win32::FillBuffer([&](wchar_t* buffer, DWORD size) {
    return ::GetFullPathNameW(wide.c_str(), size, buffer, nullptr);
  });
  return full.empty() ? wide : full;
}

std::optional<std::wstring> LinkPath(IShellLinkW& link) {
  wchar_t target[MAX_PATH] = {};
  // S_FALSE: the link has no file-system target.
  if (link.GetPath(target, MAX_PATH, nullptr, 0) != S_OK) return std::nullopt;
  return std::wstring(target);
}

}  // namespace

// Digits compare by value, so "file2" sorts before "file10". The result is negative, zero or
// positive.
std::optional<int> SystemCompareLogical(const std::string& a, const std::string& b) {
  return ::StrCmpLogicalW(win32::Widen(a).c_str(), win32::Widen(b).c_str());
}

std::optional<std::string> ShellShortcutTarget(const std::string& lnkPath, bool resolve) {
  // Declared before `shell`, so that the interface pointers are released before the COM scope
  // ends.
  ComScope com;
  if (!com.Usable()) return std::nullopt;
  ShellLink shell;
  if (!shell.Create()) return std::nullopt;
  std::wstring path = FullPath(lnkPath);
  if (shell.file->Load(path.c_str(), STGM_READ) != S_OK) return std::nullopt;
  std::optional<std::wstring> target = LinkPath(*shell.link.Get());
  if (!target) return std::nullopt;
  // The search can be slow and changes the link, so it runs only when the stored target is
  // missing.
  if (resolve && ::GetFileAttributesW(target->c_str()) == INVALID_FILE_ATTRIBUTES) {
    // SLR_NO_UI: search without any window; SLR_UPDATE: keep what was found in the link.
    if (shell.link->Resolve(nullptr, SLR_NO_UI | SLR_UPDATE) != S_OK) return std::nullopt;
    target = LinkPath(*shell.link.Get());
    // A null name saves to the file that was loaded. If that fails, the target found is not
    // returned either.
    if (!target || shell.file->Save(nullptr, TRUE) != S_OK) return std::nullopt;
  }
  return win32::Narrow(*target);
}

bool ShellCreateShortcut(const std::string& lnkPath, const std::string& target) {
  ComScope com;
  if (!com.Usable()) return false;
  ShellLink shell;
  return shell.Create() && shell.link->SetPath(win32::Widen(target).c_str()) == S_OK &&
         shell.file->Save(FullPath(lnkPath).c_str(), TRUE) == S_OK;
}

}  // namespace lx::platform
