// DATA, which reads series from a data file, an online service or a database query into
// the program's series.
#pragma once

namespace zota {

void DataInstruction();

}  // namespace zota
