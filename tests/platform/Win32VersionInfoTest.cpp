// Runs under Wine. Reads the version resource the build gave lyprofile.exe, and looks at the raw
// resource too, which needs Win32 itself.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "TempFolder.h"
#include "WideText.h"
#include "platform/Paths.h"
#include "platform/VersionInfo.h"
#include "platform/VersionRules.h"

namespace lx::platform {
namespace {

// The build knows the tool by its path on the build machine; under Wine the Linux root is Z:.
std::string ToolPath() {
  std::string path = LX_LYPROFILE_EXE;
  if (!path.empty() && path.front() == '/') {
    path = "Z:" + path;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
  return path;
}

using test::Wide;

void ExpectAllEmpty(const TVersionInfo& info, const std::string& what) {
  for (const VersionField& field : kVersionFields) {
    EXPECT_EQ(info.*field.member, "") << what << ": " << field.name;
  }
}

TEST(Win32VersionInfoTest, ReadsTheToolsResource) {
  TVersionInfo info = ReadVersionInfoOf(ToolPath());
  EXPECT_EQ(info.CompanyName, "Corvanta");
  EXPECT_EQ(info.FileVersion, LX_TEST_FILE_VERSION);
  EXPECT_EQ(info.LegalCopyright, "Copyright (C) Corvanta");
  EXPECT_EQ(info.ProductName, "Lyrimo Profile Transfer");
  EXPECT_EQ(info.ProductVersion, LX_TEST_FILE_VERSION);
  EXPECT_EQ(info.ProductBuild, LX_TEST_VERSION_TEXT);
}

TEST(Win32VersionInfoTest, NoResourceOrNoProgramGivesEmptyStrings) {
  // The test program was built without a resource.
  EXPECT_TRUE(ProgramPath().ends_with("\\test_platform.exe")) << ProgramPath();
  ExpectAllEmpty(ReadVersionInfo(), "this program");

  test::TempFolder temp;
  std::string text = temp / "notes.txt";
  test::WriteFile(text, "not a program");
  ExpectAllEmpty(ReadVersionInfoOf(text), text);
  ExpectAllEmpty(ReadVersionInfoOf(temp / "missing.exe"), "a missing file");
  ExpectAllEmpty(ReadVersionInfoOf(""), "no path");
}

// What the build wrote into the tool: the fixed numbers, the one translation, the strings a
// reader of the file's properties sees, no ProductBuild value, and the application manifest.
TEST(Win32VersionInfoTest, TheToolsResourceAsBuilt) {
  std::wstring tool = Wide(ToolPath());
  DWORD ignored = 0;
  DWORD size = ::GetFileVersionInfoSizeW(tool.c_str(), &ignored);
  ASSERT_NE(size, 0u) << ToolPath();
  std::vector<BYTE> resource(size);
  ASSERT_TRUE(::GetFileVersionInfoW(tool.c_str(), 0, size, resource.data()));

  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(resource.data(), L"\\", &value, &length));
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00050000u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00020002u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00050000u);

  ASSERT_TRUE(::VerQueryValueW(resource.data(), L"\\VarFileInfo\\Translation", &value, &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(static_cast<const WORD*>(value)[0], 0x0409);
  EXPECT_EQ(static_cast<const WORD*>(value)[1], 1200);

  auto text = [&](const wchar_t* name) -> std::wstring {
    std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    if (!::VerQueryValueW(resource.data(), query.c_str(), &value, &length)) return L"(none)";
    return static_cast<const wchar_t*>(value);
  };
  EXPECT_EQ(text(L"FileDescription"), L"Lyrimo Profile Transfer command line");
  EXPECT_EQ(text(L"InternalName"), L"lyprofile");
  EXPECT_EQ(text(L"OriginalFilename"), L"lyprofile.exe");
  EXPECT_EQ(text(L"ProductBuild"), L"(none)");

  HMODULE module = ::LoadLibraryExW(tool.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  ASSERT_NE(module, nullptr);
  HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  ASSERT_NE(manifest, nullptr);
  const char* bytes = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
  std::string xml(bytes, ::SizeofResource(module, manifest));
  EXPECT_NE(xml.find("level=\"asInvoker\""), std::string::npos) << xml;
  ::FreeLibrary(module);
}

}  // namespace
}  // namespace lx::platform
