#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/VersionInfo.h"

// How the strings of a version resource become a TVersionInfo, the same on every system.
namespace lx::platform {

struct VersionField {
  const char* name;  // the value's name in the resource
  std::string TVersionInfo::*member;
};

// The six values, in the record's order; each is named as its field.
inline constexpr std::array<VersionField, 6> kVersionFields{{
    {"CompanyName", &TVersionInfo::CompanyName},
    {"FileVersion", &TVersionInfo::FileVersion},
    {"LegalCopyright", &TVersionInfo::LegalCopyright},
    {"ProductName", &TVersionInfo::ProductName},
    {"ProductVersion", &TVersionInfo::ProductVersion},
    {"ProductBuild", &TVersionInfo::ProductBuild},
}};

// The name of the string block to read, from the resource's translation table (its raw bytes).
// A table of exactly one entry (4 bytes: the language id, then the code page, each 16-bit
// little-endian) names its block, "040904B0" for US English in UTF-16. Any other table, or none,
// gives the user's default language with the UTF-16 code page.
std::string VersionStringBlock(std::string_view translation, std::uint16_t userLanguage);

// A value as stored: without leading and trailing spaces and control characters.
std::string TrimVersionValue(std::string_view value);

// Fills in ProductBuild: the file version when the resource has no build of its own, then without
// one trailing ".0" ("2.0.0.0" gives "2.0.0"; "2.2.5 beta" stays as it is).
void FixUpProductBuild(TVersionInfo& info);

}  // namespace lx::platform
