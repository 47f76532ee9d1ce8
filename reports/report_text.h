// The text form of a report: what TextToUnit writes, as one string.
#pragma once

#include <string>
#include <string_view>

#include "reports/spread_report.h"

namespace zota {

// The columns a text takes on a screen: one a UTF-8 character, two an East Asian wide
// one. A stray byte that starts no character counts one.
size_t TextDisplayWidth(std::string_view text);

// Appends the report's lines, each ending with "\n".
void ReportToText(const SPREADREPORT& report, std::string& out);

}  // namespace zota
