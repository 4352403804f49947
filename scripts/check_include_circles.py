#!/usr/bin/env python3
"""Reports include circles between the units (x.h with x.cpp) of each folder given.

Usage: scripts/check_include_circles.py varnelo [more folders...]
Exits 1 when any folder has a circle."""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def include_graph(folder):
    files = [f for f in os.listdir(folder) if f.endswith(('.h', '.cpp'))]
    units = {os.path.splitext(f)[0] for f in files}
    graph = {u: set() for u in units}
    for f in files:
        unit = os.path.splitext(f)[0]
        with open(os.path.join(folder, f), encoding='utf-8') as source:
            for name in INCLUDE.findall(source.read()):
                other = os.path.splitext(name)[0]
                if other in units and other != unit:
                    graph[unit].add(other)
    return graph


def circles(graph):
    """The strongly connected components of more than one unit (Tarjan)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []

    def visit(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for other in sorted(graph[unit]):
            if other not in index:
                visit(other)
                low[unit] = min(low[unit], low[other])
            elif other in on_stack:
                low[unit] = min(low[unit], index[other])
        if low[unit] == index[unit]:
            component = []
            while True:
                member = stack.pop()
                on_stack.discard(member)
                component.append(member)
                if member == unit:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    sys.setrecursionlimit(10000)
    for unit in sorted(graph):
        if unit not in index:
            visit(unit)
    return found


def main(folders):
    status = 0
    for folder in folders:
        graph = include_graph(folder)
        found = circles(graph)
        edges = sum(len(targets) for targets in graph.values())
        print(f'{folder}: {len(graph)} units, {edges} includes between them')
        for component in found:
            print('  circle: ' + ', '.join(component))
            status = 1
        if not found:
            print('  no include circles')
    return status


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
