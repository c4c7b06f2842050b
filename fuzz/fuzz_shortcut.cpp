// The bytes of a shell link file, as a shortcut in a profile's folders may hold anything.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/Utf8.h"
#include "profiles/Shortcut.h"

using namespace lx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = ShortcutLocalBasePath(fuzz::AsText(data, size));
  fuzz::Check(platform::IsValidUtf8(path), "local base path is not UTF-8");
  return 0;
}
