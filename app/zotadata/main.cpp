// The data-file editor: native data files in windows, no interpreter.
#include "app/zotadata/zota_data_appl.h"

int main(int argc, char** argv) { return zota::RunDataEditor(argc, argv); }
