"""Makes the menu bar's tables and the command numbers' names.

Usage: gen_menu_table.py menus.tbl OUTDIR [FOLDER STEM NAMESPACE]
Writes under OUTDIR/gui/framework: menu_codes.h (menu::k<name>, cmd::k<name>, the ranges and
the table sizes) and menu_table_data.cpp (kMenuOrder, kMenuItems). A program with a menu bar
of its own gives the folder, the files' stem (STEM_codes.h, STEM_table_data.cpp) and the
namespace inside zota its names go in.

A menu row may end with the menu and position it sits at as a submenu ("menu Import 5201
"&Import" File 9"); such a menu is not on the bar.
"""
import os
import re

from table_source import GENERATED, c_string, fail, main, rows, write_if_changed

TOOL = "tools/gen_menu_table.py"
NAME = re.compile(r"[A-Z][A-Za-z0-9]*")
SUBMENUS = {"RecentFiles": 1, "RecentDirectories": 2}
MODIFIERS = ("Ctrl", "Shift", "Alt", "Meta")
KEY = re.compile(r"[A-Z0-9]|F([1-9]|1[0-2])|Del|Ins|Home|End|PgUp|PgDown|Esc|Tab|Return|"
                 r"Backspace|Space|Left|Right|Up|Down|[/\\,.;'\[\]=+\-`]")
POPUP_LIMIT = 32768  # a pop-up item's number travels as a 16-bit value


def shortcut(path, number, text):
    """The key in one spelling (modifiers in a fixed order), so that repeats are found."""
    parts = text.split("+")
    if text.endswith("++"):  # the plus key itself
        parts = parts[:-2] + ["+"]
    *mods, key = parts
    mods = [m.capitalize() for m in mods]
    if len(key) == 1:
        key = key.upper()
    if not KEY.fullmatch(key) or any(m not in MODIFIERS for m in mods) or len(set(mods)) != len(mods):
        fail(path, number, f"bad key {text!r}: modifiers {'/'.join(MODIFIERS)} and one key")
    return "+".join([m for m in MODIFIERS if m in mods] + [key])


def read(path):
    menus, items, ranges = [], [], []
    for number, f in rows(path, quoted=True):
        if f[0] == "menu":
            if len(f) not in (4, 6) or not NAME.fullmatch(f[1]) or not f[2].isdigit() \
                    or (len(f) == 6 and not f[5].isdigit()):
                fail(path, number, "expected menu NAME NUMBER TITLE [PARENT POSITION]")
            menus.append({"name": f[1], "number": int(f[2]), "title": None if f[3] == "-" else f[3],
                          "parent": f[4] if len(f) == 6 else None,
                          "position": int(f[5]) if len(f) == 6 else 0, "line": number})
        elif f[0] == "range":
            if len(f) != 4 or not NAME.fullmatch(f[1]) or not (f[2].isdigit() and f[3].isdigit()) \
                    or int(f[2]) > int(f[3]):
                fail(path, number, "expected range NAME FIRST LAST")
            ranges.append({"name": f[1], "first": int(f[2]), "last": int(f[3]), "line": number})
        else:
            if len(f) != 6:
                fail(path, number, "expected NAME CODE MENU POSITION TITLE KEY")
            name, code, menu, position, title, key = f
            if name != "-" and not NAME.fullmatch(name):
                fail(path, number, f"bad name {name}")
            if code == "submenu":
                if name not in SUBMENUS:
                    fail(path, number, f"a submenu is one of {', '.join(SUBMENUS)}")
            elif not code.isdigit() or not 0 < int(code) < 2**31:
                fail(path, number, f"bad command number {code}")
            placed = menu not in ("-", "popup")
            if placed != position.isdigit() or (placed and int(position) < 1):
                fail(path, number, "an item of a menu has a position from 1; other rows have -")
            if code == "submenu" and not placed:
                fail(path, number, "a submenu sits in a menu")
            if menu == "popup" and int(code) >= POPUP_LIMIT:
                fail(path, number, f"pop-up command {code} does not fit 16 bits (at most "
                                   f"{POPUP_LIMIT - 1})")
            items.append({"name": name, "code": 0 if code == "submenu" else int(code),
                          "kind": SUBMENUS.get(name, 0) if code == "submenu" else 0,
                          "menu": menu, "position": int(position) if placed else 0,
                          "title": None if title == "-" else title,
                          "key": None if key == "-" else shortcut(path, number, key),
                          "line": number})
    return check(path, menus, items, ranges)


def check(path, menus, items, ranges):
    if not menus:
        fail(path, 0, "no menus")
    by_name = {}
    for m in menus:
        if m["name"] in by_name or any(o["number"] == m["number"] for o in by_name.values()):
            fail(path, m["line"], f"menu {m['name']} or {m['number']} is given twice")
        by_name[m["name"]] = m
    seen = {}
    for m in menus:
        if m["parent"] is not None:
            if m["parent"] not in by_name or by_name[m["parent"]]["parent"] is not None:
                fail(path, m["line"], f"submenu {m['name']} sits in an unknown or nested menu")
            seen[("place", (m["parent"], m["position"]))] = m["line"]
    for it in items:
        if it["menu"] not in ("-", "popup") and it["menu"] not in by_name:
            fail(path, it["line"], f"unknown menu {it['menu']}")
        for what, value in (("name", it["name"]), ("command", it["code"]), ("key", it["key"]),
                            ("place", (it["menu"], it["position"]) if it["position"] else None)):
            if value in (None, "-", 0):
                continue
            if (what, value) in seen:
                fail(path, it["line"], f"{what} {value} is also given on line {seen[(what, value)]}")
            seen[(what, value)] = it["line"]
        for r in ranges:
            if r["first"] <= it["code"] <= r["last"]:
                fail(path, it["line"], f"command {it['code']} lies in range {r['name']}")
    names = [r["name"] for r in ranges]
    if len(set(names)) != len(names):
        fail(path, 0, "a range name is given twice")
    return menus, items, ranges


def codes_header(menus, items, ranges, source, space="zota"):
    out = [GENERATED.format(tool=TOOL, source=source),
           "// The menus and the command numbers by name, and the sizes of the menu tables.",
           "#pragma once", "", "#include <cstdint>", "", f"namespace {space} {{", "",
           "namespace menu {"]
    out += [f"constexpr int16_t k{m['name']} = {m['number']};" for m in menus]
    out += ["}  // namespace menu", "", "namespace cmd {"]
    out += [f"constexpr int32_t k{it['name']} = {it['code']};"
            for it in items if it["code"] and it["name"] != "-"]
    for r in ranges:
        out += [f"constexpr int32_t k{r['name']}First = {r['first']};",
                f"constexpr int32_t k{r['name']}Last = {r['last']};"]
    out += ["}  // namespace cmd", ""]
    for it in items:
        if it["kind"]:
            out += [f"constexpr int16_t k{it['name']}Menu = {by(menus, it['menu'])['number']};",
                    f"constexpr int16_t k{it['name']}Position = {it['position']};"]
    placed = [it for it in items if it["position"]]
    out += ["", f"constexpr int kMenuCount = {len(menus)};",
            f"constexpr int kMenuItemCount = {len(placed)};",
            "", f"}}  // namespace {space}", ""]
    return "\n".join(out)


def by(menus, name):
    return next(m for m in menus if m["name"] == name)


def data_source(menus, items, source, codes="gui/framework/menu_codes.h", space="zota"):
    out = [GENERATED.format(tool=TOOL, source=source), '#include "gui/framework/menu_table.h"']
    if codes != "gui/framework/menu_codes.h":
        out.append(f'#include "{codes}"')
    out += ["", f"namespace {space} {{", ""]
    if codes != "gui/framework/menu_codes.h":
        # menu_table.h declares only the main program's tables: these get their linkage here.
        out += ["extern const MENUDEFINITION kMenuOrder[kMenuCount];",
                "extern const MENUITEMROW kMenuItems[kMenuItemCount];", ""]
    out += ["const MENUDEFINITION kMenuOrder[kMenuCount] = {"]
    for m in menus:
        title = c_string(m["title"]) if m["title"] else "nullptr"
        place = f", {by(menus, m['parent'])['number']}, {m['position']}" if m["parent"] else ""
        out.append(f"    {{{m['number']}, {title}{place}}},")
    out += ["};", "", "// Menu by menu in bar order, each by position.",
            "const MENUITEMROW kMenuItems[kMenuItemCount] = {"]
    order = {m["name"]: i for i, m in enumerate(menus)}
    placed = sorted((it for it in items if it["position"]),
                    key=lambda it: (order[it["menu"]], it["position"]))
    for it in placed:
        title = c_string(it["title"]) if it["title"] else "nullptr"
        key = c_string(it["key"]) if it["key"] else "nullptr"
        out.append(f"    {{{by(menus, it['menu'])['number']}, {it['position']}, {it['code']}, "
                   f"{it['kind']}, {title}, {key}}},")
    out += ["};", "", f"}}  // namespace {space}", ""]
    return "\n".join(out)


def run(args):
    if len(args) not in (2, 5):
        raise SystemExit(__doc__)
    path, outdir = args[:2]
    sub, stem, space = args[2:] if len(args) == 5 else ("gui/framework", "menu", None)
    space = f"zota::{space}" if space else "zota"
    menus, items, ranges = read(path)
    source = os.path.basename(path)
    folder = os.path.join(outdir, *sub.split("/"))
    codes = f"{sub}/{stem}_codes.h"
    write_if_changed(os.path.join(folder, f"{stem}_codes.h"),
                     codes_header(menus, items, ranges, source, space))
    write_if_changed(os.path.join(folder, f"{stem}_table_data.cpp"),
                     data_source(menus, items, source, codes, space))


if __name__ == "__main__":
    main(run)
