// Opening libraries at run time.
#include "platform/shared_library.h"

#include <dlfcn.h>

namespace zota {

void* OpenSharedLibrary(const char* soname) {
  // Bound lazily and visible to what the library loads in turn (the drivers of a driver
  // manager), as a library linked into the program would be.
  return dlopen(soname, RTLD_LAZY | RTLD_GLOBAL);
}

void* OpenProgramModule(const char* path, std::string& why) {
  void* module = dlopen(path, RTLD_NOW);
  if (module == nullptr) {
    const char* text = dlerror();
    why = text != nullptr ? text : path;
  }
  return module;
}

void* SharedLibrarySymbol(void* library, const char* name) {
  return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace zota
