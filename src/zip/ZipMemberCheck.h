#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "zip/ZipReader.h"

namespace lx {

// How one member of an archive read back.
enum class TlxMemberCondition {
  Intact,
  Damaged,     // its bytes are not what the directory says (CRC-32, size, a broken stream)
  ReadFailed,  // the system could not read the archive there: the bytes may well be intact
};

struct TlxMemberCheck {
  TlxMemberCondition condition = TlxMemberCondition::Intact;
  // What went wrong, naming the member (Damaged) or the file and the system's cause (ReadFailed).
  std::string detail;
  // ReadFailed: the system's cause alone, such as "Input/output error".
  std::string cause;
};

// Reads member `index` whole, unpacking it, and checks its size and CRC-32 against the directory.
// A read the system refused is told apart from bytes that are wrong: a user must not throw away
// a good archive because a USB port hiccuped. `progress` (may be empty) receives the member's
// uncompressed bytes so far. TlxZipCancelled passes through once `cancel` is set.
TlxMemberCheck CheckMember(TlxZipReader& reader, std::size_t index,
                           const std::atomic<bool>* cancel = nullptr,
                           const std::function<void(std::uint64_t done)>& progress = {});

}  // namespace lx
