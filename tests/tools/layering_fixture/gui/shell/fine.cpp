// The shell stands on the floors below it through the session facade, the interface parts it
// installs and the tables' names, and on the framework.
#include "language/interpreter/session.h"
#include "language/tables/token_codes.h"
#include "instructions/dialogs/dialog_windows.h"
#include "gui/framework/reaches_up.h"
#include <QMainWindow>
