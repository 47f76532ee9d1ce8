// COPY, which writes the program's series to a unit in one of the data formats.
#pragma once

namespace zota {

void CopyInstruction();

}  // namespace zota
