// Only gui/ includes Qt.
#include <QtCore/qstring.h>
