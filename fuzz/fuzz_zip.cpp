// The ZIP reader on archives from anywhere: opening, the member list, the unpacking plan, every
// readable member's data, and the manifest.
#include <cstdint>
#include <memory>
#include <string>

#include "FuzzCheck.h"
#include "archive/ProfileManifest.h"
#include "archive/ProfileManifestRead.h"
#include "platform/Error.h"
#include "zip/ZipMemorySource.h"
#include "zip/ZipReader.h"

using namespace lx;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::unique_ptr<TlxZipReader> reader;
  try {
    // Opening may refuse the bytes with Error, which ends the run normally. The source gets a
    // string copy of the input.
    reader = std::make_unique<TlxZipReader>(
        std::make_unique<TlxZipMemorySource>(std::string(fuzz::AsText(data, size))));
  } catch (const Error&) {
    return 0;
  }
  const std::vector<TlxMemberPlan> plans = fuzz::CheckedPlan(reader->Entries());
  for (std::size_t i = 0; i < reader->Count(); ++i) {
    // Plans are matched to members by position: plans[i] is the plan for member i of the reader.
    if (plans[i].action != TlxMemberPlan::Action::File) continue;
    if (reader->Readability(i) != TlxZipReadability::Readable) continue;
    const std::uint64_t declared = reader->Entry(i).uncompressedSize;
    std::uint64_t received = 0;
    try {
      reader->Extract(i, [&](const void*, std::size_t piece) {
        received += piece;
        // Checked at each piece, so a member that runs over is caught early: with 10 bytes
        // declared, pieces of 8 and 4 fail at the second.
        fuzz::Check(received <= declared,
                    "member \"" + reader->Entry(i).name + "\" longer than its declared size");
      });
      // Reached only when Extract returns without an Error; a member that breaks off with one may
      // have delivered less.
      fuzz::Check(received == declared,
                  "member \"" + reader->Entry(i).name + "\" read whole but shorter than declared");
    } catch (const Error&) {
    }
  }
  try {
    // An archive without a manifest gives an empty result here and is skipped.
    if (auto manifest = ReadManifestMember(*reader)) TlxProfileManifest::LoadFromStream(*manifest);
  } catch (const Error&) {
  }
  return 0;
}
