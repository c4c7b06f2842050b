// The manifest reader, and what it reads written and read again.
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "archive/ProfileManifest.h"
#include "archive/ProfileManifestDate.h"
#include "platform/Error.h"

using namespace lx;

namespace {

// The profile counts are compared before the loop, which indexes both lists by the count of `a`.
// Dates are compared as formatted text, so only a difference that FormatManifestDate shows counts
// as a change.
void CheckSame(const TlxProfileManifest& a, const TlxProfileManifest& b) {
  fuzz::Check(a.Version == b.Version, "version changed");
  fuzz::Check(a.SourcePlatform == b.SourcePlatform, "source platform changed");
  fuzz::Check(FormatManifestDate(a.CreatedDate) == FormatManifestDate(b.CreatedDate),
              "date changed: " + FormatManifestDate(a.CreatedDate) + " -> " +
                  FormatManifestDate(b.CreatedDate));
  fuzz::Check(a.Profiles.size() == b.Profiles.size(), "profile count changed");
  for (std::size_t i = 0; i < a.Profiles.size(); ++i) {
    const auto& x = a.Profiles[i];
    const auto& y = b.Profiles[i];
    fuzz::Check(x.ProfileName == y.ProfileName, "profile name changed: " + x.ProfileName);
    fuzz::Check(x.LYVersionIndex == y.LYVersionIndex, "version index changed");
    fuzz::Check(x.HasResources == y.HasResources, "resources flag changed");
    fuzz::Check(x.DataSizeBytes == y.DataSizeBytes, "data size changed");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<TlxProfileManifest> first;
  try {
    // Input the reader refuses with Error is a normal end of the run; an exception of another type
    // is not caught here and reaches the fuzzer as a crash.
    first = TlxProfileManifest::LoadFromStream(fuzz::AsText(data, size));
  } catch (const Error&) {
    return 0;
  }
  fuzz::Check(first != nullptr, "no manifest and no error");
  std::string written;
  first->SaveToStream(written);
  std::unique_ptr<TlxProfileManifest> second;
  try {
    // This text came from SaveToStream, so here an Error is a failure, not a refusal of bad input.
    second = TlxProfileManifest::LoadFromStream(written);
  } catch (const Error& e) {
    fuzz::Fail(std::string("written manifest does not read back: ") + e.what());
  }
  CheckSame(*first, *second);
  std::string again;
  second->SaveToStream(again);
  // The whole text is compared, so a written field that CheckSame does not look at must survive
  // the round trip too.
  fuzz::Check(again == written, "second writing differs from the first");
  return 0;
}
