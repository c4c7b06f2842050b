#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TempFolder.h"
#include "platform/Error.h"
#include "platform/File.h"
#include "zip/ZipPipeline.h"
#include "zip/ZipWriter.h"

namespace lx {
namespace {

using Method = TlxZipWriter::Method;

struct Source {
  std::string name;
  std::size_t size;
  Method method;
};

// Files of every shape: empty, small, larger than a lane's queue, compressible and not.
std::vector<Source> Sources() {
  return {{"empty.db", 0, Method::Deflate},       {"small.txt", 100, Method::Deflate},
          {"big.db", 20u << 20, Method::Deflate}, {"clip.mp4", 11u << 20, Method::Stored},
          {"one.db", 1u << 20, Method::Deflate},  {"song.mp3", 3, Method::Stored},
          {"tail.db", 3u << 20, Method::Deflate}};
}

std::string Content(std::size_t size, std::uint32_t seed) {
  std::string text(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1103515245u + 12345u;
    // Half words, half noise: both deflate paths get exercised.
    text[i] = (i / 4096) % 2 == 0 ? "abcdefgh"[(seed >> 16) % 8] : static_cast<char>(seed >> 24);
  }
  return text;
}

// The pipeline's archive is byte for byte the one the writer makes adding the files itself,
// and every read of a source is reported, in order, on the calling thread.
TEST(ZipPipeline, SameBytesAsAddingOneByOne) {
  test::TempFolder temp;
  const auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1700000000));
  std::vector<std::string> paths;
  std::uint32_t seed = 7;
  for (const Source& s : Sources()) {
    paths.push_back(temp / s.name);
    test::WriteFile(paths.back(), Content(s.size, seed++));
  }
  const std::string plain = temp / "plain.zip";
  {
    TlxZipWriter writer(plain);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      writer.AddFile(paths[i], "d/" + Sources()[i].name, Sources()[i].method,
                     TlxZipSourceInfo{when, 0x20});
    }
    writer.Close();
  }
  const std::string piped = temp / "piped.zip";
  std::vector<std::pair<std::string, std::int64_t>> reports;
  const auto caller = std::this_thread::get_id();
  {
    TlxZipWriter writer(piped);
    TlxZipPipeline pipeline(writer);
    pipeline.SetProgress([&](const std::string& source, std::int64_t position) {
      EXPECT_EQ(std::this_thread::get_id(), caller);
      reports.emplace_back(source, position);
    });
    for (std::size_t i = 0; i < paths.size(); ++i) {
      pipeline.AddFile(paths[i], "d/" + Sources()[i].name, Sources()[i].method,
                       TlxZipSourceInfo{when, 0x20});
    }
    pipeline.Flush();
    writer.Close();
  }
  EXPECT_EQ(platform::ReadWholeFile(piped), platform::ReadWholeFile(plain));
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.front(), std::make_pair(paths[1], std::int64_t{100}));
  EXPECT_EQ(reports.back(), std::make_pair(paths.back(), std::int64_t{3} << 20));
  EXPECT_EQ(reports.size(), 1u + 20u + 11u + 1u + 1u + 3u);
}

// A source that cannot be opened raises its own error, after the files before it are in; the
// pipeline then takes nothing more, since what was queued behind it is in no known state.
TEST(ZipPipeline, AMissingSourceFails) {
  test::TempFolder temp;
  test::WriteFile(temp / "a.txt", "a");
  TlxZipWriter writer(temp / "x.zip");
  TlxZipPipeline pipeline(writer);
  pipeline.AddFile(temp / "a.txt", "a.txt", Method::Deflate, {});
  pipeline.AddFile(temp / "missing.txt", "m.txt", Method::Deflate, {});
  try {
    pipeline.AddFile(temp / "a.txt", "b.txt", Method::Deflate, {});
    pipeline.Flush();
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos) << e.what();
  }
  for (int call = 0; call < 2; ++call) {
    try {
      if (call == 0) pipeline.AddFile(temp / "a.txt", "c.txt", Method::Deflate, {});
      pipeline.Flush();
      ADD_FAILURE() << "the pipeline went on after a failure";
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()).rfind("Error writing zip file", 0), 0u) << e.what();
    }
  }
  EXPECT_EQ(writer.EntryCount(), 1u);
}

}  // namespace
}  // namespace lx
