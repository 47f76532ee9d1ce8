// Opening the BLAS and LAPACK library on first use.
#include "numerics/linalg/blas_library.h"

#include <cstdlib>
#include <string>

#include "base/messages.h"

namespace zota::blas {

const char* const kLibraryName = ZOTA_BLAS_SONAME;

namespace {

constexpr const char* kPoolVariable = "OPENBLAS_NUM_THREADS";

// The library starts its thread pool as it is loaded, as large as the machine unless this
// variable says otherwise, and every worker maps a buffer of its own: set to one for the
// open alone, so the pool starts empty and grows only when a call asks for more threads.
// Put back at once, so that the programs a run starts see the user's environment.
void* OpenWithOneThread() {
  const char* userValue = std::getenv(kPoolVariable);
  const std::string saved = userValue != nullptr ? userValue : "";
  setenv(kPoolVariable, "1", 1);
  void* library = OpenSharedLibrary(kLibraryName);
  if (userValue != nullptr) {
    setenv(kPoolVariable, saved.c_str(), 1);
  } else {
    unsetenv(kPoolVariable);
  }
  return library;
}

int* Variable(void* library, const char* name) {
  return static_cast<int*>(SharedLibrarySymbol(library, name));
}

Functions* Fill() {
  static Functions table;
  void* library = OpenWithOneThread();
  if (library == nullptr) return nullptr;
  bool bound = true;
  ZOTA_BLAS_FUNCTIONS(ZOTA_BIND_FUNCTION)
  if (!bound) return nullptr;
  const bool pool = BindFunction(library, "openblas_set_num_threads", table.openblas_set_num_threads) &&
                    BindFunction(library, "blas_thread_init", table.blas_thread_init);
  table.cpuNumber = Variable(library, "blas_cpu_number");
  table.poolSize = Variable(library, "blas_num_threads");
  table.poolUp = Variable(library, "blas_server_avail");
  if (!pool || table.cpuNumber == nullptr || table.poolSize == nullptr || table.poolUp == nullptr) {
    table.openblas_set_num_threads = nullptr;
    table.blas_thread_init = nullptr;
    table.cpuNumber = table.poolSize = table.poolUp = nullptr;
  }
  return &table;
}

}  // namespace

const Functions* Library() {
  static const Functions* const loaded = Fill();
  return loaded;
}

const Functions& Needed() {
  const Functions* library = Library();
  if (library == nullptr) {
    const std::string what = std::string("Matrix algebra without ") + kLibraryName;
    error(msg::kNotAvailable, what.c_str());
  }
  return *library;
}

}  // namespace zota::blas
