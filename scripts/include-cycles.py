#!/usr/bin/env python3
"""Draws the include graph of src/ and prints every circle in it.

Two graphs are checked:
  - files: a header and the .cpp of the same name count as one unit
    (model/Money.h and model/Money.cpp are "model/Money"); an edge runs from a
    unit to each unit one of its files includes;
  - folders: src/<feature> and src/ui/<feature>; an edge runs from a folder to
    each other folder that one of its files includes.

Each strongly connected part of more than one node is a circle: it is printed
with its members and one shortest way round it (for folders, with a file
include behind each step). The exit status is 1 when a circle exists, 0 when
there is none, 2 on a usage error.

    scripts/include-cycles.py [--src DIR] [--except UNIT_OR_FOLDER ...]

--except leaves out a unit ("session/PageFillers") or a folder ("ui/help")
while it is being taken apart; naming one that no longer exists is an error,
so a stale exception is noticed and removed.

Only the standard library is used; includes are the quoted ones
(#include "storage/Name.h"), resolved from src/ (the one folder on the
build's include path), else beside the including file, else by the file
name anywhere under src/ (a tree that still includes bare names). Angle-bracket includes and names not found (generated files) are
ignored.
"""

import argparse
import collections
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


def read_sources(src):
    """Returns {path relative to src: text} for every source file."""
    files = {}
    for root, _dirs, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_SUFFIXES):
                path = os.path.join(root, name)
                rel = os.path.relpath(path, src).replace(os.sep, '/')
                with open(path, encoding='utf-8', errors='replace') as f:
                    files[rel] = f.read()
    return files


def unit_of(rel):
    return os.path.splitext(rel)[0]


def folder_of(rel):
    parts = rel.split('/')
    if len(parts) == 1:
        return '.'
    if parts[0] == 'ui' and len(parts) > 2:
        return 'ui/' + parts[1]
    return parts[0]


def file_edges(files):
    """Returns a list of (includer, included) file paths."""
    by_name = collections.defaultdict(list)
    for rel in files:
        by_name[os.path.basename(rel)].append(rel)
    edges = []
    for rel, text in files.items():
        here = os.path.dirname(rel)
        for target in INCLUDE.findall(text):
            if target in files:
                edges.append((rel, target))
                continue
            beside = os.path.normpath(os.path.join(here, target)).replace(os.sep, '/')
            if beside in files:
                edges.append((rel, beside))
                continue
            found = by_name.get(os.path.basename(target), [])
            if len(found) == 1:
                edges.append((rel, found[0]))
            elif len(found) > 1:
                # The same file name in two folders: take those whose path ends as written.
                matches = [f for f in found if f.endswith('/' + target) or f == target]
                if len(matches) == 1:
                    edges.append((rel, matches[0]))
    return edges


def strongly_connected(graph):
    """Tarjan's algorithm, iterative; returns the parts as sorted lists."""
    index = {}
    low = {}
    on_stack = set()
    stack = []
    parts = []
    counter = 0
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = counter
        counter += 1
        stack.append(start)
        on_stack.add(start)
        while work:
            node, children = work[-1]
            advanced = False
            for child in children:
                if child not in index:
                    index[child] = low[child] = counter
                    counter += 1
                    stack.append(child)
                    on_stack.add(child)
                    work.append((child, iter(sorted(graph[child]))))
                    advanced = True
                    break
                if child in on_stack:
                    low[node] = min(low[node], index[child])
            if advanced:
                continue
            work.pop()
            if work:
                parent = work[-1][0]
                low[parent] = min(low[parent], low[node])
            if low[node] == index[node]:
                part = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    part.append(member)
                    if member == node:
                        break
                parts.append(sorted(part))
    return parts


def shortest_circle(graph, members):
    """A shortest way from the first member back to itself inside the part."""
    inside = set(members)
    start = members[0]
    previous = {start: None}
    queue = collections.deque([start])
    while queue:
        node = queue.popleft()
        for child in sorted(graph[node]):
            if child not in inside:
                continue
            if child == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                path.reverse()
                return path + [start]
            if child not in previous:
                previous[child] = node
                queue.append(child)
    return [start, start]


def build_graph(nodes, pairs):
    graph = {node: set() for node in nodes}
    for a, b in pairs:
        if a != b:
            graph[a].add(b)
    return graph


def main():
    parser = argparse.ArgumentParser(description='Prints the include circles of src/.')
    parser.add_argument('--src', default=os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'src'))
    parser.add_argument('--except', dest='exceptions', action='append', default=[], metavar='UNIT_OR_FOLDER')
    args = parser.parse_args()

    if not os.path.isdir(args.src):
        print(f'include-cycles: no folder {args.src}', file=sys.stderr)
        return 2
    files = read_sources(args.src)
    units = {unit_of(rel) for rel in files}
    folders = {folder_of(rel) for rel in files}
    for name in args.exceptions:
        if name not in units and name not in folders:
            print(f'include-cycles: the exception "{name}" names nothing in src/ any more: remove it', file=sys.stderr)
            return 2
    skipped = set(args.exceptions)

    def kept(rel):
        return unit_of(rel) not in skipped and folder_of(rel) not in skipped

    edges = [(a, b) for a, b in file_edges(files) if kept(a) and kept(b)]
    kept_files = [rel for rel in files if kept(rel)]

    found = 0
    unit_graph = build_graph({unit_of(rel) for rel in kept_files},
                             ((unit_of(a), unit_of(b)) for a, b in edges))
    for part in strongly_connected(unit_graph):
        if len(part) < 2:
            continue
        found += 1
        print(f'file circle ({len(part)} units): {", ".join(part)}')
        print('  ' + ' -> '.join(shortest_circle(unit_graph, part)))

    example = {}
    for a, b in sorted(edges):
        example.setdefault((folder_of(a), folder_of(b)), (a, b))
    folder_graph = build_graph({folder_of(rel) for rel in kept_files},
                               ((folder_of(a), folder_of(b)) for a, b in edges))
    for part in strongly_connected(folder_graph):
        if len(part) < 2:
            continue
        found += 1
        print(f'folder circle ({len(part)} folders): {", ".join(part)}')
        circle = shortest_circle(folder_graph, part)
        for a, b in zip(circle, circle[1:]):
            includer, included = example[(a, b)]
            print(f'  {a} -> {b}   ({includer} includes {os.path.basename(included)})')

    if found:
        print(f'{found} include circle(s) in src/')
        return 1
    print('no include circle in src/')
    return 0


if __name__ == '__main__':
    sys.exit(main())
