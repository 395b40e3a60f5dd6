#!/usr/bin/env python3
"""Compiles every header under src/ on its own, without the precompiled header, to find the ones that lean on
what another header or the precompiled header brought in.

Each header is compiled as the only include of a translation unit (-fsyntax-only), with the flags of a source
file in its own folder as compile_commands.json records them, minus the precompiled header.
It takes a few CPU seconds a header, too long for every test run; run it by hand after changing includes:

    tests/structure/headers_compile_alone.py --build build --src src
"""

import argparse
import concurrent.futures
import json
import os
import pathlib
import shlex
import subprocess
import sys
import time


def flags_without_pch(command):
    """The compiler and its options from a recorded command, without the precompiled header, output or input."""
    words = shlex.split(command)
    kept = []
    skip = False
    for word in words:
        if skip:
            skip = False
            continue
        if word in ("-include", "-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word in ("-Winvalid-pch", "-MD", "-MMD"):
            continue
        kept.append(word)
    return kept


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", required=True, type=pathlib.Path, help="a configured build folder")
    parser.add_argument("--src", required=True, type=pathlib.Path, help="the src/ folder")
    parser.add_argument("-j", "--jobs", type=int, default=os.cpu_count())
    arguments = parser.parse_args()
    src = arguments.src.resolve()

    # The flags of one source file per folder of src/.
    flags = {}
    for entry in json.loads((arguments.build / "compile_commands.json").read_text(encoding="utf-8")):
        source = pathlib.Path(entry["file"]).resolve()
        if source.is_relative_to(src) and source.suffix == ".cpp":
            flags.setdefault(source.parent, (entry["directory"], flags_without_pch(entry["command"])))
    if not flags:
        print("compile_commands.json names no source under src/", file=sys.stderr)
        return 1
    fallback = next(iter(flags.values()))

    def compile_alone(header):
        directory, command = flags.get(header.parent, fallback)
        relative = header.relative_to(src).as_posix()
        result = subprocess.run(command + ["-fsyntax-only", "-x", "c++", "-"], cwd=directory,
                                input=f'#include "{relative}"\n', capture_output=True, text=True)
        return relative, result.returncode, result.stderr

    headers = sorted(src.rglob("*.h"))
    started = time.monotonic()
    failures = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=arguments.jobs) as pool:
        for relative, status, errors in pool.map(compile_alone, headers):
            if status != 0:
                failures.append(relative)
                print(f"{relative} does not compile alone:\n{errors}", file=sys.stderr)
    elapsed = time.monotonic() - started
    print(f"{len(headers) - len(failures)} of {len(headers)} headers compile alone ({elapsed:.0f} s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
