// Benchmark: finding a member among 50,000 in a mounted archive, and the same search before the index exists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/archive_set.h"
#include "archive/qra_writer.h"
#include "archive/resources.h"
#include "platform/temp_dir.h"

namespace {

// Also the modulus in Requests, so a request can't name a member that PrepareArchive did not
// write.
constexpr int kMembers = 50000;

std::string MemberName(int i) { return "cg\\ev" + std::to_string(i % 97) + "\\Pic" + std::to_string(i) + ".bmp"; }

// Writes arc.qra with 50,000 one-byte members into the engine's temporary directory, once.
void PrepareArchive() {
  // UseArchive comes here on every call, even inside the timed loop of BM_MountArchive; the flag
  // makes later calls return at once, with the file already on disk.
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  std::vector<QraMemberSpec> members;
  for (int i = 0; i < kMembers; ++i) members.push_back(StoredMember(MemberName(i), "x"));
  std::string archive = BuildQraArchive(members);
  std::string path = CreateTempFile("arc.qra");
  FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(archive.data(), 1, archive.size(), f);
  std::fclose(f);
}

// Starts from a cleared set each time, so a mount left by an earlier benchmark can't speed up the
// unmounted search. Without `mount` the set knows just the directory.
void UseArchive(bool mount) {
  PrepareArchive();
  ClearArchiveSet();
  archiveSet.archiveMode = true;
  archiveSet.archiveDirectory = EngineTempDir();
  if (mount) MountArchives();
}

// Requests written as scripts do: other letter case and slashes.
std::vector<std::string> Requests() {
  std::vector<std::string> names;
  // 48611 shares no factor with 50,000, so the 1024 requests name different members scattered over
  // the archive. For i = 1 the number is 48611 and 48611 % 97 is 14: "CG/EV14/pic48611.BMP" asks
  // for "cg\ev14\Pic48611.bmp".
  for (int i = 0; i < 1024; ++i) names.push_back("CG/EV" + std::to_string((i * 48611) % kMembers % 97) + "/pic" +
                                                 std::to_string((i * 48611) % kMembers) + ".BMP");
  return names;
}

void LookUp(benchmark::State& state, bool mounted) {
  UseArchive(mounted);
  std::vector<std::string> names = Requests();
  ArchiveMember member;
  size_t i = 0;
  int64_t found = 0;
  // The mask wraps the index at the 1024 names, which works because that count is a power of two.
  // Each hit must add exactly 1 to `found` for the check below to hold.
  for (auto _ : state) found += FindInArchives(names[i++ & 1023], member);
  if (found != state.iterations()) state.SkipWithError("a member was not found");
}

void BM_LookupMounted(benchmark::State& state) { LookUp(state, true); }
BENCHMARK(BM_LookupMounted);

void BM_LookupBeforeMount(benchmark::State& state) { LookUp(state, false); }
BENCHMARK(BM_LookupBeforeMount)->Unit(benchmark::kMillisecond);

void BM_MountArchive(benchmark::State& state) {
  for (auto _ : state) UseArchive(true);
}
BENCHMARK(BM_MountArchive)->Unit(benchmark::kMillisecond);

}  // namespace

// Written out instead of BENCHMARK_MAIN so that the temporary directory holding arc.qra is removed
// after the last benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  RemoveEngineTempDir();
  return 0;
}
