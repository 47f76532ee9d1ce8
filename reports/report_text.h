// The text form of a report: what TextToUnit writes, as one string.
#pragma once

#include <string>

#include "reports/spread_report.h"

namespace zota {

// Appends the report's lines, each ending with "\n".
void ReportToText(const SPREADREPORT& report, std::string& out);

}  // namespace zota
