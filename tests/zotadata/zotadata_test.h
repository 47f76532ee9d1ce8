// What the data editor's tests share: the one application object and the alerts shown.
#pragma once

#include <QStringList>

#include "app/zotadata/zota_data_appl.h"

namespace zota::testing {

ZOTADataAppl& DataApp();
// Texts of the message boxes shown since the last call, oldest first.
QStringList TakeAlerts();
void CloseAllDocuments();

}  // namespace zota::testing
