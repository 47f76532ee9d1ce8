"""Makes the table of reserved variables.

Usage: gen_ident_table.py idents.tbl types.tbl OUTDIR
Writes OUTDIR/language/tables/ident_table_data.cpp (IdentInfo) and ident_count.h. Each row
names its type as the type table spells it; the code comes from types.tbl.
"""
import os

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed
from type_table import TypeTable

TOOL = "tools/gen_ident_table.py"


def run(args):
    if len(args) != 3:
        raise SystemExit(__doc__)
    path, type_path, outdir = args
    types = TypeTable(type_path)
    idents = []
    for number, f in rows(path):
        if len(f) != 2 or len(f[0]) > 16:
            fail(path, number, "expected NAME TYPE")
        if f[0] in (n for n, _ in idents):
            fail(path, number, f"{f[0]} is there twice")
        idents.append((f[0], types.by_spelling(path, number, f[1])))
    source = os.path.basename(path)
    folder = os.path.join(outdir, "language", "tables")
    write_if_changed(os.path.join(folder, "ident_count.h"), "\n".join([
        GENERATED.format(tool=TOOL, source=source), "#pragma once", "", "namespace zota {", "",
        f"constexpr int kIdentCount = {len(idents)};", "", "}  // namespace zota", ""]))
    out = [GENERATED.format(tool=TOOL, source=source),
           '#include "language/tables/ident_table.h"', "", "namespace zota {", "",
           "const IDENTINFO IdentInfo[kIdentCount] = {"]
    out += [f"    {{{c_string(n)}, {t}}}," for n, t in idents]
    out += ["};", "", "}  // namespace zota", ""]
    write_if_changed(os.path.join(folder, "ident_table_data.cpp"), "\n".join(out))


if __name__ == "__main__":
    main(run)
