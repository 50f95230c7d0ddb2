#!/usr/bin/env python3
"""Checks that each header of src/ compiles alone: a file holding only
`#include "Header.h"` is compiled (syntax only) with the flags of a source
file of the same folder, from the build's compile_commands.json (the
top-level CMakeLists asks CMake to write it). Precompiled headers are left
out, so they can't hide a missing include.

    scripts/headers-alone.py [--build build] [-j 2] [HEADER ...]

Without HEADER every header under src/ is checked (a few minutes); with
some, only those (paths or file names). Prints each header that fails with
the compiler's first lines; the exit status is 1 when one failed.
It is not part of the test suite: run it after changing what a header
includes.
"""

import argparse
import concurrent.futures
import json
import os
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
SRC = os.path.join(ROOT, 'src')


def folder_commands(build):
    """{source folder: argument list of one of its .cpp files}."""
    path = os.path.join(build, 'compile_commands.json')
    if not os.path.isfile(path):
        sys.exit(f'headers-alone: no {path}: configure the build first (cmake -S . -B {build})')
    with open(path, encoding='utf-8') as f:
        entries = json.load(f)
    commands = {}
    for entry in entries:
        source = os.path.normpath(os.path.join(entry['directory'], entry['file']))
        if not source.startswith(SRC + os.sep) or not source.endswith('.cpp'):
            continue
        folder = os.path.dirname(source)
        if folder in commands:
            continue
        args = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
        commands[folder] = (entry['directory'], args, source)
    return commands


def alone_command(args, source, probe):
    """The compile of `source` turned into a syntax-only compile of `probe`."""
    out = []
    skip = False
    for i, arg in enumerate(args):
        if skip:
            skip = False
            continue
        if arg in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
            continue
        if arg in ('-MD', '-MMD', '-c', '-Winvalid-pch'):
            continue
        if arg == '-include' and i + 1 < len(args) and 'cmake_pch' in args[i + 1]:
            skip = True
            continue
        if arg.startswith('-include') and 'cmake_pch' in arg:
            continue
        if os.path.normpath(arg) == source or arg.endswith(os.path.relpath(source, ROOT)):
            continue
        out.append(arg)
    return out + ['-fsyntax-only', probe]


def check(header, commands, scratch):
    folder = os.path.dirname(header)
    if folder not in commands:
        return header, None, 'no compiled source in its folder to take the flags from'
    directory, args, source = commands[folder]
    probe = os.path.join(scratch, os.path.basename(header) + '.cpp')
    with open(probe, 'w', encoding='utf-8') as f:
        f.write(f'#include "{header}"\n')
    result = subprocess.run(alone_command(args, source, probe), cwd=directory, capture_output=True, text=True)
    return header, result.returncode, result.stderr


def main():
    parser = argparse.ArgumentParser(description='Checks that each header of src/ compiles alone.')
    parser.add_argument('--build', default=os.path.join(ROOT, 'build'))
    parser.add_argument('-j', type=int, default=2, dest='jobs')
    parser.add_argument('headers', nargs='*')
    args = parser.parse_args()

    every = sorted(os.path.join(d, f) for d, _dirs, files in os.walk(SRC) for f in files if f.endswith('.h'))
    if args.headers:
        wanted = []
        for name in args.headers:
            found = [h for h in every if h == os.path.abspath(name) or os.path.basename(h) == name]
            if not found:
                sys.exit(f'headers-alone: no header {name} under src/')
            wanted += found
    else:
        wanted = every
    commands = folder_commands(os.path.abspath(args.build))

    failed = 0
    with tempfile.TemporaryDirectory() as scratch, \
            concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        for header, code, errors in pool.map(lambda h: check(h, commands, scratch), wanted):
            if code == 0:
                continue
            failed += 1
            print(f'{os.path.relpath(header, ROOT)}: does not compile alone')
            for line in errors.splitlines()[:8]:
                print('    ' + line)
    print(f'{len(wanted) - failed} of {len(wanted)} headers compile alone')
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
