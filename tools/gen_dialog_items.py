"""Makes the item numbers of the dialog forms' items by name.

Usage: gen_dialog_items.py OUTDIR FORM.ui...
Each form's widgets carry their item number in a "tag" property; the widget's object name
names it. Writes OUTDIR/gui/dialogs/dialog_items.h: for each form a namespace
item::<Form> with k<ObjectName> = number for every tagged widget, and kCount, the form's
highest item number (the count a dialog is opened with); and OUTDIR/gui/dialogs/
dialog_layouts.cpp: the forms' registry, one row a form that builds it by its name, so a new
form needs no hand-kept list.
"""
import os
import re
import xml.etree.ElementTree as ET

from table_source import GENERATED, fail, main, write_if_changed

TOOL = "tools/gen_dialog_items.py"


def constant(name):
    return "k" + name[0].upper() + name[1:]


def items(path):
    try:
        root = ET.parse(path).getroot()
    except ET.ParseError as e:
        fail(path, e.position[0], f"not a form: {e}")
    found = {}
    for widget in root.iter("widget"):
        for prop in widget.findall("property"):
            if prop.get("name") != "tag":
                continue
            number = prop.find("number")
            name = widget.get("name", "")
            if number is None or not re.fullmatch(r"[A-Za-z][A-Za-z0-9]*", name):
                fail(path, 0, f"item {name or '?'}: a tag needs a number and a plain object name")
            value = int(number.text)
            key = constant(name)
            if key in found:
                fail(path, 0, f"{name} names two items")
            if value in found.values():
                fail(path, 0, f"item {value} is given to two widgets")
            found[key] = value
    return found


def run(args):
    if len(args) < 2:
        raise SystemExit(__doc__)
    outdir, forms = args[0], sorted(args[1:], key=os.path.basename)
    out = [GENERATED.format(tool=TOOL, source="the dialog forms (*.ui)"),
           "// The dialogs' item numbers by name, as the forms number their widgets.",
           "#pragma once", "", "namespace zota::item {", ""]
    for path in forms:
        form = os.path.splitext(os.path.basename(path))[0]
        found = items(path)
        out.append(f"namespace {form} {{")
        for key, value in sorted(found.items(), key=lambda kv: kv[1]):
            out.append(f"constexpr short {key} = {value};")
        out.append(f"constexpr short kCount = {max(found.values(), default=0)};")
        out += [f"}}  // namespace {form}", ""]
    out += ["}  // namespace zota::item", ""]
    write_if_changed(os.path.join(outdir, "gui", "dialogs", "dialog_items.h"), "\n".join(out))
    write_if_changed(os.path.join(outdir, "gui", "dialogs", "dialog_layouts.cpp"), registry(forms))


def registry(forms):
    names = [os.path.splitext(os.path.basename(path))[0] for path in forms]
    for name in names:
        if not re.fullmatch(r"[A-Za-z][A-Za-z0-9_]*", name):
            fail(name, 0, "a form's file name is its class name")
    out = [GENERATED.format(tool=TOOL, source="the dialog forms (*.ui)"),
           "// The dialog forms by name, each built by the class uic makes of it.",
           '#include "gui/dialogs/layouts.h"', ""]
    out += [f'#include "ui_{name}.h"' for name in names]
    out += ["", "namespace zota {", "", "namespace {", "",
            "template <typename Form>", "void Build(QDialog* window) {", "  Form form;",
            "  form.setupUi(window);", "}", "", "}  // namespace", "",
            "const DialogLayoutRow kDialogLayouts[] = {"]
    out += [f'    {{"{name}", Build<Ui::{name}>}},' for name in names]
    out += ["};", f"const long kDialogLayoutCount = {len(names)};", "", "}  // namespace zota", ""]
    return "\n".join(out)


if __name__ == "__main__":
    main(run)
