/*
 * Turns raw version-resource data into text: names the string block in eight hex digits, strips
 * blank bytes from values and settles the build number. FixUpProductBuild falls back on
 * FileVersion, so that must be filled in first.
 */
#include "platform/VersionRules.h"

#include <cstdio>

namespace lx::platform {

namespace {

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFFu);
  return text;
}

unsigned LittleEndian16(std::string_view bytes, std::size_t at) {
  // The casts stop bytes from 0x80 up being sign-extended where char is signed: B0 04 gives
  // 0x04B0.
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

bool IsBlank(char c) {
  return static_cast<unsigned char>(c) <= 0x20;
}

}  // namespace

std::string VersionStringBlock(std::string_view translation, std::uint16_t userLanguage) {
  if (translation.size() == 4) {
    return Hex4(LittleEndian16(translation, 0)) + Hex4(LittleEndian16(translation, 2));
  }
  return Hex4(userLanguage) + "04B0";
}

std::string TrimVersionValue(std::string_view value) {
  while (!value.empty() && IsBlank(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsBlank(value.back())) value.remove_suffix(1);
  return std::string(value);
}

void FixUpProductBuild(TVersionInfo& info) {
  if (info.ProductBuild.empty()) info.ProductBuild = info.FileVersion;
  // Comes after the fallback so that a copied file version is shortened too.
  if (info.ProductBuild.ends_with(".0")) info.ProductBuild.resize(info.ProductBuild.size() - 2);
}

}  // namespace lx::platform
