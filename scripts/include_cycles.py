#!/usr/bin/env python3
# Include circles between the units of a folder (x.h and x.cpp count as one
# unit): prints each group of units that include one another, directly or
# through others, and fails if there is one.
#   scripts/include_cycles.py sorvane
import os, re, sys
root = sys.argv[1]
units = {}
for f in os.listdir(root):
    b, e = os.path.splitext(f)
    if e in ('.h', '.cpp'):
        units.setdefault(b, set())
for u in units:
    for e in ('.h', '.cpp'):
        p = os.path.join(root, u + e)
        if os.path.exists(p):
            for m in re.finditer(r'^\s*#\s*include\s+"([^"]+)"', open(p, encoding='utf-8').read(), re.M):
                t = os.path.splitext(os.path.basename(m.group(1)))[0]
                if t in units and t != u:
                    units[u].add(t)
# Tarjan
idx, low, st, on, out, n = {}, {}, [], set(), [], [0]
def sc(v):
    idx[v] = low[v] = n[0]; n[0] += 1; st.append(v); on.add(v)
    for w in units[v]:
        if w not in idx:
            sc(w); low[v] = min(low[v], low[w])
        elif w in on:
            low[v] = min(low[v], idx[w])
    if low[v] == idx[v]:
        c = []
        while True:
            w = st.pop(); on.discard(w); c.append(w)
            if w == v: break
        if len(c) > 1: out.append(sorted(c))
sys.setrecursionlimit(10000)
for v in sorted(units):
    if v not in idx: sc(v)
print(f"{len(units)} units, {sum(len(s) for s in units.values())} include edges")
for c in out: print("cycle among:", " ".join(c))
print("no cycle" if not out else f"{len(out)} cycle group(s)")
sys.exit(1 if out else 0)
