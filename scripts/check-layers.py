#!/usr/bin/env python3
"""Checks that every include line between our folders points downwards in the layer table
(scripts/layers.py), and prints the include graph between folders.

  scripts/check-layers.py            the graph, then every include that breaks the table
  scripts/check-layers.py --quiet    only what breaks it (the build runs this)
  scripts/check-layers.py --root DIR another checkout (for example an older commit's export)

A folder is a directory under src/ (engine/sdl, host/phone, ...) or tools/levels. The status is 1
when an include points upwards or sideways, names a folder the table does not know, or the graph
has a cycle."""

import argparse
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layers  # noqa: E402

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".hpp", ".c")


def source_files(root):
    """(folder, path) of every source of ours: src/ by directory, and the level tool."""
    for top, folder_of in (("src", lambda rel: rel), ("tools/levels", lambda rel: "tools/levels")):
        base = os.path.join(root, top)
        for directory, _, names in os.walk(base):
            rel = os.path.relpath(directory, base).replace(os.sep, "/")
            for name in sorted(names):
                if name.endswith(SOURCE_SUFFIXES):
                    yield folder_of("" if rel == "." else rel), os.path.join(directory, name)


def include_edges(root):
    """{(from folder, to folder): [(file, line number, header)]} for includes between folders."""
    src = os.path.join(root, "src")
    edges = {}
    for folder, path in source_files(root):
        with open(path, encoding="utf-8", errors="replace") as handle:
            text = handle.read()
        for match in INCLUDE.finditer(text):
            header = match.group(1)
            if not os.path.isfile(os.path.join(src, header)):
                continue  # a header of the folder itself, a third-party or a system header
            target = os.path.dirname(header)
            if target == folder:
                continue
            line = text.count("\n", 0, match.start()) + 1
            edges.setdefault((folder, target), []).append((os.path.relpath(path, root), line, header))
    return edges


def find_cycle(edges):
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(graph.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [node])
            if found:
                return found
    return None


def cycle_groups(edges):
    """The groups of folders that reach each other through includes (strongly connected, more than
    one folder), each sorted."""
    graph = {}
    for source, target in edges:
        graph.setdefault(source, set()).add(target)
        graph.setdefault(target, set())
    index, low, stack, on_stack, groups = {}, {}, [], set(), []

    def connect(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for nxt in sorted(graph[node]):
            if nxt not in index:
                connect(nxt)
                low[node] = min(low[node], low[nxt])
            elif nxt in on_stack:
                low[node] = min(low[node], index[nxt])
        if low[node] == index[node]:
            group = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.append(member)
                if member == node:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for node in sorted(graph):
        if node not in index:
            connect(node)
    return sorted(groups)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--quiet", action="store_true", help="print only the includes that break the table")
    args = parser.parse_args()

    below = layers.allowed_below()
    edges = include_edges(args.root)
    if not args.quiet:
        print("include graph between folders (includes per edge):")
        for (source, target), sites in sorted(edges.items()):
            print(f"  {source} -> {target} ({len(sites)})")
    problems = []
    for (source, target), sites in sorted(edges.items()):
        if source not in below:
            problems.append(f"folder {source} is not in the layer table (scripts/layers.py)")
            continue
        if target in below[source]:
            continue
        kind = "not in the layer table" if target not in below else "not beneath it"
        for path, line, header in sites:
            problems.append(f"{path}:{line}: includes {header}: layer {target} is {kind} ({source} stands on "
                            f"{', '.join(sorted(below[source])) or 'nothing'})")
    cycle = find_cycle(edges)
    if cycle:
        problems.append("cycle between folders: " + " -> ".join(cycle))
    for problem in dict.fromkeys(problems):
        print("check-layers: " + problem, file=sys.stderr)
    if not args.quiet:
        two_way = sorted((a, b) for a, b in edges if a < b and (b, a) in edges)
        print(f"two-way pairs: {', '.join(f'{a} <-> {b}' for a, b in two_way) or 'none'}")
        for group in cycle_groups(edges):
            print(f"folders in one cycle: {', '.join(group)}")
        print(f"{len(edges)} edges, {'a cycle' if cycle else 'no cycle'}, "
              f"{len(problems)} include{'s' if len(problems) != 1 else ''} against the layer table")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
