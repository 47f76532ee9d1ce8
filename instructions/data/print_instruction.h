// PRINT, which lists series side by side, one row per entry labelled with its date, in
// blocks that fit the output width, or fills a report table shown in a window.
#pragma once

namespace zota {

void PrintInstruction();

}  // namespace zota
