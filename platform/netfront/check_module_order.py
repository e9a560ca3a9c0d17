#!/usr/bin/env python3
"""Fails when a module of the kit calls or includes a module above it.

Usage: check_module_order.py NM [--sources DIR] MODULE[=ARCHIVE] ...   (the modules lowest first)

For each module's archive, every symbol it uses but does not define itself must be defined by a
module lower in the order, or by none (the port, the libraries outside the kit). A symbol several
modules define (an inline function, a template) belongs to the lowest of them. A module without an
archive is header-only: it takes part in the include check alone.

With --sources, DIR is the kit's folder, holding a folder for each module: an `#include "..."` in a
module's files (but for its tests/ and fuzz/, whose programs link the whole kit) must not name a
module above it, as `<name of DIR>/<module>/...`.
"""
import os
import re
import subprocess
import sys

UNDEFINED = {"U", "w", "v"}


def read_symbols(nm, archive):
    listing = subprocess.run([nm, "-g", "-P", archive], check=True, capture_output=True,
                             text=True).stdout
    defined, used = set(), set()
    for line in listing.splitlines():
        fields = line.split()
        # Member headers ("libx.a[y.o]:") and blank lines carry no symbol.
        if len(fields) < 2 or line.endswith(":"):
            continue
        name, kind = fields[0], fields[1]
        (used if kind in UNDEFINED else defined).add(name)
    return defined, used - defined


def demangled(names):
    try:
        return subprocess.run(["c++filt"], input="\n".join(names), check=True,
                              capture_output=True, text=True).stdout.splitlines()
    except (OSError, subprocess.CalledProcessError):
        return names


INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# Folders of a module whose programs link the whole kit.
WHOLE_KIT_FOLDERS = {"tests", "fuzz"}


def upward_includes(sources, names):
    """(file, including module, included module, include) for every include that runs upward."""
    rank = {name: index for index, name in enumerate(names)}
    kit = re.escape(os.path.basename(os.path.normpath(sources)))
    named = re.compile(rf"(?:^|/){kit}/([^/]+)/")
    wrong = []
    for name in names:
        folder = os.path.join(sources, name)
        if not os.path.isdir(folder):
            sys.exit(f"no folder {folder} for module {name}")
        for parent, subfolders, files in os.walk(folder):
            if parent == folder:
                subfolders[:] = [sub for sub in subfolders if sub not in WHOLE_KIT_FOLDERS]
            subfolders.sort()
            for file_name in sorted(files):
                path = os.path.join(parent, file_name)
                with open(path, encoding="utf-8", errors="replace") as text:
                    for line in text:
                        include = INCLUDE.match(line)
                        target = include and named.search(include.group(1))
                        if target and rank.get(target.group(1), -1) > rank[name]:
                            wrong.append((os.path.relpath(path, sources), name, target.group(1),
                                          include.group(1)))
    return wrong


def main(argv):
    args = argv[2:]
    sources = None
    if args[:1] == ["--sources"] and len(args) > 1:
        sources, args = args[1], args[2:]
    if len(argv) < 2 or not args or any(arg.startswith("-") for arg in args):
        sys.exit(__doc__)
    nm = argv[1]
    modules = [arg.split("=", 1) if "=" in arg else [arg, None] for arg in args]
    names = [name for name, _ in modules]
    symbols = [read_symbols(nm, archive) if archive else (set(), set())
               for _, archive in modules]
    if not any(defined for defined, _ in symbols):
        sys.exit("no symbols read from the archives")

    owner = {}
    for rank, (defined, _) in enumerate(symbols):
        for name in defined:
            owner.setdefault(name, rank)

    wrong = []
    for rank, (_, used) in enumerate(symbols):
        for name in sorted(used):
            if owner.get(name, -1) > rank:
                wrong.append((modules[rank][0], modules[owner[name]][0], name))
    for (caller, callee, _), text in zip(wrong, demangled([name for _, _, name in wrong])):
        print(f"{caller} calls {callee}, which lies above it: {text}")
    included = upward_includes(sources, names) if sources else []
    for path, includer, included_module, include in included:
        print(f"{includer} includes {included_module}, which lies above it: {path}: {include}")
    if wrong or included:
        print("module order: " + " ".join(names))
        return 1
    archives = sum(1 for _, archive in modules if archive)
    checked = "calling and including" if sources else "calling"
    print(f"{len(modules)} modules ({archives} archives), each {checked} only the ones below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
