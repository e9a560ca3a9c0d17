#!/usr/bin/env python3
"""Fails when a module of the kit calls a module above it.

Usage: check_module_order.py NM MODULE=ARCHIVE ...   (the modules lowest first)

For each module's archive, every symbol it uses but does not define itself must be defined by a
module lower in the order, or by none (the port, the libraries outside the kit). A symbol several
modules define (an inline function, a template) belongs to the lowest of them.
"""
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


def main(argv):
    if len(argv) < 3 or any("=" not in arg for arg in argv[2:]):
        sys.exit(__doc__)
    nm = argv[1]
    modules = [arg.split("=", 1) for arg in argv[2:]]
    symbols = [read_symbols(nm, archive) for _, archive in modules]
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
    if wrong:
        print("module order: " + " ".join(name for name, _ in modules))
        return 1
    print(f"{len(modules)} modules, each calling only the ones below it")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
