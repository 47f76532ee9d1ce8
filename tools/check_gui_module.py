#!/usr/bin/env python3
"""Fails when a module the program loads defines a symbol of the core.

The program exports the core's symbols so that a module binds to its one copy; a module that
carries core code of its own would hold a second set of globals. The check lists the
module's defined dynamic symbols of the core's namespace that the program also defines, and
exits with 1 when there is any. Usage: check_gui_module.py PROGRAM MODULE [NM]
"""
import subprocess
import sys

# Strong definitions of code or data; weak and unique ones (inline functions, templates) may
# be emitted by both sides from the same header.
STRONG = set("TDBR")
NAMESPACE = "4zota"


def defined(path, nm):
    out = subprocess.run([nm, "-D", "--defined-only", path], check=True, capture_output=True,
                         text=True).stdout
    symbols = set()
    for line in out.splitlines():
        parts = line.split()
        if len(parts) >= 3 and parts[1] in STRONG and NAMESPACE in parts[2]:
            symbols.add(parts[2])
    return symbols


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    nm = argv[3] if len(argv) > 3 else "nm"
    core = defined(argv[1], nm)
    if not core:
        print(f"{argv[1]} exports no symbol of the core: is it linked with --export-dynamic?",
              file=sys.stderr)
        return 2
    twice = sorted(defined(argv[2], nm) & core)
    if twice:
        demangled = subprocess.run(["c++filt"], input="\n".join(twice), capture_output=True,
                                   text=True).stdout.split("\n")
        for mangled, name in zip(twice, demangled):
            print(f"{name or mangled}")
        print(f"{argv[2]} defines {len(twice)} symbol(s) of the core", file=sys.stderr)
        return 1
    print(f"{argv[2]} defines no symbol of the core")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
