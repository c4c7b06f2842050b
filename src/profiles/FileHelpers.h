#pragma once

#include <string>

namespace lx {

namespace platform {
class File;
}

// `text` with every character Windows forbids in file names (code points 0 to 31 and
// " * / : < > ? \ |) replaced by "-"; everything else, letters outside ASCII included, kept.
std::string SanitizeFileName(const std::string& text);

// The file-name part of `path` (after the last folder delimiter or drive colon) without its
// last extension; the name unchanged when it has no dot.
std::string FileNameWithoutExt(const std::string& path);

// True when a file or folder of that name exists, without the system's error boxes for drives
// that are not ready.
bool PathExistsQuiet(const std::string& path);

// Forces an open file's buffers to disk; true on success.
bool FlushFile(platform::File& file);

}  // namespace lx
