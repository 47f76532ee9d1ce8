"""Makes the table of reserved variables and the picker's details of them.

Usage: gen_ident_table.py idents.tbl types.tbl OUTDIR
Writes OUTDIR/language/tables/ident_table_data.cpp (IdentInfo, IdentifierDetails,
identCategories) and ident_count.h. Each row names its type as the type table spells it; the
code comes from types.tbl.
"""
import os

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed
from type_table import TypeTable

TOOL = "tools/gen_ident_table.py"


def read(path, types):
    categories, idents = [], []
    for number, f in rows(path, quoted=True):
        if f[0] == "category":
            if len(f) != 3 or idents:
                fail(path, number, 'a category is: category Name "title", before the variables')
            categories.append((f[1], f[2]))
            continue
        if len(f) != 4 or len(f[0]) > 16:
            fail(path, number, 'expected NAME TYPE categories "description"')
        name, spelling, cats, description = f
        if name in (i["name"] for i in idents):
            fail(path, number, f"{name} is there twice")
        bits = 0
        for c in cats.split("|"):
            found = [k for k, (n, _) in enumerate(categories) if n == c]
            if not found:
                fail(path, number, f"unknown category {c}")
            bits |= 1 << found[0]
        idents.append({"name": name, "type": types.by_spelling(path, number, spelling),
                       "bits": bits, "description": description})
    return categories, idents


def run(args):
    if len(args) != 3:
        raise SystemExit(__doc__)
    path, type_path, outdir = args
    categories, idents = read(path, TypeTable(type_path))
    source = os.path.basename(path)
    folder = os.path.join(outdir, "language", "tables")
    write_if_changed(os.path.join(folder, "ident_count.h"), "\n".join([
        GENERATED.format(tool=TOOL, source=source), "#pragma once", "", "namespace zota {", "",
        f"constexpr int kIdentCount = {len(idents)};",
        f"constexpr int kIdentCategoryCount = {len(categories)};", "",
        "}  // namespace zota", ""]))
    out = [GENERATED.format(tool=TOOL, source=source),
           '#include "language/tables/ident_table.h"', "", "namespace zota {", "",
           "const IDENTINFO IdentInfo[kIdentCount] = {"]
    out += [f"    {{{c_string(i['name'])}, {i['type']}}}," for i in idents]
    out += ["};", "", "const IDENTCATEGORY identCategories[kIdentCategoryCount] = {"]
    out += [f"    {{0x{1 << k:x}, {c_string(t)}}}," for k, (_, t) in enumerate(categories)]
    out += ["};", "", "const IDENTDETAILS IdentifierDetails[kIdentCount] = {"]
    out += [f"    {{0x{i['bits']:x}, {c_string(i['description'])}}},  // {i['name']}" for i in idents]
    out += ["};", "", "}  // namespace zota", ""]
    write_if_changed(os.path.join(folder, "ident_table_data.cpp"), "\n".join(out))


if __name__ == "__main__":
    main(run)
