// A wizard reaches the program window through the insertion interface, never the shell.
#include "gui/shell/zota_text_document.h"
#include "gui/views/text/sci_text_document.h"
