// The framework may not reach the interpreter; the shell may.
#include "language/interpreter/runs.h"
#include <QWidget>
