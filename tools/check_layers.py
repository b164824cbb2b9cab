#!/usr/bin/python3
"""Fails when a C or C++ file includes a file of a layer that tools/layers.txt
does not let its layer include, when the table lets two layers include each
other (directly or round a longer loop), or when a file lies in no layer.
Reads every source and header under the layers' folders and the bindings
generated into BUILD_DIR/generated/ui (which belong to ui).
  tools/check_layers.py SOURCE_DIR [BUILD_DIR]
"""

import os
import re
import sys

SUFFIXES = (".h", ".hpp", ".c", ".cpp")
INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"]+)[>"]', re.MULTILINE)


def read_table(path):
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            words = line.split("#", 1)[0].split()
            if not words:
                continue
            layer, allowed = words[0], [w for w in words[1:] if w != "-"]
            if layer in table:
                sys.exit(f"{path}:{number}: layer {layer} is named twice")
            table[layer] = set(allowed)
    for layer, allowed in table.items():
        for other in allowed - table.keys():
            sys.exit(f"{path}: {layer} may include {other}, which is no layer")
    return table


def loops(table):
    """The layers that can reach themselves through the table's arrows."""
    found = []
    for start in sorted(table):
        seen, todo = set(), list(table[start])
        while todo:
            layer = todo.pop()
            if layer == start:
                found.append(start)
                break
            if layer not in seen:
                seen.add(layer)
                todo.extend(table[layer])
    return found


def layer_of(relative, table):
    """The longest layer whose folder holds the path, or None."""
    best = None
    for layer in table:
        if relative.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def included_path(source_dir, including, written):
    """The include's path from the top folder: next to the including file
    where such a file exists (a quoted include), else as written."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), written))
    if os.path.exists(os.path.join(source_dir, beside)):
        return beside
    return os.path.normpath(written)


def files_of(source_dir, table):
    tops = sorted({layer.split("/", 1)[0] for layer in table})
    for top in tops:
        for root, _, names in os.walk(os.path.join(source_dir, top)):
            for name in sorted(names):
                if name.endswith(SUFFIXES):
                    path = os.path.join(root, name)
                    yield os.path.relpath(path, source_dir), path


def generated_files(build_dir):
    folder = os.path.join(build_dir, "generated", "ui")
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        if name.endswith(SUFFIXES):
            yield "ui/" + name, os.path.join(folder, name)


def faults(source_dir, build_dir, table):
    found = [f"the table lets {layer} include itself through other layers" for layer in loops(table)]
    files = list(files_of(source_dir, table))
    if build_dir:
        files += list(generated_files(build_dir))
    for relative, path in files:
        layer = layer_of(relative, table)
        if layer is None:
            found.append(f"{relative} lies in no layer of the table")
            continue
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for match in INCLUDE.finditer(text):
            bracket, written = match.groups()
            target = written if bracket == "<" else included_path(source_dir, relative, written)
            other = layer_of(target, table)
            if other is None or other == layer or other in table[layer]:
                continue
            line = text.count("\n", 0, match.start()) + 1
            found.append(f"{relative}:{line}: {layer} includes {written} ({other}), which the table does not allow")
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source_dir = sys.argv[1]
    build_dir = sys.argv[2] if len(sys.argv) == 3 else None
    table = read_table(os.path.join(source_dir, "tools", "layers.txt"))
    found = faults(source_dir, build_dir, table)
    for fault in found:
        print(fault)
    sys.exit(1 if found else 0)


main()
