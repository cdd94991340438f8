#!/usr/bin/env python3
"""The operator's words live in the catalogues: no string literal in src/ outside them holds
Devanagari. Comments may (they quote what a function returns).

Usage: check_words.py ROOT   (ROOT a checkout; exit 1 with one line per literal found elsewhere)

Every C and C++ source of src/ is read, whatever its suffix, and each string literal is taken as the
compiler takes it: escapes decoded (\\u, \\U, \\N{...}, hex and octal, which in a narrow or u8
literal are UTF-8 bytes), adjacent literals joined, raw strings as written.
"""
import pathlib
import re
import sys
import unicodedata

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from source_files import is_source  # noqa: E402

# The catalogue of the program's texts (src/words/words_*.cpp, a file for the windows and tasks
# each speaks for), the letters' own words (numbers in words, relations, honorifics), and the
# launcher, a separate small program that starts before any library.
CATALOGUE_FILES = re.compile(r"src/words/words_[a-z_]+\.cpp")
CATALOGUES = {"src/form/letter_words.cpp", "src/launcher/main.cpp"}

DEVANAGARI = re.compile("[\u0900-\u097F]")
# Comments, literals, and the numbers and names among which they stand, in the order C++ reads
# them: a number's digit separator (1'000) is no character literal, and u8"..." is one literal.
TOKEN = re.compile(
    r'(?P<comment>//[^\n]*|/\*.*?\*/)'
    r'|(?P<rprefix>u8|u|U|L)?R"(?P<delim>[^()\\\s]{0,16})\((?P<raw>.*?)\)(?P=delim)"(?:[A-Za-z_]\w*)?'
    r'|(?P<prefix>u8|u|U|L)?"(?P<text>(?:[^"\\\n]|\\.)*)"(?:[A-Za-z_]\w*)?'
    r"|(?:u8|u|U|L)?'(?:[^'\\\n]|\\.)*'"
    r"|\.?\d(?:[eEpP][+-]|'(?=\w)|[\w.])*"
    r'|[A-Za-z_]\w*'
    r'|(?P<space>\s+)'
    r'|.',
    re.S)
# The width of a literal's code units: narrow and u8 literals are UTF-8, u UTF-16, U and L whole
# code points (Windows' L is UTF-16, which holds Devanagari in one unit all the same).
UNIT_BITS = {None: 8, "u8": 8, "u": 16, "U": 32, "L": 32}
SIMPLE_ESCAPES = {"'": 0x27, '"': 0x22, "?": 0x3F, "\\": 0x5C, "a": 0x07, "b": 0x08, "f": 0x0C, "n": 0x0A,
                  "r": 0x0D, "t": 0x09, "v": 0x0B}
ESCAPE = re.compile(
    r"\\(?:(?P<simple>['\"?\\abfnrtv])"
    r"|x\{(?P<hexd>[0-9A-Fa-f]+)\}|x(?P<hex>[0-9A-Fa-f]+)"
    r"|o\{(?P<octd>[0-7]+)\}|(?P<oct>[0-7]{1,3})"
    r"|u\{(?P<ud>[0-9A-Fa-f]+)\}|u(?P<u>[0-9A-Fa-f]{4})|U(?P<U>[0-9A-Fa-f]{8})"
    r"|N\{(?P<name>[^}]+)\}"
    r"|(?P<splice>\n)"
    r"|(?P<other>.))",
    re.S)


def code_units(body, bits, raw=False):
    """The code units a literal's body makes: characters in the literal's encoding; a hex or octal
    escape one unit as given, a universal character name its character's encoding. A raw string's
    body is taken as written."""
    units = []

    def encode(character):
        if bits == 8:
            units.extend(character.encode("utf-8", "surrogatepass"))
        elif bits == 16:
            data = character.encode("utf-16-le", "surrogatepass")
            units.extend(int.from_bytes(data[i:i + 2], "little") for i in range(0, len(data), 2))
        else:
            units.append(ord(character))

    position = 0
    for match in () if raw else ESCAPE.finditer(body):
        for character in body[position:match.start()]:
            encode(character)
        position = match.end()
        kind = match.lastgroup
        value = match.group(kind)
        if kind == "simple":
            units.append(SIMPLE_ESCAPES[value])
        elif kind in ("hex", "hexd"):
            units.append(int(value, 16) & ((1 << bits) - 1))
        elif kind in ("oct", "octd"):
            units.append(int(value, 8) & ((1 << bits) - 1))
        elif kind in ("u", "U", "ud"):
            encode(chr(min(int(value, 16), 0x10FFFF)))
        elif kind == "name" and value.strip():
            try:
                encode(unicodedata.lookup(value))
            except KeyError:
                pass  # no such character: the compiler refuses the literal
        elif kind == "other":
            encode(value)
    for character in body[position:]:
        encode(character)
    return units


def as_text(units, bits):
    if bits == 8:
        return bytes(units).decode("utf-8", "replace")
    if bits == 16:
        return b"".join(unit.to_bytes(2, "little") for unit in units).decode("utf-16-le", "replace")
    return "".join(chr(unit) if unit <= 0x10FFFF else "\uFFFD" for unit in units)


def literals(source):
    """(line, text) of every string literal, adjacent ones (between them only spaces and comments)
    joined into one as the compiler joins them, in the widest encoding among them."""
    pieces = []  # (start, prefix, body, raw) of the literals being joined

    def joined():
        bits = max(UNIT_BITS[prefix] for _, prefix, _, _ in pieces)
        units = [unit for _, _, body, raw in pieces for unit in code_units(body, bits, raw)]
        return source.count("\n", 0, pieces[0][0]) + 1, as_text(units, bits)

    for match in TOKEN.finditer(source):
        if match.group("space") is not None or match.group("comment") is not None:
            continue
        if match.group("raw") is not None:
            pieces.append((match.start(), match.group("rprefix"), match.group("raw"), True))
        elif match.group("text") is not None:
            pieces.append((match.start(), match.group("prefix"), match.group("text"), False))
        elif pieces:
            yield joined()
            pieces = []
    if pieces:
        yield joined()


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    found = []
    for path in sorted((root / "src").rglob("*")):
        if not path.is_file() or not is_source(path):
            continue
        name = path.relative_to(root).as_posix()
        if name in CATALOGUES or CATALOGUE_FILES.fullmatch(name):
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
