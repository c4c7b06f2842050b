/*
 * Encodes up to two files ahead on separate lanes and passes their output to the writer in the
 * order queued. AddFile starts a free lane, first writing the oldest file if both are taken, and
 * Flush drains what remains. A lane's first piece tells whether the source opened; later ones
 * carry bytes until a Done piece brings the totals.
 */
#include "zip/ZipPipeline.h"

#include "platform/Error.h"
#include "zip/EncoderLane.h"
#include "zip/ZipCancelled.h"

namespace lx {

using zip::EncoderLane;
using Piece = EncoderLane::Piece;

TlxZipPipeline::TlxZipPipeline(TlxZipWriter& writer) : writer_(writer) {
  for (auto& lane : lanes_) lane = std::make_unique<EncoderLane>();
}

TlxZipPipeline::~TlxZipPipeline() = default;

void TlxZipPipeline::CheckUsable() const {
  if (broken_) {
    throw Error(std::string(zip::kErrWrite) +
                ": the archive is incomplete after an earlier failure");
  }
}

void TlxZipPipeline::AddFile(const std::string& sourcePath, const std::string& entryName,
                             TlxZipWriter::Method method, const TlxZipSourceInfo& info) {
  CheckUsable();
  try {
    Queue(sourcePath, entryName, method, info);
  } catch (...) {
    broken_ = true;
    throw;
  }
}

void TlxZipPipeline::Flush() {
  CheckUsable();
  try {
    while (!pending_.empty()) WriteOldest();
  } catch (...) {
    broken_ = true;
    throw;
  }
}

void TlxZipPipeline::Queue(const std::string& sourcePath, const std::string& entryName,
                           TlxZipWriter::Method method, const TlxZipSourceInfo& info) {
  // This keeps a lane free for the search below: if lane 1 is still pending and lane 0 was just
  // written, free stops at 0.
  if (pending_.size() == lanes_.size()) WriteOldest();
  std::size_t free = 0;
  while (free < lanes_.size()) {
    bool busy = false;
    for (const Pending& p : pending_) busy = busy || p.lane == free;
    if (!busy) break;
    ++free;
  }
  // The lane is given the current cancel_, so SetCancel belongs before AddFile.
  lanes_[free]->Start({sourcePath, method, cancel_});
  pending_.push_back({free, sourcePath, entryName, method, info});
}

void TlxZipPipeline::WriteOldest() {
  // Copied because pop_front destroys the element while the callback below still needs its fields.
  const Pending job = pending_.front();
  pending_.pop_front();
  EncoderLane& lane = *lanes_[job.lane];
  Piece opened = lane.Take();
  // A source that cannot be opened leaves the archive untouched, as with the writer's AddFile.
  if (opened.kind == Piece::Kind::Failed) std::rethrow_exception(opened.error);
  writer_.AddEncoded(
      job.entryName, job.method, job.info, opened.sizeAtOpen,
      [&](const TlxZipWriter::PutEncoded& put) {
        for (;;) {
          ThrowIfCancelled(cancel_);
          Piece piece = lane.Take();
          if (piece.kind == Piece::Kind::Failed) std::rethrow_exception(piece.error);
          // The Done piece can carry bytes too, so they are put before the totals are returned.
          if (!piece.bytes.empty()) put(piece.bytes.data(), piece.bytes.size());
          if (piece.kind == Piece::Kind::Done) {
            return TlxZipWriter::EncodedTotals{piece.crc, piece.rawSize, piece.packedSize};
          }
          if (progress_) progress_(job.source, piece.position);
        }
      });
}

}  // namespace lx
