#!/usr/bin/env python3
"""Fails on a writable object with static storage that the allow-list does not name.

The interpreter's state lives in language/code/interpreter_state, so that a window never sees
half a change; anything else writable and static is either named in the allow-list with a
reason (a lock, a registry filled once at start-up, a library table opened on first use, the
installed interface) or a fault. The check reads the static libraries with nm: an object in a
writable data section (.data, .bss and their named forms, not .data.rel.ro) is a writable
global, external when nm gives an upper-case type and file-local otherwise. Thread-local
objects are each thread's own and are not counted; neither are the guards and tables the
compiler makes.

Usage: check_globals.py ALLOWLIST NM LIBRARY... [--list] [--units FOLDER]
  --list  prints every writable global found (allowed or not) with its linkage.
  --units the folder of a tree whose libraries compile a few files to a unit (the test
          trees' test_batches): a unit's member passes for a global the list names under
          any of the unit's files, so one list serves both kinds of tree.

An allow-list line is "LIBRARY MEMBER NAME | reason": the library without "lib" and ".a", the
archive member without ".o", the demangled name; "* *" for a static of an inline function or
template, which every object using it emits and the linker keeps once. Lines starting with #
are comments.
"""
import os
import subprocess
import sys

# The object that holds the interpreter's state.
STATE_MEMBER = ("zota_language_code", "interpreter_state.cpp")

# nm's types of defined objects: initialised, zeroed, weak, and unique (a static of an
# inline function or template).
OBJECT_KINDS = set("DdBbVvu")
SHARED_KINDS = set("Vvu")
# The standard library's own statics, emitted from its headers.
LIBRARY_NAMESPACES = ("std::", "__gnu_cxx::")
# Qt's type records of a registered class, emitted from Qt's headers into every object that
# uses the class: checked and listed like the rest, but counted apart from the code's own.
QT_TYPE_RECORDS = ("QtPrivate::QMetaTypeInterfaceWrapper<", "QMetaTypeIdQObject<")
WRITABLE_SECTIONS = (".data", ".bss")
READ_ONLY_SECTIONS = (".data.rel.ro",)
# Made by the compiler or a sanitizer, never by the code: guards of function statics (the
# static itself is listed), the personality reference of exception tables, instrumentation.
MADE_BY_COMPILER = ("guard variable for ", "DW.ref.", "__asan", "___asan", "__odr_asan",
                    "__ubsan", "__tsan", "__sancov", "__gcov", "__llvm")


def library_stem(path):
    name = os.path.basename(path)
    if name.startswith("lib"):
        name = name[3:]
    return name[:-2] if name.endswith(".a") else name


def writable_globals(nm, library):
    """Yields (library, member, name, external) for each writable static object."""
    out = subprocess.run([nm, "-f", "sysv", "-C", "--defined-only", library], check=True,
                         capture_output=True, text=True).stdout
    stem = library_stem(library)
    member = ""
    for line in out.splitlines():
        if line.startswith("Symbols from "):
            # "Symbols from libzota_base.a[unit.cpp.o]:"
            inner = line[line.find("[") + 1:line.rfind("]")] if "[" in line else ""
            member = inner[:-2] if inner.endswith(".o") else inner
            continue
        fields = [f.strip() for f in line.split("|")]
        if len(fields) < 7:
            continue
        name, kind, section = fields[0], fields[2], fields[6]
        if kind not in OBJECT_KINDS:
            continue
        if not section.startswith(WRITABLE_SECTIONS) or section.startswith(READ_ONLY_SECTIONS):
            continue
        if name.startswith(MADE_BY_COMPILER) or name.startswith((".", "vtable for ",
                                                                  "typeinfo ")):
            continue
        if (stem, member) == STATE_MEMBER or name.startswith(LIBRARY_NAMESPACES):
            continue
        if kind in SHARED_KINDS:
            # Each object that uses it emits it and the linker keeps one: one entry.
            yield "*", "*", name, True
        else:
            yield stem, member, name, kind.isupper()


def read_allowlist(path):
    allowed = {}
    problems = []
    with open(path, encoding="utf-8") as f:
        for number, raw in enumerate(f, 1):
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, bar, reason = line.partition(" | ")
            parts = key.split(None, 2)
            if not bar or len(parts) != 3 or not reason.strip():
                problems.append(f"{path}:{number}: not LIBRARY MEMBER NAME | reason")
                continue
            allowed[(parts[0], parts[1], parts[2].strip())] = number
    return allowed, problems


def unit_files(units, stem, member):
    """The files a unit's member holds, by the names a file-by-file archive gives them."""
    if not units:
        return []
    path = os.path.join(units, stem, member)
    if not os.path.isfile(path):
        return []
    files = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.startswith('#include "') and line.rstrip().endswith('"'):
                files.append(os.path.basename(line.rstrip()[len('#include "'):-1]))
    return files


def main(argv):
    listing = "--list" in argv
    units = None
    args = []
    rest = iter(argv[1:])
    for a in rest:
        if a == "--units":
            units = next(rest, None)
        elif a != "--list":
            args.append(a)
    if len(args) < 3 or (units is None and "--units" in argv):
        print(__doc__, file=sys.stderr)
        return 2
    allowlist, nm, libraries = args[0], args[1], args[2:]
    allowed, problems = read_allowlist(allowlist)
    found = {}
    for library in libraries:
        for stem, member, name, external in writable_globals(nm, library):
            found[(stem, member, name)] = external
    if listing:
        for (stem, member, name), external in sorted(found.items()):
            print(f"{'external' if external else 'local   '} {stem} {member} {name}")
    # Each global found, to the list's line that names it (under its member, or under one of
    # its unit's files).
    matched = {}
    held = {}
    for key in found:
        stem, member, name = key
        held[key] = unit_files(units, stem, member)
        for candidate in [member] + held[key]:
            if (stem, candidate, name) in allowed:
                matched[key] = (stem, candidate, name)
                break
    unlisted = sorted(k for k in found if k not in matched)
    scanned = {library_stem(lib) for lib in libraries}
    used = set(matched.values())
    stale = sorted((n, k) for k, n in allowed.items() if k not in used and k[0] in scanned)
    for stem, member, name in unlisted:
        kind = "external" if found[(stem, member, name)] else "file-local"
        files = held[(stem, member, name)]
        where = f"{member} (a unit of {', '.join(files)})" if files else member
        print(f"{stem} {where}: {name} is a writable {kind} global outside the interpreter's "
              f"state and not in the allow-list")
    for number, (stem, member, name) in stale:
        print(f"{allowlist}:{number}: {stem} {member} {name} is no longer there")
    for problem in problems:
        print(problem)
    qt = sum(1 for (_, _, name) in found if name.startswith(QT_TYPE_RECORDS))
    external = sum(1 for (_, _, name), e in found.items() if e and not name.startswith(QT_TYPE_RECORDS))
    print(f"{external} external and {len(found) - external - qt} file-local writable globals "
          f"outside the interpreter's state, and {qt} type records of Qt's headers",
          file=sys.stderr)
    return 1 if unlisted or stale or problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
