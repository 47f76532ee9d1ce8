// A module standing in for the graphical interface (no Qt): it prints its arguments and
// whether it reached the program's own application object, and returns 7. Built with
// ZOTA_STAND_IN_NEEDS to need a library of its own.
#include <cstdio>

namespace zota {
class ZOTAAppl;
extern ZOTAAppl* ZOTA;  // the program's application object (app/zotapro/zota_appl.h)
}  // namespace zota

#ifdef ZOTA_STAND_IN_NEEDS
int zota_stand_in_dependency();
#endif

extern "C" int zota_gui_main(int argc, char** argv) {
#ifdef ZOTA_STAND_IN_NEEDS
  std::printf("dependency %d\n", zota_stand_in_dependency());
#endif
  for (int i = 0; i < argc; ++i) std::printf("argument %d: %s\n", i, argv[i]);
  // The symbol is the program's: a module with a core of its own would see none.
  std::printf("application: %s\n", zota::ZOTA != nullptr ? "the program's" : "none");
  return 7;
}
