// The shell stands on every floor below it and on the framework.
#include "language/interpreter/runs.h"
#include "gui/framework/reaches_up.h"
#include <QMainWindow>
