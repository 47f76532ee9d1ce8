// How many threads each call into BLAS and LAPACK takes, and the library's thread pool.
// A fixed count (ZOTA_THREADS, ENVIRONMENT THREADS) is used up to the cores. Otherwise each
// call takes as many threads as its size pays for and no more than the cores others leave
// idle, now and over the last minute: on a machine busier than its cores, threads that wait
// for each other at every step made an inverse twenty times slower than one thread.
#include "numerics/linalg/blas_threads.h"

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <thread>

#include "numerics/linalg/blas.h"

namespace zota::blas {

namespace {

// Multiply-adds that one more thread must have to itself before it pays for its wake-up
// and its share of the packing: below 2x this a call runs on one thread. One core does
// about 2e10 a second in the library's product, so this is some 0.2 ms of work per thread,
// well above the tens of microseconds a wake-up costs; a 100 x 100 product stays on one.
constexpr double kWorkPerThread = 4.0e6;
// The idle cores are counted again at most this often: a count reads /proc.
constexpr auto kLoadRefresh = std::chrono::milliseconds(50);

std::atomic<int> fixedCount{-1};   // -1: not yet read from the environment; 0: none
std::atomic<int> appliedCount{0};  // what the library was last asked for
std::mutex poolLock;

int MachineCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? int(cores) : 1;
}

int FromEnvironment() {
  const char* text = std::getenv("ZOTA_THREADS");
  if (text == nullptr || *text == 0) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  // More threads than cores only wait for each other, and each maps a stack and buffers.
  return (*end == 0 && value > 0) ? int(std::min<long>(value, MachineCores())) : 0;
}

// Threads of every process ready to run right now, ours included (/proc/loadavg's fourth
// field), and the one-minute load average (its first); running -1 when it cannot be read.
void MachineLoad(int* running, double* average) {
  *running = -1;
  *average = -1;
  FILE* f = std::fopen("/proc/loadavg", "r");
  if (f == nullptr) return;
  double l1, l5, l15;
  int now = -1, total = 0;
  if (std::fscanf(f, "%lf %lf %lf %d/%d", &l1, &l5, &l15, &now, &total) == 5) {
    *running = now;
    *average = l1;
  }
  std::fclose(f);
}

// This process's own share of the load average: its CPU seconds per wall second, averaged
// over about the minute the load average covers (0 at the first count).
struct OwnShare {
  double wall = -1, cpu = 0, rate = 0;
};
std::mutex shareLock;
OwnShare share;

double OwnAverageLoad() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  const double cpu = double(used.tv_sec) + 1e-9 * double(used.tv_nsec);
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::lock_guard<std::mutex> hold(shareLock);
  if (share.wall < 0) {
    share = {wall, cpu, 0};
  } else if (wall > share.wall) {
    const double elapsed = wall - share.wall;
    share.rate += (1 - std::exp(-elapsed / 60)) * ((cpu - share.cpu) / elapsed - share.rate);
    share.wall = wall;
    share.cpu = cpu;
  }
  return share.rate;
}

// Our own threads ready to run: this one, and the library's workers still spinning after
// the last call, which are not load from others.
int RunnableHere() {
  DIR* dir = opendir("/proc/self/task");
  if (dir == nullptr) return 1;
  int running = 0;
  char path[64], line[256];
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    std::snprintf(path, sizeof path, "/proc/self/task/%.20s/stat", e->d_name);
    FILE* f = std::fopen(path, "r");
    if (f == nullptr) continue;
    const size_t n = std::fread(line, 1, sizeof line - 1, f);
    std::fclose(f);
    line[n] = 0;
    // The state follows the command name in parentheses, which may itself hold spaces.
    const char* close = nullptr;
    for (const char* p = line; *p; ++p)
      if (*p == ')') close = p;
    if (close != nullptr && close[1] == ' ' && close[2] == 'R') ++running;
  }
  closedir(dir);
  return std::max(running, 1);
}

// Others' threads are the larger of those ready to run now and the load average less our
// own share of it: the count at one instant misses a busy machine between its bursts (a
// build's short compiles), and threads started then wait for the cores at every step.
int CountIdleCores(int cores) {
  int everywhere;
  double average;
  MachineLoad(&everywhere, &average);
  if (everywhere < 0) return cores;
  const double ownAverage = OwnAverageLoad();
  const int others = std::max({everywhere - RunnableHere(), int(std::lround(average - ownAverage)), 0});
  return std::clamp(cores - others, 1, cores);
}

// The idle cores, counted again when the last count is older than kLoadRefresh.
int IdleCores(int cores) {
  using Clock = std::chrono::steady_clock;
  static std::atomic<int> idle{0};
  static std::atomic<Clock::rep> countedAt{0};
  const Clock::rep now = Clock::now().time_since_epoch().count();
  const Clock::rep last = countedAt.load(std::memory_order_relaxed);
  if (idle.load(std::memory_order_relaxed) == 0 ||
      now - last > std::chrono::duration_cast<Clock::duration>(kLoadRefresh).count()) {
    idle.store(CountIdleCores(cores), std::memory_order_relaxed);
    countedAt.store(now, std::memory_order_relaxed);
  }
  return idle.load(std::memory_order_relaxed);
}

// Address space one more worker of the library takes: its stack, the heap of its own the
// C library reserves for it (twice its 64 MB while it aligns it) and the library's buffer.
size_t WorkerAddressSpace() {
  size_t stack = size_t(8) << 20;
  pthread_attr_t attr;
  if (pthread_getattr_default_np(&attr) == 0) {
    pthread_attr_getstacksize(&attr, &stack);
    pthread_attr_destroy(&attr);
  }
  return stack + (size_t(160) << 20);
}

// The threads a call may have when the pool now holds running of them. Under a limit on the
// address space (ulimit -v) a worker the library cannot give memory to stops the program
// (the library raises SIGINT) or leaves the calling thread waiting for it for ever, so only
// the workers that fit are asked for and the work stays on the threads there are.
int ThreadsThatFit(int count, int running) {
  rlimit limit;
  if (count <= running || getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return count;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return count;
  unsigned long pages = 0;
  const bool read = std::fscanf(f, "%lu", &pages) == 1;
  std::fclose(f);
  if (!read) return count;
  const uint64_t used = uint64_t(pages) * uint64_t(sysconf(_SC_PAGESIZE));
  const uint64_t room = limit.rlim_cur > used ? limit.rlim_cur - used : 0;
  const uint64_t more = room / WorkerAddressSpace();
  return int(std::min<uint64_t>(uint64_t(count), uint64_t(std::max(running, 1)) + more));
}

// Tells the library the count. One thread never starts the pool; more start it with only
// the workers asked for, and the library adds workers when a later call asks for more. The
// pool is down after a fork (the library stops it first) until a call wants threads again.
void Apply(const Functions& library, int asked) {
  if (library.openblas_set_num_threads == nullptr) return;
  if (appliedCount.load(std::memory_order_acquire) == asked) return;
  std::lock_guard<std::mutex> hold(poolLock);
  if (appliedCount.load(std::memory_order_relaxed) == asked) return;
  const bool poolUp = *library.poolUp != 0;
  const int count = ThreadsThatFit(asked, poolUp ? *library.poolSize : 1);
  // The library's own setter starts the pool whenever it is down, even for one thread.
  if (!poolUp && count == 1) {
    *library.cpuNumber = 1;
  } else {
    if (!poolUp) {
      if (count < *library.poolSize) *library.poolSize = count;
      library.blas_thread_init();
    }
    library.openblas_set_num_threads(count);
  }
  appliedCount.store(asked, std::memory_order_release);
}

}  // namespace

int FixedThreads() {
  int count = fixedCount.load(std::memory_order_acquire);
  if (count >= 0) return count;
  int expected = -1;
  fixedCount.compare_exchange_strong(expected, FromEnvironment(), std::memory_order_acq_rel);
  return fixedCount.load(std::memory_order_acquire);
}

int Threads() {
  const int fixed = FixedThreads();
  return fixed > 0 ? fixed : IdleCores(MachineCores());
}

void SetThreads(int count) {
  fixedCount.store(std::clamp(count, 0, MachineCores()), std::memory_order_release);
}

int ThreadsFor(double work) {
  const int fixed = FixedThreads();
  if (fixed > 0) return fixed;
  if (!(work >= 2 * kWorkPerThread)) return 1;
  const int cores = MachineCores();
  const int bySize = int(std::min(double(cores), work / kWorkPerThread));
  return std::min(bySize, IdleCores(cores));
}

const Functions& PrepareCall(double work) {
  const Functions& library = Needed();
  Apply(library, ThreadsFor(work));
  return library;
}

}  // namespace zota::blas
