#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ExportTestSupport.h"
#include "RunTool.h"
#include "TempFolder.h"
#include "platform/FileSystem.h"

namespace lx {
namespace {

// Ctrl-C during an export: the engine stops, removes its temporary archive, writes nothing at
// the destination, and the tool ends with status 130. A named pipe in the data folder holds the
// export at a known point: it reads from the pipe until the test has sent the interrupt and
// closed its end. The export may see the cancel before it reads at all and close the pipe first,
// so the test's own write to it may find no reader.
TEST(PosixExportInterrupt, CtrlCCancelsAndCleansUp) {
  const test::PrivateTemp sandbox;
  const test::TempFolder& root = sandbox.root;
  const std::string& temp = sandbox.temp;
  const std::string data = root / "data";
  test::WriteFile(data + "/main.db", "database");
  const std::string pipe = data + "/stream.db";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  test::WriteFile(root / "ProgramData/Corvanta/Lyrimo.v8/Profiles/Slow.lyp",
                  "[Profile]\r\nAppInstDataDir=" + data + "\r\n");
  const std::string archive = root / "out.lyprofile";

  pid_t pid = 0;
  ASSERT_EQ(test::SpawnTool(
                {"--programdata", root / "ProgramData", "export", "--out", archive, "--all"}, pid),
            0);

  // Blocks until the export opens the pipe for reading.
  int fd = ::open(pipe.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::kill(pid, SIGINT), 0);
  ::usleep(100 * 1000);
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(::sigaction(SIGPIPE, &ignore, &previous), 0);
  const ssize_t written = ::write(fd, "streamed", 8);
  const int writeError = errno;
  ::close(fd);
  ::sigaction(SIGPIPE, &previous, nullptr);
  EXPECT_TRUE(written == 8 || (written < 0 && writeError == EPIPE)) << written;

  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 130);
  EXPECT_FALSE(platform::PathExistsQuiet(archive));
  EXPECT_TRUE(test::FolderNames(temp).empty());
}

}  // namespace
}  // namespace lx
