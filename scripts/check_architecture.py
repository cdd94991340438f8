#!/usr/bin/env python3
"""Fails when docs/architecture.md names, in backticks, a file or a name the tree does not hold.

Usage: check_architecture.py [--expect-planted] PAGE ROOT
In PAGE every `span` that is a path of the tree (it starts with one of the tree's top folders) must
exist under ROOT; a bare source file name (`tulvex_app.cpp`) must exist somewhere under ROOT, or
its template (NAME.in) must; an
identifier (`TulvexApp`, `generate::run`, `may_open_window()`) must appear as a whole word in the
tree's sources, build files or scripts (the last part of a qualified name). Files the program
writes at run time (settings.json, crash_launcher.log) and spans with spaces are not names of the
tree and are left alone. Prints one line per finding, PAGE:line: span, and exits 1 when there is any.
With --expect-planted it checks the check itself: it exits 0 only when the findings are exactly
the lines of PAGE marked <!-- planted -->, one each.
"""
import pathlib
import re
import sys

TREE_FOLDERS = ("src/", "tests/", "bench/", "docs/", "resources/", "packaging/", "cmake/", "scripts/", ".ci/")
SOURCE_SUFFIXES = (".cpp", ".h", ".h.in", ".py", ".sh", ".cmake", ".qss", ".qrc", ".html", ".nsi", ".rc.in")
SEARCHED_SUFFIXES = (".cpp", ".h", ".in", ".py", ".sh", ".cmake", ".txt", ".qss", ".qrc", ".html", ".nsi", ".json")
IDENTIFIER = re.compile(r"^(?:[A-Za-z_][A-Za-z0-9_]*::)*([A-Za-z_][A-Za-z0-9_]*)(?:\(\))?$")
SPAN = re.compile(r"`([^`\n]+)`")


def tree_files(root):
    skipped = {".git", "build", "third_party"}
    for path in root.rglob("*"):
        parts = path.relative_to(root).parts
        if parts and (parts[0] in skipped or parts[0].startswith("build")):
            continue
        if path.is_file():
            yield path


def main():
    arguments = sys.argv[1:]
    expect_planted = arguments[:1] == ["--expect-planted"]
    if expect_planted:
        arguments = arguments[1:]
    if len(arguments) != 2:
        sys.exit(__doc__)
    page, root = pathlib.Path(arguments[0]), pathlib.Path(arguments[1])
    files = list(tree_files(root))
    names = {path.name for path in files}
    words = set()
    for path in files:
        if path.name == "CMakeLists.txt" or path.name.endswith(SEARCHED_SUFFIXES):
            try:
                words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", path.read_text(encoding="utf-8")))
            except UnicodeDecodeError:
                continue

    findings = []
    planted = []
    for number, line in enumerate(page.read_text(encoding="utf-8").splitlines(), 1):
        if "<!-- planted -->" in line:
            planted.append(number)
        for span in SPAN.findall(line):
            text = span.strip()
            if " " in text:
                continue
            if text.startswith(TREE_FOLDERS):
                if not (root / text.rstrip("/")).exists():
                    findings.append((number, text))
                continue
            if "/" not in text and text.endswith(SOURCE_SUFFIXES):
                if text not in names and text + ".in" not in names:  # or made from a template
                    findings.append((number, text))
                continue
            match = IDENTIFIER.match(text)
            if match and match.group(1) not in words:
                findings.append((number, text))
    for number, text in findings:
        print(f"{page}:{number}: {text}")
    if expect_planted:
        found = [number for number, _ in findings]
        if found != planted:
            print(f"expected findings on lines {planted}, got {found}")
            return 1
        return 0
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
