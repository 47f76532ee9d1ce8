"""Makes the fixed type table and the names of its rows.

Usage: gen_type_table.py types.tbl OUTDIR
Writes under OUTDIR/language/types (the floor of the type table, below the other tables): type_codes.h (kType<name> for every named row, the row
count) and type_table_data.cpp (BasicTypes).
"""
import os

from table_source import GENERATED, main, write_if_changed
from type_table import TypeTable

TOOL = "tools/gen_type_table.py"


def codes_header(table, source):
    out = [GENERATED.format(tool=TOOL, source=source),
           "// The fixed type codes that programs and table sources name.",
           "#pragma once", "", '#include "base/types.h"', "", "namespace zota {", "",
           f"constexpr long kBasicTypeCount = {len(table.rows)};", "", "enum : ETYPECODE {"]
    out += [f"  kType{name} = {code},  // {table.spell(code)}"
            for name, code in sorted(table.names.items(), key=lambda item: item[1])]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def data_source(table, source):
    out = [GENERATED.format(tool=TOOL, source=source),
           '#include "language/types/type_table.h"', "", "namespace zota {", "",
           "const TYPETRIPLE BasicTypes[kBasicTypeCount] = {"]
    out += [f"    {{{k}, {e}, {x}}},  // {code} {table.spell(code)}"
            for code, (k, e, x) in ((c, table.triple(c)) for c in range(len(table.rows)))]
    out += ["};", "", "}  // namespace zota", ""]
    return "\n".join(out)


def run(args):
    if len(args) != 2:
        raise SystemExit(__doc__)
    path, outdir = args
    table = TypeTable(path)
    source = os.path.basename(path)
    folder = os.path.join(outdir, "language", "types")
    write_if_changed(os.path.join(folder, "type_codes.h"), codes_header(table, source))
    write_if_changed(os.path.join(folder, "type_table_data.cpp"), data_source(table, source))


if __name__ == "__main__":
    main(run)
