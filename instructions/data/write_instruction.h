// WRITE: values of scalars, texts and arrays laid out as rows of a table in one of the text
// or spreadsheet formats, written to a unit.
#pragma once

namespace zota {

void WriteInstruction();

}  // namespace zota
