// What the data editor's tests share: the one application object and the alerts shown.
#pragma once

#include <QStringList>
#include <string>
#include <vector>

#include "app/zotadata/zota_data_appl.h"
#include "gui/data_windows/native_data_document.h"

namespace zota::testing {

ZOTADataAppl& DataApp();
// Texts of the message boxes shown since the last call, oldest first.
QStringList TakeAlerts();
void CloseAllDocuments();
// A path in the test's folder of that name (made when missing), and a file's whole bytes.
std::string TestFile(const std::string& folder, const std::string& name);
std::string Slurp(const std::string& path);
// The values of a window's series by name (empty when it has none).
std::vector<double> SeriesValues(ZOTADataDocument& doc, const char* name);

}  // namespace zota::testing
