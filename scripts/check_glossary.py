#!/usr/bin/env python3
"""Fails when a text the operator may see holds a word docs/glossary.md retires.

Usage: check_glossary.py [--expect-marked] GLOSSARY PATH...
Each PATH is a folder (its .cpp and .h files are read) or a file (.html files are read whole,
other files as C++, by their string literals). Prints one line per finding, file:line: term, and
exits 1 when there is any. With --expect-marked it checks the check itself: it exits 0 only when
the findings are exactly the lines that declare a variable named found_*.
"""
import pathlib
import re
import sys

DEVANAGARI = re.compile("[\u0900-\u097f]")


def retired_terms(glossary):
    """(term, hindi_only, whole_word) from the table under the "Retired words" heading."""
    terms = []
    in_section = False
    for line in glossary.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_section = line.strip() == "## Retired words"
            continue
        if not in_section or not line.startswith("|"):
            continue
        cells = [cell.strip() for cell in line.strip().strip("|").split("|")]
        if len(cells) != 3 or cells[0] in ("Retired", "") or set(cells[0]) <= set("-"):
            continue
        where = [part.strip() for part in cells[2].split(",")]
        if where[0] not in ("all texts", "Hindi texts") or not set(where[1:]) <= {"whole word"}:
            sys.exit(f"{glossary}: \"{cells[2]}\" is not where a retired word is checked")
        terms.append((cells[0], where[0] == "Hindi texts", "whole word" in where[1:]))
    if not terms:
        sys.exit(f"{glossary}: no table of retired words found")
    return terms


def cpp_literals(text):
    """(line, content) of every string literal outside comments."""
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "'":
            # A character literal, which may be a quote.
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            i = j + 1
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2 : open_paren]
            close = text.find(")" + delimiter + '"', open_paren)
            close = n if close < 0 else close
            yield line, text[open_paren + 1 : close]
            line += text.count("\n", i, close)
            i = close + len(delimiter) + 2
        elif c == '"':
            j = i + 1
            while j < n and text[j] != '"' and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            yield line, text[i + 1 : j]
            i = j + 1
        else:
            i += 1


def contains(text, term, whole_word=False):
    if re.fullmatch(r"[A-Za-z]+", term):
        return re.search(r"\b" + term + r"\b", text) is not None
    if whole_word:
        # Not inside a longer word: no letter, vowel sign or virama of either script beside it.
        edge = "[\u0900-\u097fA-Za-z0-9_]"
        return re.search("(?<!" + edge + ")" + re.escape(term) + "(?!" + edge + ")", text) is not None
    return term in text


def findings(path, terms):
    text = path.read_text(encoding="utf-8", errors="replace")
    if path.suffix == ".html":
        pieces = [(number, content) for number, content in enumerate(text.splitlines(), 1)]
    else:
        pieces = list(cpp_literals(text))
    for number, content in pieces:
        hindi = DEVANAGARI.search(content) is not None
        # English in brackets beside the Hindi is the glossary's own pattern.
        outside_brackets = re.sub(r"\([^()]*\)", "", content)
        for term, hindi_only, whole_word in terms:
            if hindi_only and hindi and contains(outside_brackets, term, whole_word):
                yield f"{path}:{number}: {term}"
            elif not hindi_only and contains(content, term, whole_word):
                yield f"{path}:{number}: {term}"


def main():
    arguments = sys.argv[1:]
    expect_marked = arguments[:1] == ["--expect-marked"]
    if expect_marked:
        arguments = arguments[1:]
    if len(arguments) < 2:
        sys.exit(__doc__)
    terms = retired_terms(pathlib.Path(arguments[0]))
    files = []
    for argument in arguments[1:]:
        path = pathlib.Path(argument)
        if path.is_dir():
            files += sorted(p for p in path.rglob("*") if p.suffix in (".cpp", ".h"))
        else:
            files.append(path)
    found = [line for path in files for line in findings(path, terms)]
    for line in found:
        print(line)
    print(f"{len(files)} files read, {len(terms)} retired words, {len(found)} found")
    if expect_marked:
        marked = {
            f"{path}:{number}"
            for path in files
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1)
            if re.search(r"\bauto found_", line)
        }
        reported = {line.rsplit(":", 1)[0] for line in found}
        if reported != marked:
            print(f"expected findings at {sorted(marked)}, got {sorted(reported)}")
            return 1
        return 0
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
