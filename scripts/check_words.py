#!/usr/bin/env python3
"""The operator's words live in the catalogues: no string literal in src/ outside them holds
Devanagari. Comments may (they quote what a function returns).

Usage: check_words.py ROOT   (ROOT a checkout; exit 1 with one line per literal found elsewhere)
"""
import pathlib
import re
import sys

# The catalogue of the program's texts, the letters' own words (numbers in words, relations,
# honorifics), and the launcher, a separate small program that starts before any library.
CATALOGUES = {"src/words/words.cpp", "src/form/letter_words.cpp", "src/launcher/main.cpp"}

DEVANAGARI = re.compile("[\u0900-\u097F]")
# A comment, a raw string, an ordinary string or character literal, in the order C++ reads them.
TOKEN = re.compile(
    r'//[^\n]*'
    r'|/\*.*?\*/'
    r'|R"(?P<delim>[^(\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"'
    r'|"(?P<text>(?:[^"\\\n]|\\.)*)"'
    r"|'(?:[^'\\\n]|\\.)*'",
    re.S)


def literals(source):
    """(line, text) of every string literal."""
    for match in TOKEN.finditer(source):
        text = match.group("raw") if match.group("raw") is not None else match.group("text")
        if text is not None:
            yield source.count("\n", 0, match.start()) + 1, text


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted((root / "src").rglob("*")):
        if path.suffix not in (".cpp", ".h") or not path.is_file():
            continue
        name = path.relative_to(root).as_posix()
        if name in CATALOGUES:
            continue
        for line, text in literals(path.read_text(encoding="utf-8")):
            if DEVANAGARI.search(text):
                shown = text if len(text) <= 60 else text[:57] + "..."
                found.append(f'{name}:{line}: Hindi text outside the catalogue: "{shown}"')
    for entry in found:
        print(entry)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
