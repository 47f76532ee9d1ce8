// The dialogs stand below the views and the windows.
#include "gui/graph_window/graph_window.h"
#include "gui/framework/document.h"
