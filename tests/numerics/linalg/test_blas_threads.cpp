// The thread count of the matrix library: a fixed count is used everywhere; otherwise a call
// takes one thread unless its size pays for more, and one alone on a machine busier than its
// cores; one thread never starts the library's pool; a fixed count is held to the cores and,
// under a limit on the address space, to the workers whose memory fits.
#include "numerics/linalg/blas.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <dirent.h>
#include <thread>
#include <vector>

#include "numerics/linalg/algebra_oracle.h"

namespace zota {
namespace {

int Cores() {
  cpu_set_t set;
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

int OwnThreads() {
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return -1;
  int count = 0;
  while (dirent* e = readdir(dir))
    if (e->d_name[0] != '.') ++count;
  closedir(dir);
  return count;
}

// Restores the automatic count whatever a test leaves.
class BlasThreads : public testing::Test {
 protected:
  void SetUp() override { saved_ = blas::FixedThreads(); }
  void TearDown() override { blas::SetThreads(saved_); }
  int saved_ = 0;
};

TEST_F(BlasThreads, FixedCountIsUsedForEverySizeAndTheDefaultFollowsTheSize) {
  const struct {
    int fixed;
    double work;
    int least, most;
  } cases[] = {
      {2, 1.0, 2, 2},         {2, 1e12, 2, 2},  {1, 1e12, 1, 1},
      {0, 1.0, 1, 1},         {0, 1e6, 1, 1},   // 100 x 100 x 100: one thread
      {0, 1e12, 1, Cores()},                    // as many as are idle
  };
  for (const auto& c : cases) {
    blas::SetThreads(c.fixed);
    EXPECT_EQ(blas::FixedThreads(), c.fixed);
    const int got = blas::ThreadsFor(c.work);
    EXPECT_GE(got, c.least) << c.fixed << " " << c.work;
    EXPECT_LE(got, c.most) << c.fixed << " " << c.work;
    EXPECT_GE(blas::Threads(), 1);
    EXPECT_LE(blas::Threads(), c.fixed > 0 ? c.fixed : Cores());
  }
  blas::SetThreads(-5);
  EXPECT_EQ(blas::FixedThreads(), 0) << "0 or less: the automatic count";
}

// Busy processes, twice the cores, stopped by their ids when the test ends.
class BusyLoops {
 public:
  explicit BusyLoops(int count) {
    for (int i = 0; i < count; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~BusyLoops() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  size_t size() const { return pids_.size(); }

 private:
  std::vector<pid_t> pids_;
};

TEST_F(BlasThreads, AnOversubscribedMachineGetsOneThread) {
  blas::SetThreads(0);
  BusyLoops busy(2 * Cores());
  ASSERT_EQ(busy.size(), size_t(2 * Cores()));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // past the count's refresh
  EXPECT_EQ(blas::ThreadsFor(1e12), 1);
  EXPECT_EQ(blas::Threads(), 1);
}

// In a child process, so that no earlier test has started the pool: with one thread a
// large product, factorisation and inverse start no thread at all.
TEST_F(BlasThreads, OneThreadStartsNoPool) {
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    blas::SetThreads(1);
    const long n = 300;
    const algtest::Matrix a = algtest::RandomMatrix(n, n, 7);
    algtest::Matrix c(size_t(n * n)), lu = a;
    std::vector<int> pivots(static_cast<size_t>(n));
    const int before = OwnThreads();
    blas::Gemm(false, false, n, n, n, a.data(), n, a.data(), n, c.data(), n);
    blas::Getrf(n, lu.data(), pivots.data());
    blas::Getri(n, lu.data(), pivots.data());
    _exit(OwnThreads() == before && before > 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the library started threads";
}

TEST_F(BlasThreads, AFixedCountIsHeldToTheCores) {
  for (int asked : {Cores() + 1, 32, 1000, 100000}) {
    blas::SetThreads(asked);
    EXPECT_EQ(blas::FixedThreads(), Cores()) << asked;
    EXPECT_EQ(blas::ThreadsFor(1e12), Cores()) << asked;
  }
}

// In a child process with its address space limited to what it uses and a little more,
// too little for a worker of the library: a product asking for every core must run on the
// threads there is room for, not wait for ever on workers that never get their memory.
TEST_F(BlasThreads, WorkersThatDoNotFitUnderAnAddressSpaceLimitAreNotAskedFor) {
  if (Cores() < 2) GTEST_SKIP() << "needs two cores";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    alarm(30);
    const long n = 300;
    const algtest::Matrix a = algtest::RandomMatrix(n, n, 7);
    algtest::Matrix c(size_t(n * n));
    blas::SetThreads(1);
    blas::Gemm(false, false, n, n, n, a.data(), n, a.data(), n, c.data(), n);  // the library open
    unsigned long pages = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f == nullptr || std::fscanf(f, "%lu", &pages) != 1) _exit(2);
    std::fclose(f);
    const rlim_t used = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE));
    const rlimit limit{used + (rlim_t(48) << 20), used + (rlim_t(48) << 20)};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
    blas::SetThreads(Cores());
    for (int k = 0; k < 3; ++k) blas::Gemm(false, false, n, n, n, a.data(), n, a.data(), n, c.data(), n);
    _exit(c[0] == c[0] ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace zota
