#!/usr/bin/env python3
"""Checks the shape of the window programs' code, as a test:

- no two units of a program include each other, directly or through others
  (a unit is a .h/.cpp pair of one name);
- no function is named after a component, its number and an event
  (ToolButton8Click, Edit1Change): handlers say what they do;
- no Sorvane class keeps the form designer's type prefix (Tokno_glowne,
  Tdialog_symul, TKalendarz);
- no window class (one derived from a Qt window or widget class) has public
  data members;
- in the two window programs, no method is named after a form designer event
  (FormCreate, FormShow, GenerujExecute, PomocKlik, RozmiarZakladuZmiana,
  UdzialDwuklik): set-up on showing is a showEvent, keys a keyPressEvent, and
  a slot says what it does;
- no method declared in a class starts with a capital letter (Qt's
  lowerCamelCase), and no type keeps the designer's T prefix (TNData).

Usage: check_structure.py <repository root>. Prints every finding and exits 1
when there is one.
"""

import os
import re
import sys

PROGRAMS = ["varnelo", "sorvane", "sitecore", "trevalin", "rezi"]
SOURCE_SUFFIXES = (".h", ".cpp")

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
DESIGNER_HANDLER = re.compile(
    r"\b([A-Za-z]+[0-9]+(?:Click|DblClick|Change|Resize|Execute|Exit|Enter))\s*\(")
DESIGNER_EVENT = re.compile(
    r"\b(Form(?:Create|Destroy|Close|Show|KeyDown)|[A-Za-z]\w*(?:Execute|Klik|Zmiana|Dwuklik|Click|Change))\s*\(")
DESIGNER_TYPE = re.compile(r"\b(?:class|struct|union|enum(?:\s+class)?|using)\s+(T[A-Z][A-Za-z0-9]*[a-z]\w*)")
ANY_CLASS = re.compile(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^{;]*)?\{")
TYPE_NAME = re.compile(r"\b(?:class|struct|union|enum(?:\s+class)?)\s+(\w+)")
CAPITAL_METHOD = re.compile(
    r"(?:^|[;{}:]|\n)\s*(?:(?:virtual|static|explicit|inline|constexpr|friend|const|\[\[nodiscard\]\])\s+)*"
    r"(?!return\b|new\b|throw\b|else\b|case\b|delete\b|co_return\b)"
    r"[A-Za-z_][\w:<>,\s\*&]*?[\s\*&]([A-Z][a-z]\w*)\s*\(")
WINDOW_PROGRAMS = ("varnelo", "sorvane")
LOWER_CAMEL_PROGRAMS = ("varnelo", "sorvane", "sitecore", "trevalin")
DESIGNER_CLASS = re.compile(r"\b(?:class|struct)\s+(T(?:[a-z]+_|[A-Z])\w*)")
WINDOW_BASE = re.compile(
    r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:[^{;]*\bpublic\s+"
    r"(?:QWidget|QDialog|QMainWindow|QFrame|QLabel|QTreeWidget|QListWidget|QPlainTextEdit|"
    r"QTextEdit|QLineEdit|QSpinBox|QAbstractButton|QPushButton|QCheckBox|QToolBar|QStatusBar|"
    r"QTabWidget|QScrollArea|QComboBox|QGroupBox|QCalendarWidget|QDateEdit|QMenu)\b[^{;]*\{")


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", lambda m: "\n" * m.group(0).count("\n"), text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def sources(folder):
    for dirpath, dirnames, filenames in os.walk(folder):
        dirnames[:] = [d for d in dirnames if d not in ("tests", "resources", "templates", "help")]
        for name in sorted(filenames):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, name)


def unit_of(path):
    return os.path.splitext(os.path.basename(path))[0]


def include_cycles(folder):
    """Returns the cycles of the unit graph of one folder (its own includes only)."""
    units = {}
    for path in sources(folder):
        with open(path, encoding="utf-8", errors="replace") as f:
            text = strip_comments(f.read())
        deps = units.setdefault(unit_of(path), set())
        for inc in INCLUDE.findall(text):
            target = os.path.join(os.path.dirname(path), inc)
            if os.path.exists(target) and os.path.dirname(os.path.abspath(target)) == os.path.abspath(folder):
                dep = unit_of(target)
                if dep != unit_of(path):
                    deps.add(dep)
    # Tarjan's strongly connected components, iteratively.
    index, low, on_stack, stack, result, counter = {}, {}, set(), [], [], [0]
    for root in sorted(units):
        if root in index:
            continue
        work = [(root, iter(sorted(units[root])))]
        index[root] = low[root] = counter[0]
        counter[0] += 1
        stack.append(root)
        on_stack.add(root)
        while work:
            node, it = work[-1]
            advanced = False
            for dep in it:
                if dep not in units:
                    continue
                if dep not in index:
                    index[dep] = low[dep] = counter[0]
                    counter[0] += 1
                    stack.append(dep)
                    on_stack.add(dep)
                    work.append((dep, iter(sorted(units[dep]))))
                    advanced = True
                    break
                if dep in on_stack:
                    low[node] = min(low[node], index[dep])
            if advanced:
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[node])
            if low[node] == index[node]:
                component = []
                while True:
                    member = stack.pop()
                    on_stack.discard(member)
                    component.append(member)
                    if member == node:
                        break
                if len(component) > 1:
                    result.append(sorted(component))
    return result


def body_after(text, start):
    """The text from start to the brace that closes the one opened before it."""
    depth, pos = 1, start
    while pos < len(text) and depth:
        if text[pos] == "{":
            depth += 1
        elif text[pos] == "}":
            depth -= 1
        pos += 1
    return text[start:pos - 1]


def class_bodies(text):
    """Yields (class name, body) of every window class in a header."""
    for match in WINDOW_BASE.finditer(text):
        yield match.group(1), body_after(text, match.end())


def all_class_bodies(text):
    """Yields (class name, body) of every class or struct with a body."""
    for match in ANY_CLASS.finditer(text):
        yield match.group(1), body_after(text, match.end())


def capital_methods(text):
    """Names the methods declared in a class that start with a capital letter."""
    types = set(TYPE_NAME.findall(text))
    found = set()
    for _, body in all_class_bodies(text):
        body = re.sub(r'"(?:\\.|[^"\\\n])*"', '""', body)
        for name in CAPITAL_METHOD.findall(body):
            if name not in types:
                found.add(name)
    return sorted(found)


def public_data(body):
    """Names the public data members declared directly in a class body."""
    found = []
    access = "private"
    depth = 0          # depth of a function or nested class body being skipped
    init_depth = 0     # depth of a brace initializer inside the statement
    statement = ""
    for ch in body:
        if depth:
            depth += {"{": 1, "}": -1}.get(ch, 0)
            if not depth:
                statement = ""
            continue
        if ch == "{" and not init_depth:
            head = statement.strip()
            if ("(" in head and head.count("(") == head.count(")")) or re.match(r"(class|struct|union|enum)\b", head):
                depth = 1
                continue
        if ch == "{":
            init_depth += 1
        elif ch == "}" and init_depth:
            init_depth -= 1
        statement += ch
        if init_depth:
            continue
        label = re.search(r"(?<![\w:])(public|protected|private)\s*(?:Q_SLOTS|slots)?\s*:$", statement)
        if label:
            access = label.group(1)
            statement = ""
            continue
        if ch != ";":
            continue
        decl = " ".join(statement.split())
        statement = ""
        decl = re.sub(r"^Q_OBJECT\s*", "", decl)
        if access != "public" or decl in ("", ";") or "(" in decl.split("=")[0] or decl.startswith(
                ("using ", "friend ", "class ", "struct ", "enum ", "typedef ", "static ", "Q_")):
            continue
        found.append(decl.rstrip(";"))
    return found


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else "."
    findings = []
    for program in PROGRAMS:
        folder = os.path.join(root, program)
        if not os.path.isdir(folder):
            continue
        for cycle in include_cycles(folder):
            findings.append(f"{program}: units include each other: {' <-> '.join(cycle)}")
        for path in sources(folder):
            with open(path, encoding="utf-8", errors="replace") as f:
                text = strip_comments(f.read())
            rel = os.path.relpath(path, root)
            for name in sorted(set(DESIGNER_HANDLER.findall(text))):
                findings.append(f"{rel}: handler named after a component: {name}")
            if program in WINDOW_PROGRAMS:
                for name in sorted(set(DESIGNER_EVENT.findall(text))):
                    findings.append(f"{rel}: method named after a designer event: {name}")
            if program in LOWER_CAMEL_PROGRAMS and path.endswith(".h"):
                for name in capital_methods(text):
                    findings.append(f"{rel}: method starting with a capital letter: {name}")
            for name in sorted(set(DESIGNER_TYPE.findall(text))):
                findings.append(f"{rel}: type with the designer's T prefix: {name}")
            if program == "sorvane":
                for name in sorted(set(DESIGNER_CLASS.findall(text))):
                    findings.append(f"{rel}: class with the designer's type prefix: {name}")
            if path.endswith(".h"):
                for name, body in class_bodies(text):
                    for decl in public_data(body):
                        findings.append(f"{rel}: window class {name} has public data: {decl}")
    for line in findings:
        print(line)
    print(f"{len(findings)} finding(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
