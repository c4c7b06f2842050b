// A profile descriptor (INI text) from an archive: loading, look-ups, and writing it back.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "profiles/MemIniFile.h"

using namespace lx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::AsText(data, size);
  TlxMemIniFile ini = TlxMemIniFile::FromText(text);
  ini.ReadString("Profile", "AppInstDataDir", "");
  // Names taken from the input itself, so that look-ups hit as well as miss.
  const std::string_view first = text.substr(0, std::min<std::size_t>(text.find('\n'), 64));
  const std::string section(first.substr(0, first.find('=')));
  const std::string key(
      first.substr(first.find('=') == std::string_view::npos ? 0 : first.find('=') + 1));
  ini.SectionExists(section);
  ini.ValueExists(section, key);
  ini.Value(section, key);

  // What is written back reads back as the same sections, keys and values.
  const std::string written = ini.Text();
  fuzz::Check(TlxMemIniFile::FromText(written).Text() == written, "text does not read back");
  ini.WriteString("Profile", "AppInstDataDir", "C:\\Data\\");
  fuzz::Check(ini.ReadString("Profile", "AppInstDataDir", "") == "C:\\Data\\",
              "written value lost");
  return 0;
}
