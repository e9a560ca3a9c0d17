#!/usr/bin/env python3
"""Fails when a shipped library's dynamic symbol table differs from its export list.

Usage: check_exports.py NM LIBRARY LIST [JAVAP CLASSPATH CLASS...]

LIST is the library's version script: the names of its `global:` part, one per entry and no
wildcard, are what the library may export, and every one of them must be exported. With JAVAP,
CLASSPATH and the classes whose natives the library binds, every native method of those classes
must be exported under its JNI name (the long name for an overloaded method) and every exported
Java_ name must belong to one of them.
"""
import re
import subprocess
import sys


def listed_names(path):
    with open(path, encoding="utf-8") as script:
        text = re.sub(r"/\*.*?\*/", " ", script.read(), flags=re.S)
    found = re.search(r"global\s*:(.*?)(?:local\s*:|\}\s*;)", text, flags=re.S)
    if found is None:
        sys.exit(f"{path}: no global: part")
    names = [name.strip() for name in found.group(1).split(";") if name.strip()]
    wild = [name for name in names if re.search(r"[*?\[\]]", name)]
    if wild:
        sys.exit(f"{path}: the list names each export exactly; no wildcard ({' '.join(wild)})")
    return set(names)


def exported_names(nm, library):
    listing = subprocess.run([nm, "-D", "--defined-only", library], check=True,
                             capture_output=True, text=True).stdout
    names = set()
    for line in listing.splitlines():
        fields = line.split()
        if len(fields) >= 3:
            names.add(fields[2].split("@", 1)[0])
    return names


def jni_mangle(text):
    out = []
    for ch in text:
        if ch == "/":
            out.append("_")
        elif ch == "_":
            out.append("_1")
        elif ch == ";":
            out.append("_2")
        elif ch == "[":
            out.append("_3")
        elif ch.isascii() and ch.isalnum():
            out.append(ch)
        else:
            out.append(f"_0{ord(ch):04x}")
    return "".join(out)


def native_methods(javap, classpath, cls):
    """(short JNI name, long JNI name) of each native method of `cls`, and the overloaded ones."""
    listing = subprocess.run([javap, "-cp", classpath, "-p", "-s", cls], check=True,
                             capture_output=True, text=True).stdout.splitlines()
    methods = []
    for line, following in zip(listing, listing[1:]):
        declaration = re.search(r"\snative\s.*?([\w$]+)\(", line)
        descriptor = re.search(r"descriptor:\s*\((.*)\)", following)
        if declaration and descriptor:
            methods.append((declaration.group(1), descriptor.group(1)))
    prefix = "Java_" + jni_mangle(cls.replace(".", "/")) + "_"
    counts = {}
    for name, _ in methods:
        counts[name] = counts.get(name, 0) + 1
    return [(prefix + jni_mangle(name), prefix + jni_mangle(name) + "__" + jni_mangle(args),
             counts[name] > 1, f"{cls}.{name}({args})") for name, args in methods]


def java_problems(exported, javap, classpath, classes):
    problems = []
    bound = set()
    for cls in classes:
        for short, long, overloaded, what in native_methods(javap, classpath, cls):
            if long in exported:
                bound.add(long)
            elif short in exported and not overloaded:
                bound.add(short)
            else:
                wanted = long if overloaded else short
                problems.append(f"native {what} is not exported: add {wanted} to the list")
    for name in sorted(n for n in exported if n.startswith("Java_") and n not in bound):
        problems.append(f"{name} binds no native method of {', '.join(classes)}")
    return problems


def main(argv):
    if len(argv) < 4 or len(argv) == 5 or len(argv) == 6:
        sys.exit(__doc__)
    nm, library, list_path = argv[1:4]
    listed = listed_names(list_path)
    exported = exported_names(nm, library)
    problems = []
    for name in sorted(exported - listed):
        problems.append(f"exported but not on the list: {name}")
    for name in sorted(listed - exported):
        problems.append(f"on the list but not exported: {name}")
    if len(argv) > 6:
        problems += java_problems(exported, argv[4], argv[5], argv[6:])
    if problems:
        print(f"{library} against {list_path}:")
        for problem in problems:
            print("  " + problem)
        print("A new export is a decision: when the device or Java must call it, add its name to "
              f"the global: part of {list_path}; otherwise keep it inside the library. A name "
              "that no longer exists leaves the list.")
        return 1
    print(f"{library}: {len(exported)} exports, as listed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
