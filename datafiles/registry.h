// Which reader and which writer handle a file type. The built-in formats are in a table
// filled before the program starts; later parts of the program (the online data service)
// add their codes once at start-up. The caller owns what the factories return.
#pragma once

#include <memory>

#include "base/filetype.h"
#include "datafiles/reader.h"
#include "datafiles/table_writer.h"
#include "datafiles/writer.h"

namespace zota {

using ReaderFactory = std::unique_ptr<EBaseRead> (*)();
using WriterFactory = std::unique_ptr<EBaseCopy> (*)();
using TableWriterFactory = std::unique_ptr<ETableCopy> (*)();

// Adds or replaces the factory of a code (start-up only).
void RegisterReader(FILEFTYPE code, ReaderFactory factory);
void RegisterWriter(FILEFTYPE code, WriterFactory factory);
void RegisterTableWriter(FILEFTYPE code, TableWriterFactory factory);

// A new reader or writer for the code, or null when the format has none.
std::unique_ptr<EBaseRead> GetReader(FILEFTYPE code);
std::unique_ptr<EBaseCopy> GetWriter(FILEFTYPE code);
std::unique_ptr<ETableCopy> GetTableWriter(FILEFTYPE code);

// The same for instructions: a code without one is error 1843 with the format's name.
std::unique_ptr<EBaseRead> RequireReader(FILEFTYPE code);
std::unique_ptr<EBaseCopy> RequireWriter(FILEFTYPE code);
std::unique_ptr<ETableCopy> RequireTableWriter(FILEFTYPE code);

// The name a user knows the format by: its FORMAT key, else its description.
const char* FormatName(FILEFTYPE code);

}  // namespace zota
