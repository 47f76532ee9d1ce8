#!/usr/bin/env python3
"""Fails on an include that points up the floors of the tree.

Each source file sits on a floor; a file may include from a lower floor, from an earlier
stage of its own floor, and from its own folder group, and never from tests/ or bench/; the
desktop's shell takes only its border's headers of floors 5-7 (SHELL_BORDER). Anything else is listed, one line per include, and the run exits with 1. Includes are read
in quotes and in angle brackets, with any ".." in the path resolved and comments inside the
directive passed over, from headers and sources of every extension. An include this check
cannot follow is refused too: an absolute path (inside the tree or not) and a name made by a
macro. Usage: check_layering.py [ROOT] (default: this tree).
"""
import os
import re
import sys

# (folder prefix, floor, stage within the floor, group). Folders that share a floor and a
# stage are siblings: neither includes the other.
FLOORS = [
    ("platform/", 1, 0, "platform"),
    ("base/", 2, 0, "base"),
    ("framework/", 3, 0, "framework"),
    ("numerics/", 3, 0, "numerics"),
    ("estimators/", 4, 0, "estimators"),
    ("datafiles/", 4, 1, "datafiles"),
    ("reports/", 4, 2, "reports"),
    ("graphics/", 4, 3, "graphics"),
    ("online/", 4, 4, "online"),
    ("language/code/", 5, 0, "code"),
    ("language/types/", 5, 0, "types"),
    ("language/tables/", 5, 1, "tables"),
    ("language/workspace/", 5, 2, "workspace"),
    ("language/parser/", 5, 3, "parser"),
    ("language/eval/", 5, 3, "eval"),
    ("language/frontend/", 5, 4, "frontend"),
    ("language/interpreter/", 5, 5, "interpreter"),
    ("functions/", 6, 0, "functions"),
    ("instructions/", 7, 0, "instructions"),
    # The desktop program, in stages: the frame (framework, platform, dialogs, views and the
    # windows) stands on floors 1-4 alone (the data editor uses it without the interpreter);
    # the wizards and the shell also use floors 5-7, through the shell's border. A stage uses
    # only the stages before it: the wizards reach the program window through an insertion
    # interface the shell installs.
    ("gui/framework/", 8, 0, "gui framework"),
    ("gui/platform/", 8, 1, "gui platform"),
    ("gui/dialogs/", 8, 2, "gui dialogs"),
    ("gui/views/", 8, 3, "gui views"),
    ("gui/graph_window/", 8, 4, "gui graph window"),
    ("gui/data_windows/", 8, 5, "gui data windows"),
    ("gui/wizards/", 8, 6, "gui wizards"),
    ("gui/shell/", 8, 7, "gui shell"),
    ("gui/online/", 8, 7, "gui shell"),
    ("gui/", 8, 0, "gui framework"),
    ("app/", 9, 0, "app"),
]
TOP_FOLDERS = sorted({prefix.split("/")[0] for prefix, *_ in FLOORS})

# The shell's border with the interpreter: of floors 5-7 the shell and the wizards include
# only the session facade, the interface parts the shell installs and the fixed tables' names
# and type codes; everything else they reach through the facade's named calls.
SHELL_BORDER = (
    "language/interpreter/session.h",
    "language/interpreter/interpreter_windows.h",
    "language/tables/",
    "language/types/",
    "instructions/dialogs/dialog_windows.h",
    "instructions/dialogs/user_dialogs.h",
    "instructions/dialogs/user_menus.h",
    "instructions/dialogs/preference_keys.h",
    "instructions/data/edit_instruction.h",
)

# Includes that may point up for a stated reason. A stale entry is reported.
ALLOWED: set = {
    # The compiled-code layout numbers its opcode blocks after the generated function and
    # operator tables; those headers hold name constants only and include nothing above.
    ("language/code/rpn_code.h", "language/tables/function_opcodes.h"),
    ("language/code/rpn_code.h", "language/tables/operator_opcodes.h"),
    # The documents notice's interface part is declared beside the symbol table it watches.
    ("gui/shell/lists/list_commands.cpp", "language/workspace/symbol_table.h"),
    # The framework's windows and scroll zones make and drive the platform's Qt widgets
    # (ENSWindow, ENSScrollView), which call back into them: the pair is one piece waiting to
    # be split into an interface below and its widgets above.
    ("gui/framework/display.cpp", "gui/platform/scroll_view.h"),
    ("gui/framework/document_manager.cpp", "gui/platform/document_window.h"),
    ("gui/framework/document_manager.cpp", "gui/platform/scroll_view.h"),
    ("gui/framework/event_zone.cpp", "gui/platform/scroll_view.h"),
    ("gui/framework/scroll_axis.cpp", "gui/platform/scroll_view.h"),
    ("gui/framework/window.cpp", "gui/platform/document_window.h"),
    ("gui/framework/window.cpp", "gui/platform/scroll_view.h"),
    # The framework's documents and interface answer with the dialogs' alerts, the news
    # window is a text document of the views, and the printer is the views' tab stops: each
    # waits for its piece to move down into the framework.
    ("gui/framework/document.cpp", "gui/dialogs/alerts.h"),
    ("gui/framework/gui_interface.h", "gui/dialogs/alerts.h"),
    ("gui/framework/news/news.h", "gui/views/text/text_document.h"),
    ("gui/framework/printing/base_printer.h", "gui/views/tab_stops.h"),
    # The platform's dialog window hosts the dialogs' EDialog, whose form it lays out.
    ("gui/platform/dialog_window.cpp", "gui/dialogs/dialog.h"),
    # The dialogs' list, table and matrix items are the views' lists and grids placed in a
    # form: they wait for those views to move below the dialogs.
    ("gui/dialogs/items/dialog_list.h", "gui/views/lists/select_list.h"),
    ("gui/dialogs/items/dialog_table.h", "gui/views/grids/table_edit.h"),
    ("gui/dialogs/matrix/matrix_spread.h", "gui/views/export/export_document.h"),
    ("gui/dialogs/matrix/matrix_spread.h", "gui/views/grids/table_select.h"),
    ("gui/dialogs/matrix/matrix_spread.h", "gui/views/two_d/two_d_document.h"),
    ("gui/dialogs/matrix/user_table.h", "gui/views/grids/table_select.h"),
}

DIRECTIVE = re.compile(r'^\s*#\s*include(?![A-Za-z0-9_])\s*(.*)$')
INCLUDE = re.compile(r'^(?:"([^"]+)"|<([^>]+)>)')
COMMENT = re.compile(r"/\*.*?\*/")
# Qt's and the editing component's headers: <QWidget>, <QtCore/qobject.h>, <Qsci/...>.
QT_HEADER = re.compile(r"^(Q[A-Z][A-Za-z]*|Qt[A-Za-z]*/.*|Qsci/.*)$")
SOURCE_SUFFIXES = (".h", ".hh", ".hpp", ".hxx", ".h++", ".cpp", ".cc", ".cxx", ".c++", ".inc",
                   ".inl", ".ipp", ".tpp", ".tcc", ".def")
# Folders of test and benchmark code, which production code never includes.
NOT_PRODUCTION = ("tests/", "bench/")


def place(path):
    """The (floor, stage, group) of a path relative to the root, or None off the floors."""
    for prefix, floor, stage, group in FLOORS:
        if path.startswith(prefix):
            return floor, stage, group
    if path.startswith("language/"):
        return "unmapped"
    return None


# The desktop's stages that may use floors 5-7 (through SHELL_BORDER): the wizards and the shell.
SHELL_STAGES = (6, 7)


def allowed(source, target, name):
    floor, stage, group = source
    tfloor, tstage, tgroup = target
    if floor == 8 and 5 <= tfloor <= 7:
        return stage in SHELL_STAGES and name.startswith(SHELL_BORDER)
    if tfloor != floor:
        return tfloor < floor
    return tgroup == group or tstage < stage


def describe(where):
    floor, stage, group = where
    return f"{group} (floor {floor}" + (f", stage {stage})" if stage or floor in (4, 5) else ")")


def resolve(root, including, name):
    """An include as a path from the root: written from the root, or else beside the file;
    ".." steps are taken, so base/../instructions/x.h is instructions/x.h."""
    from_root = os.path.normpath(name).replace(os.sep, "/")
    if from_root.split("/")[0] in TOP_FOLDERS or from_root.startswith(NOT_PRODUCTION):
        return from_root
    beside = os.path.normpath(os.path.join(os.path.dirname(including), name)).replace(os.sep, "/")
    return beside if os.path.exists(os.path.join(root, beside)) else None


def check(root):
    problems = []
    used = set()
    for top in TOP_FOLDERS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs.sort()
            for file in sorted(files):
                if not file.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.relpath(os.path.join(folder, file), root).replace(os.sep, "/")
                source = place(path)
                if source == "unmapped":
                    problems.append(f"{path}: in a language/ folder that is on no stage")
                    continue
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        directive = DIRECTIVE.match(COMMENT.sub(" ", line))
                        if not directive:
                            continue
                        match = INCLUDE.match(directive.group(1))
                        if not match:
                            problems.append(f"{path}:{number}: includes what a macro names: "
                                            f"write the file's name")
                            continue
                        written = match.group(1) or match.group(2)
                        if os.path.isabs(written):
                            problems.append(f"{path}:{number}: includes {written}: an absolute "
                                            f"path; write it from the root of the tree")
                            continue
                        if QT_HEADER.match(written) and not path.startswith("gui/"):
                            problems.append(f"{path}:{number}: includes {written}: only gui/ "
                                            "may use Qt")
                            continue
                        name = resolve(root, path, written)
                        if name and name.startswith(NOT_PRODUCTION):
                            problems.append(f"{path}:{number}: includes {name}: production "
                                            f"code may not use {name.split('/')[0]}/")
                            continue
                        target = place(name) if name else None
                        if target is None or target == "unmapped" or allowed(source, target, name):
                            continue
                        if (path, name) in ALLOWED:
                            used.add((path, name))
                            continue
                        problems.append(f"{path}:{number}: includes {name}: "
                                        f"{describe(source)} may not use {describe(target)}")
    stale = {(path, name) for path, name in ALLOWED - used
             if os.path.exists(os.path.join(root, path))}
    return problems, stale


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    problems, stale = check(os.path.abspath(root))
    for path, name in sorted(stale):
        print(f"note: {path} no longer includes {name}; drop it from ALLOWED", file=sys.stderr)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) point up the floors", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
