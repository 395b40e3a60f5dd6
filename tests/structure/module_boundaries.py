#!/usr/bin/env python3
"""Checks that the includes between the modules under src/ follow the module table.

The table comes from the modules that src/CMakeLists.txt declares (tests/CMakeLists.txt writes it to the build
folder): one line per module in the order of declaration, holding its name, its folder under src/ and the
modules it depends on. A file belongs to the module whose folder holds it. Every `#include "folder/..."` of a
header in another module must name a module that its own module depends on; every dependency must be used by
some include and must be declared above the module, so the modules form layers and no include runs upwards.
"""

import argparse
import dataclasses
import pathlib
import re
import sys

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".cpp"}


@dataclasses.dataclass
class Module:
    name: str
    folder: str
    deps: list


def read_table(text):
    modules = []
    for line in text.splitlines():
        fields = line.split()
        if fields:
            modules.append(Module(fields[0], fields[1], fields[2:]))
    return modules


def owner(path, modules):
    """The module whose folder holds `path` (relative to src/); the deepest folder wins."""
    best = None
    for module in modules:
        if path.startswith(module.folder + "/") and (best is None or len(module.folder) > len(best.folder)):
            best = module
    return best


def check(modules, root):
    """Every broken rule as a line of text; empty when the includes follow the table."""
    problems = []
    position = {module.name: index for index, module in enumerate(modules)}
    for module in modules:
        for dep in module.deps:
            if dep not in position:
                problems.append(f"{module.name} depends on {dep}, which is no module")
            elif position[dep] >= position[module.name]:
                problems.append(f"{module.name} depends on {dep}, which is declared below it")

    used = {module.name: set() for module in modules}
    folders = {path.name for path in root.iterdir() if path.is_dir()}
    for path in sorted(root.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(root).as_posix()
        module = owner(relative, modules)
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            target = owner(included, modules)
            if target is None:
                if included.split("/", 1)[0] in folders:
                    problems.append(f"{relative}: includes {included}, which is in no module")
                continue
            if module is None or target is module:
                continue
            if target.name in module.deps:
                used[module.name].add(target.name)
            else:
                problems.append(
                    f"{relative}: includes {included}, but {module.name} does not depend on {target.name}")

    for module in modules:
        for dep in module.deps:
            if dep in position and dep not in used[module.name]:
                problems.append(f"{module.name} depends on {dep}, but no file of {module.folder} includes it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True, type=pathlib.Path, help="the module table")
    parser.add_argument("--src", required=True, type=pathlib.Path, help="the src/ folder")
    arguments = parser.parse_args()
    modules = read_table(arguments.table.read_text(encoding="utf-8"))
    if not modules:
        print(f"{arguments.table}: no modules", file=sys.stderr)
        return 1
    problems = check(modules, arguments.src)
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        print(f"{len(problems)} include(s) or dependencies break the module table", file=sys.stderr)
        return 1
    print(f"The includes of {len(modules)} modules follow the module table")
    return 0


if __name__ == "__main__":
    sys.exit(main())
