#pragma once

#include <atomic>
#include <string>

namespace lx {

// Copies the content of folder `Source` into folder `Dest` (created when missing), subfolders
// included, replacing files of the same names, two files at a time, each flushed to the disk once
// copied. Links are not followed. Stops
// once `Cancel` is set: after the files being copied, or inside a large file, which is then
// removed again. lx::Error when a file or folder cannot be read or written: the first such
// failure, once the copies under way have ended.
void CopyFolder(const std::string& Source, const std::string& Dest,
                const std::atomic<bool>& Cancel);

}  // namespace lx
