// A cancel seen inside a member, and what the writer, the pipeline and an encoder lane allow
// after a failure.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "ErrorOf.h"
#include "TempFolder.h"
#include "ZipTestSupport.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "zip/EncoderLane.h"
#include "zip/ZipCancelled.h"
#include "zip/ZipPipeline.h"
#include "zip/ZipReader.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using Method = TlxZipWriter::Method;
using Piece = zip::EncoderLane::Piece;

constexpr std::int64_t kCancelAt = 4 << 20;
// What may still go by after the cancel (a lane's queue and a read or two), far below the
// sources' sizes.
constexpr std::int64_t kSlack = 32 << 20;

bool IsWriteError(const std::string& message) {
  return message.rfind("Error writing zip file", 0) == 0;
}

// A file of `size` bytes of which only the last is written: gigabytes that cost nothing.
std::string SparseFile(const test::TempFolder& dir, const std::string& name, std::int64_t size) {
  const std::string path = dir / name;
  platform::File file(path, platform::File::Mode::CreateAlways);
  file.Seek(size - 1);
  const char last = 'z';
  file.Write(&last, 1);
  return path;
}

// A cancel set once some megabytes of a 3 GiB video are through ends the member there, through
// the writer alone and through the pipeline, stored or deflated; the half-written archive is
// then refused any further member.
TEST(ZipStop, CancelIsSeenWithinALargeSourceFile) {
  test::TempFolder dir;
  const std::string video = SparseFile(dir, "video.mp4", 3LL << 30);
  test::WriteFile(dir / "small.txt", "small");
  for (const bool piped : {false, true}) {
    for (const Method method : {Method::Stored, Method::Deflate}) {
      SCOPED_TRACE(std::string(piped ? "pipeline, " : "writer, ") +
                   (method == Method::Stored ? "stored" : "deflated"));
      std::atomic<bool> cancel{false};
      std::int64_t last = 0;
      auto progress = [&](const std::string&, std::int64_t position) {
        last = position;
        if (position >= kCancelAt) cancel = true;
      };
      TlxZipWriter writer(dir / "out.zip");
      writer.AddBuffer("before", "before.txt", Method::Deflate);
      if (piped) {
        TlxZipPipeline pipeline(writer);
        pipeline.SetCancel(&cancel);
        pipeline.SetProgress(progress);
        EXPECT_THROW(
            {
              pipeline.AddFile(video, "Videos/video.mp4", method, {});
              pipeline.Flush();
            },
            TlxZipCancelled);
        EXPECT_TRUE(IsWriteError(test::ErrorOf(
            [&] { pipeline.AddFile(dir / "small.txt", "small.txt", Method::Deflate, {}); })));
        EXPECT_TRUE(IsWriteError(test::ErrorOf([&] { pipeline.Flush(); })));
      } else {
        writer.SetCancel(&cancel);
        writer.SetProgress(progress);
        EXPECT_THROW(writer.AddFile(video, "Videos/video.mp4", method), TlxZipCancelled);
      }
      EXPECT_GE(last, kCancelAt);
      EXPECT_LT(last, kCancelAt + kSlack);
      const std::string refused =
          test::ErrorOf([&] { writer.AddBuffer("after", "after.txt", Method::Stored); });
      EXPECT_TRUE(IsWriteError(refused)) << refused;
      EXPECT_EQ(writer.EntryCount(), 1u);
      EXPECT_NO_THROW(writer.Close());
    }
  }
}

// Extracting a large member, stored or deflated, stops within it once the flag is set; the
// reader itself stays usable.
TEST(ZipStop, CancelIsSeenWithinAMemberBeingExtracted) {
  test::TempFolder dir;
  const std::uint64_t zeros = 1 + 258ull * 400'000;
  const std::string archive = dir / "big.zip";
  {
    TlxZipWriter writer(archive);
    writer.AddBuffer("small", "small.txt", Method::Stored);
    const std::string stream = test::DeflatedZeros(zeros);
    writer.AddEncoded(
        "zeros.bin", Method::Deflate, {}, zeros, [&](const TlxZipWriter::PutEncoded& put) {
          put(stream.data(), stream.size());
          return TlxZipWriter::EncodedTotals{test::ZerosCrc32(zeros), zeros, stream.size()};
        });
    writer.AddFile(SparseFile(dir, "video.mp4", 96 << 20), "video.mp4", Method::Stored);
    writer.Close();
  }
  TlxZipReader reader(archive);
  for (const std::size_t index : {std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(reader.Entry(index).name);
    std::atomic<bool> cancel{false};
    std::int64_t received = 0;
    EXPECT_THROW(reader.Extract(
                     index,
                     [&](const void*, std::size_t size) {
                       received += static_cast<std::int64_t>(size);
                       if (received >= kCancelAt) cancel = true;
                     },
                     &cancel),
                 TlxZipCancelled);
    EXPECT_LT(received, kCancelAt + kSlack);
  }
  EXPECT_EQ(reader.Read("small.txt"), "small");
  std::uint64_t whole = 0;  // and uncancelled, the big member comes out whole, CRC and all
  reader.Extract(1, [&](const void*, std::size_t size) { whole += size; });
  EXPECT_EQ(whole, zeros);
}

// A lane serves one job at a time: a job dropped half way or one that failed leaves it unusable
// (its thread may still push the old file's pieces), and a take without a job is refused rather
// than waiting for ever.
TEST(ZipStop, EncoderLaneRefusesUseThatWouldMixFilesOrHang) {
  test::TempFolder dir;
  test::WriteFile(dir / "a.db", std::string(3 << 20, 'a'));
  {
    zip::EncoderLane lane;
    EXPECT_THROW(lane.Take(), Error);
    for (int round = 0; round < 2; ++round) {  // a job taken to its end leaves the lane ready
      lane.Start({dir / "a.db", Method::Deflate});
      Piece piece;
      do {
        piece = lane.Take();
      } while (piece.kind != Piece::Kind::Done);
      EXPECT_EQ(piece.rawSize, 3u << 20);
    }
    lane.Start({dir / "a.db", Method::Stored});
    EXPECT_EQ(lane.Take().kind, Piece::Kind::Opened);
    EXPECT_EQ(lane.Take().kind, Piece::Kind::Data);
    EXPECT_TRUE(IsWriteError(test::ErrorOf([&] { lane.Start({dir / "a.db", Method::Stored}); })));
    EXPECT_FALSE(lane.Usable());
  }
  {
    zip::EncoderLane lane;
    lane.Start({dir / "missing.db", Method::Stored});
    EXPECT_EQ(lane.Take().kind, Piece::Kind::Failed);
    EXPECT_THROW(lane.Start({dir / "a.db", Method::Stored}), Error);
    EXPECT_THROW(lane.Take(), Error);
  }
}

#ifndef _WIN32
// A full disk says so: the container's text first, then the system's cause and the file. A
// later call is refused with the first failure's reason.
TEST(ZipStop, AWriteErrorKeepsTheSystemsCauseAndThePath) {
  const std::string expected =
      std::string("Error writing zip file: ") + std::strerror(ENOSPC) + " (/dev/full)";
  auto full = [] {
    return std::make_unique<TlxZipWriter>(
        std::make_unique<platform::File>("/dev/full", platform::File::Mode::CreateAlways));
  };
  {
    auto writer = full();  // a member larger than the write buffer fails while it is added
    EXPECT_EQ(test::ErrorOf(
                  [&] { writer->AddBuffer(std::string(3 << 20, 'x'), "big.bin", Method::Stored); }),
              expected);
    const std::string refused =
        test::ErrorOf([&] { writer->AddBuffer("x", "x.txt", Method::Stored); });
    EXPECT_TRUE(IsWriteError(refused)) << refused;
    EXPECT_NE(refused.find(std::strerror(ENOSPC)), std::string::npos) << refused;
    EXPECT_NO_THROW(writer->Close());
  }
  {
    auto writer = full();  // small members fail when the buffer goes out at the close
    writer->AddBuffer("small", "small.txt", Method::Deflate);
    EXPECT_EQ(test::ErrorOf([&] { writer->Close(); }), expected);
  }
}
#endif

}  // namespace
}  // namespace lx
