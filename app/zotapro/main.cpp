// The main program: start-up, the command line, and batch runs of program files.
#include "app/zotapro/zota_appl.h"

int main(int argc, char** argv) {
  return zota::ZOTAMain(argc, argv);
}
