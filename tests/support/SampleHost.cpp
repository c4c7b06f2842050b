/*
 * Hands tests the sample host folder's path, fixed when the program is compiled.
 */
#include "TempFolder.h"

namespace lx::test {

std::string SampleHostDir() {
  return LX_SAMPLE_HOST_DIR;
}

}  // namespace lx::test
