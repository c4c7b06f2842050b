/*
 * Deflates one block per call on a single zlib stream reset each time, so blocks share nothing but
 * the dictionary passed in, and their outputs joined in order form one raw-deflate stream.
 */
#include "zip/BlockStream.h"

#include "platform/Error.h"
#include "zip/ZipFormat.h"

namespace lx::zip {

BlockStream::BlockStream() {
  // Negative window bits make zlib write raw deflate, without its own header and checksum.
  if (deflateInit2(&stream_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    throw Error(kErrWrite);
  }
}

BlockStream::~BlockStream() {
  deflateEnd(&stream_);
}

std::vector<unsigned char> BlockStream::Deflate(const std::vector<unsigned char>& input,
                                                const std::vector<unsigned char>& dictionary,
                                                bool last) {
  // Must come before the dictionary, which a reset would erase; it also clears the state of a call
  // that threw.
  if (deflateReset(&stream_) != Z_OK) throw Error(kErrWrite);
  if (!dictionary.empty() && deflateSetDictionary(&stream_, dictionary.data(),
                                                  static_cast<uInt>(dictionary.size())) != Z_OK) {
    throw Error(kErrWrite);
  }
  std::vector<unsigned char> output(deflateBound(&stream_, static_cast<uLong>(input.size())) + 16);
  stream_.next_in = const_cast<Bytef*>(input.data());
  stream_.avail_in = static_cast<uInt>(input.size());
  stream_.next_out = output.data();
  stream_.avail_out = static_cast<uInt>(output.size());
  // The bound leaves room for the whole block and its flush marker, so one call does it.
  const int rc = deflate(&stream_, last ? Z_FINISH : Z_SYNC_FLUSH);
  // Z_OK alone would not prove that all input was consumed.
  if (rc != (last ? Z_STREAM_END : Z_OK) || stream_.avail_in != 0) throw Error(kErrWrite);
  output.resize(output.size() - stream_.avail_out);
  return output;
}

}  // namespace lx::zip
