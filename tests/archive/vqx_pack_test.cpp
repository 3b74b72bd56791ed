// The packer: folders packed into archives that load, names an archive could not tell apart
// refused, odd files skipped, and an archive that is replaced only once the new one is whole.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "archive/vqx_format.h"
#include "archive_fixture.h"
#include "platform/text.h"
#include "support/vqx_folder_pack.h"

namespace archive_test {
namespace {

namespace fs = std::filesystem;

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The names left in the folder, to find temporary files.
std::vector<std::string> Listing(const std::string& folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

struct Packed {
  std::vector<std::string> warnings;
  std::string error;  // the exception's text, empty when the pack succeeded
  std::string image;
};

Packed Pack(const std::string& folder, int version = 6, bool compress = false) {
  Packed packed;
  try {
    support::VqxWriter writer(version, version == 6 && compress ? kVqxFlagLzss : 0);
    support::AddFolderTree(writer, folder, compress, [&](const std::string& w) { packed.warnings.push_back(w); });
    packed.image = writer.Build();
  } catch (const std::exception& e) {
    packed.error = e.what();
  }
  return packed;
}

TEST(VqxPack, RefusesNamesThatALookupCannotTellApartOrReach) {
  struct Case {
    const char* name;
    int version;
    std::vector<std::string> files;  // relative UTF-8 paths
    std::vector<std::string> named;  // what the message must name
  };
  const Case cases[] = {
      {"files equal but for case", 6, {"Readme.txt", "README.TXT"}, {"/README.TXT and ", "/Readme.txt"}},
      {"folders equal but for case", 6, {"Data/a.txt", "data/b.txt"}, {"/Data and ", "/data"}},
      {"deeper folders", 5, {"s/Bg/a.txt", "s/bG/a.txt"}, {"/s/Bg and ", "/s/bG"}},
      {"a backslash", 6, {"a\\b.txt"}, {"/a\\b.txt", "\"\\\""}},
      {"a drive name at the top", 6, {"c:x.txt"}, {"/c:x.txt", "drive"}},
      {"trailing blanks in version 5", 5, {"a", "a "}, {"/a and ", "/a "}},
      {"no Shift-JIS form", 6, {"\xF0\x9F\x98\x80.txt"}, {"Shift-JIS", "\xF0\x9F\x98\x80.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::TempDir dir;
    for (const std::string& file : c.files) dir.Write("in/" + file, "x");
    const Packed packed = Pack(dir / "in", c.version);
    ASSERT_FALSE(packed.error.empty());
    for (const std::string& part : c.named) EXPECT_NE(packed.error.find(part), std::string::npos) << packed.error;
  }
  // The same names in different folders, and a trail byte of 0x5C ("ソ" is 0x83 0x5C), are fine.
  support::TempDir dir;
  dir.Write("in/a/Readme.txt", "1");
  dir.Write("in/b/README.TXT", "2");
  dir.Write("in/" + platform::Cp932ToUtf8("ソ/ソ.txt"), "3");
  const Packed packed = Pack(dir / "in");
  ASSERT_EQ(packed.error, "");
  Ref<IArchive> archive = Mount(dir, "out.vqx", packed.image);
  ASSERT_TRUE(archive);
  EXPECT_EQ(LoadEntry(archive.get(), "A/readme.txt"), "1");
  EXPECT_EQ(LoadEntry(archive.get(), "b\\readme.txt"), "2");
  EXPECT_EQ(LoadEntry(archive.get(), "ソ/ソ.txt"), "3");
}

TEST(VqxPack, SkipsWhatIsNeitherFileNorFolderAndWarnsForMisreadVersion5Names) {
  support::TempDir dir;
  const std::string in = dir / "in";
  dir.Write("in/keep.txt", "keep");
  dir.Write("in/sub/deep.txt", "deep");
  dir.Write("in/" + platform::Cp932ToUtf8("名前.txt"), "name");
  dir.Write("in/two words.txt", "blank");
  dir.Write("in/blank folder/x.txt", "x");
  ASSERT_EQ(mkfifo((in + "/fifo").c_str(), 0600), 0);
  ASSERT_EQ(symlink("missing.txt", (in + "/dangling").c_str()), 0);
  ASSERT_EQ(symlink("..", (in + "/sub/up").c_str()), 0);
  ASSERT_EQ(symlink("keep.txt", (in + "/linked.txt").c_str()), 0);
  int sock = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(sock, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = in + "/socket";
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);

  for (int version : {5, 6}) {
    SCOPED_TRACE(version);
    const Packed packed = Pack(in, version);
    ASSERT_EQ(packed.error, "");
    std::string all;
    for (const std::string& w : packed.warnings) all += w + "\n";
    for (const char* skipped : {"/fifo: skipped", "/socket: skipped", "/dangling: skipped", "/sub/up: skipped"})
      EXPECT_NE(all.find(skipped), std::string::npos) << skipped << "\n" << all;
    const bool misread =
        all.find(platform::Cp932ToUtf8("名前.txt: a version-5 listing shows this file as a folder")) != std::string::npos;
    EXPECT_EQ(misread, version == 5) << all;
    EXPECT_EQ(all.find("two words.txt: a version-5 listing cuts") != std::string::npos, version == 5) << all;
    EXPECT_EQ(all.find("blank folder: a version-5 listing cuts") != std::string::npos, version == 5) << all;
    EXPECT_EQ(packed.warnings.size(), version == 5 ? 7u : 4u) << all;

    Ref<IArchive> archive = Mount(dir, "out.vqx", packed.image);
    ASSERT_TRUE(archive);
    EXPECT_EQ(LoadEntry(archive.get(), "linked.txt"), "keep");  // a link to a file is followed
    EXPECT_EQ(LoadEntry(archive.get(), "sub/deep.txt"), "deep");
    EXPECT_EQ(LoadEntry(archive.get(), "名前.txt"), "name");  // the lookup still finds it
    EXPECT_FALSE(archive->Exists("fifo"));
  }
  close(sock);
}

TEST(VqxPack, AFileThatCannotBeReadIsNamedWithTheReasonAndTheOldArchiveStays) {
  support::TempDir dir;
  dir.Write("in/a.txt", "a");
  dir.Write("in/b.txt", "b");
  const std::string output = dir / "out.vqx";
  support::VqxWriter first(6);
  support::AddFolderTree(first, dir / "in", false);
  first.WriteTo(output);
  const std::string before = FileBytes(output);
  EXPECT_EQ(before, first.Build());  // written in pieces, the same bytes as the image

  support::VqxWriter second(6, kVqxFlagLzss);
  support::AddFolderTree(second, dir / "in", true);
  fs::remove(dir / "in/b.txt");  // gone between the walk and the write
  try {
    second.WriteTo(output);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "cannot read " + (dir / "in/b.txt") + ": No such file or directory");
  }
  EXPECT_EQ(FileBytes(output), before);
  EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"in", "out.vqx"}));
}

#ifdef TAVOKA_VQXPACK
struct PackerRun {
  int code;
  std::string errors;
};

// Runs the packer with the given arguments (each a path without quotes), optionally under a
// file-size limit in 512-byte blocks; returns its exit code and what it wrote to stderr.
PackerRun RunPacker(const support::TempDir& dir, const std::string& arguments, int limitBlocks = 0) {
  const std::string errors = dir / "stderr.txt";
  std::string command = limitBlocks ? "ulimit -f " + std::to_string(limitBlocks) + "; " : "";
  command += "exec '" TAVOKA_VQXPACK "' " + arguments + " 2>'" + errors + "'";
  const int status = std::system(("sh -c \"" + command + "\"").c_str());
  PackerRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileBytes(errors)};
  fs::remove(errors);
  return run;
}

TEST(VqxPack, AFailedPackLeavesThePreviousArchiveByteForByte) {
  support::TempDir dir;
  dir.Write("in/a.txt", "first");
  const std::string output = dir / "out.vqx";
  PackerRun run = RunPacker(dir, dir / "in" + " " + output);
  ASSERT_EQ(run.code, 0) << run.errors;
  const std::string before = FileBytes(output);
  ASSERT_FALSE(before.empty());

  // Too large for the limit: the write fails part-way.
  dir.Write("in/big.bin", NoiseBytes(200000));
  run = RunPacker(dir, "-c zlib " + dir / "in" + " " + output, 64);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.errors, "vqxpack: cannot write " + output + ": File too large\n");
  EXPECT_EQ(FileBytes(output), before);
  EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"in", "out.vqx"}));

  Ref<IArchive> archive(OpenArchive(output.c_str()));
  ASSERT_TRUE(archive);
  EXPECT_EQ(LoadEntry(archive.get(), "a.txt"), "first");
}

// The NUL-ended string at address in a stopped tracee, up to 4095 bytes.
std::string ReadTraceeString(pid_t pid, std::uint64_t address) {
  char name[4096] = {};
  iovec local{name, sizeof name - 1}, remote{reinterpret_cast<void*>(address), sizeof name - 1};
  // A read may stop at the end of a mapping; what it got is still the string's start.
  if (process_vm_readv(pid, &local, 1, &remote, 1, 0) <= 0) return {};
  return name;
}

// What tracing the packer up to its open found.
enum class Trace { kUnavailable, kEndedWithoutTheOpen, kSignalled };

// Runs the packer on arguments under ptrace until it opens path, which the writer does as it
// copies that file into its temporary archive; there it is sent signal and let go. listing is
// called at that point; status gets the packer's wait status.
Trace SignalPackerAtOpen(const std::vector<std::string>& arguments, const std::string& path, int signal,
                         const std::function<void()>& listing, int& status) {
  std::vector<char*> argv{const_cast<char*>(TAVOKA_VQXPACK)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) == 0) execv(TAVOKA_VQXPACK, argv.data());
    _exit(127);
  }
  status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return Trace::kUnavailable;  // stopped at the exec
  // An exec of its own (a sanitizer may re-exec the program) then stops as an event, not as a
  // SIGTRAP that would be passed on.
  ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
  int deliver = 0;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, deliver);
    if (waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return Trace::kEndedWithoutTheOpen;
    const bool traceStop = WSTOPSIG(status) == (SIGTRAP | 0x80) || status >> 16 != 0;  // a system call, an event
    deliver = traceStop ? 0 : WSTOPSIG(status);
    if (WSTOPSIG(status) != (SIGTRAP | 0x80)) continue;
    __ptrace_syscall_info info{};
    if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) {  // a kernel without it
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return Trace::kUnavailable;
    }
    if (info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr != SYS_openat) continue;
    if (ReadTraceeString(pid, info.entry.args[1]) != path) continue;
    listing();
    // Pending while the packer is stopped, the signal arrives as the open returns.
    kill(pid, signal);
    ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
    return Trace::kSignalled;
  }
}

TEST(VqxPack, APackStoppedBySignalLeavesTheOldArchiveAndNoTemporaryFile) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    support::TempDir dir;
    const std::string output = dir.Write("out.vqx", "old archive");
    dir.Write("in/a.txt", "a");
    dir.Write("in/b.txt", "b");
    std::vector<std::string> during;
    int status = 0;
    const Trace trace = SignalPackerAtOpen({dir / "in", output}, dir / "in/a.txt", signal,
                                           [&] { during = Listing(dir.Path()); }, status);
    if (trace == Trace::kUnavailable) GTEST_SKIP() << "the packer cannot be traced here";
    ASSERT_EQ(trace, Trace::kSignalled) << "the packer ended without opening its input, status " << status;
    // Stopped while writing: its temporary file stood beside the archive.
    ASSERT_EQ(during.size(), 3u);
    EXPECT_EQ(during[2].rfind("out.vqx.", 0), 0u) << during[2];
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(FileBytes(output), "old archive");
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"in", "out.vqx"}));
  }
}

TEST(VqxPack, ReportsWarningsAndErrorsWithTheirExitCodes) {
  support::TempDir dir;
  dir.Write("in/Readme.txt", "1");
  ASSERT_EQ(symlink("nothing", (dir / "in/dangling").c_str()), 0);
  PackerRun run = RunPacker(dir, dir / "in" + " " + dir / "out.vqx");
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.errors, "vqxpack: warning: " + dir / "in/dangling" + ": skipped: a link to nothing\n");

  dir.Write("in/README.TXT", "2");
  run = RunPacker(dir, dir / "in" + " " + dir / "other.vqx");
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.errors.find("vqxpack: " + dir / "in/README.TXT and " + dir / "in/Readme.txt"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(fs::exists(dir / "other.vqx"));

  run = RunPacker(dir, dir / "missing" + " " + dir / "other.vqx");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.errors, "vqxpack: cannot read folder " + dir / "missing" + ": No such file or directory\n");
  fs::remove(dir / "in/README.TXT");
  fs::remove(dir / "in/dangling");
  run = RunPacker(dir, dir / "in" + " " + dir / "no/such/folder.vqx");
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.errors, "vqxpack: cannot write " + dir / "no/such/folder.vqx" + ": No such file or directory\n");
  EXPECT_EQ(RunPacker(dir, "-c gzip a b").code, 2);
}
#endif

}  // namespace
}  // namespace archive_test
