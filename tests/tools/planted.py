#!/usr/bin/env python3
"""A check of the tree catches what it must: on a copy of the checkout ROOT with planted files,
scripts/check_CHECK.py exits 1 and prints exactly the lines the planted faults call for, one for
each, and nothing for the planted lines that are allowed beside them.

  layers  an include another folder may not use, in each FORM it can be written in
  words   a Hindi string literal, in each FORM C++ can spell it in

Usage: planted.py ROOT CHECK FORM   (planted.py ROOT CHECK lists the forms)
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

WORD = "नमस्ते"
SHOWN = f'Hindi text outside the catalogue: "{WORD}"'
# The word as escapes: UTF-16 code points, UTF-32 code points, and its UTF-8 bytes in hex and octal.
AS_U = "".join(f"\\u{ord(c):04x}" for c in WORD)
AS_BIG_U = "".join(f"\\U{ord(c):08X}" for c in WORD)
AS_HEX = "".join(f"\\x{b:02x}" for b in WORD.encode("utf-8"))
AS_OCTAL = "".join(f"\\{b:03o}" for b in WORD.encode("utf-8"))
SUFFIXES = (".hpp", ".hh", ".hxx", ".cc", ".cxx", ".ipp", ".inl", ".tpp", ".h.in")

# Headers the planted includes name, each in the folder its path says; no include of theirs.
TARGETS = ("src/gui/planted.h", "src/gui/planted.hpp", "src/control/planted.h", "src/form/planted_near.h")
FORBIDDEN_GUI = "form may not include {}: src/gui/planted.h is in gui"

# For each check and form: the planted files, each a list of (line, what the check prints for it,
# None where it must print nothing).
PLANTS = {
    "layers": {
        "quoted": {"src/form/planted.cpp": [
            ("#include <QString>", None),
            ('#include "form/planted_near.h"', None),
            ('#include "gui/planted.h"', FORBIDDEN_GUI.format('"gui/planted.h"')),
        ]},
        "angle_brackets": {"src/render/planted.cpp": [
            ("#include <vector>", None),
            ("#include <form/planted_near.h>", None),
            ("#include <control/planted.h>",
             "render may not include <control/planted.h>: src/control/planted.h is in control"),
        ]},
        "parent_folder": {"src/form/planted.cpp": [
            ('#include "../form/planted_near.h"', None),
            ('#include "planted_near.h"', None),
            ('#include "../gui/planted.h"', FORBIDDEN_GUI.format('"../gui/planted.h"')),
            ('#include "./../../src/gui/planted.h"', FORBIDDEN_GUI.format('"./../../src/gui/planted.h"')),
        ]},
        "hpp": {"src/form/planted.hpp": [
            ('#include "gui/planted.hpp"',
             'form may not include "gui/planted.hpp": src/gui/planted.hpp is in gui'),
        ]},
        "every_suffix": {f"src/form/planted{suffix}": [
            ('#include "gui/planted.h"', FORBIDDEN_GUI.format('"gui/planted.h"')),
        ] for suffix in SUFFIXES},
        "only_header": {"src/render/planted.cpp": [
            ('#include "platform/process_runner.h"', None),
            ('#include "platform/dialogs.h"',
             'render may not include "platform/dialogs.h": src/platform/dialogs.h is for app, control, gui, '
             'setup only'),
        ]},
        "windows_header": {"src/form/planted.cpp": [
            ("#include <windows.h>", "<windows.h> outside src/platform/win32"),
        ]},
    },
    "words": {
        "plain": {"src/form/planted.cpp": [
            (f'// "{WORD}" in a comment is allowed', None),
            (f'/* and "{AS_U}" in this one */', None),
            (f'[[maybe_unused]] static const char* const kPlanted = "{WORD}";', SHOWN),
        ]},
        "u_escape": {"src/form/planted.cpp": [
            ('[[maybe_unused]] static const char16_t* const kAccent = u"caf\\u00e9";', None),
            (f'[[maybe_unused]] static const char16_t* const kPlanted = u"{AS_U}";', SHOWN),
        ]},
        "big_u_escape": {"src/form/planted.cpp": [
            (f'[[maybe_unused]] static const char32_t* const kPlanted = U"{AS_BIG_U}";', SHOWN),
        ]},
        "utf8_bytes": {"src/form/planted.cpp": [
            ('[[maybe_unused]] static const char* const kAccent = "caf\\xc3\\xa9";', None),
            (f'[[maybe_unused]] static const char* const kPlanted = "{AS_HEX}";', SHOWN),
        ]},
        "octal_bytes": {"src/form/planted.cpp": [
            (f'[[maybe_unused]] static const char8_t* const kPlanted = u8"{AS_OCTAL}";', SHOWN),
        ]},
        "split_bytes": {"src/form/planted.cpp": [
            (f'[[maybe_unused]] static const char* const kPlanted = "{AS_HEX[:12]}" /* joined */ "{AS_HEX[12:]}";',
             SHOWN),
        ]},
        "after_digit_separator": {"src/form/planted.cpp": [
            ("[[maybe_unused]] static const int kCount = 1'000; [[maybe_unused]] static const char* const kPlanted = "
             f"\"{WORD}\"; [[maybe_unused]] static const char kQuote = '\\'';", SHOWN),
        ]},
        "every_suffix": {f"src/form/planted{suffix}": [
            (f'[[maybe_unused]] static const char* const kPlanted = "{WORD}";', SHOWN),
        ] for suffix in SUFFIXES},
    },
}


def main():
    if len(sys.argv) == 3 and sys.argv[2] in PLANTS:
        print("\n".join(PLANTS[sys.argv[2]]))
        return 0
    if len(sys.argv) != 4 or sys.argv[2] not in PLANTS or sys.argv[3] not in PLANTS[sys.argv[2]]:
        sys.exit(__doc__)
    root, check, form = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
    with tempfile.TemporaryDirectory() as copy:
        checkout = pathlib.Path(copy)
        for part in ("src", "scripts"):
            shutil.copytree(root / part, checkout / part)
        for target in TARGETS:
            (checkout / target).write_text("#pragma once\n", encoding="utf-8")
        expected = []
        for name, lines in PLANTS[check][form].items():
            planted = checkout / name
            if planted.exists():
                sys.exit(f"{name} is in the tree: the planted file needs a name of its own")
            planted.write_text("".join(line + "\n" for line, _ in lines), encoding="utf-8")
            expected += [f"{name}:{number}: {shown}" for number, (_, shown) in enumerate(lines, 1) if shown]
        run = subprocess.run([sys.executable, str(checkout / "scripts" / f"check_{check}.py"), str(checkout)],
                             capture_output=True, text=True)
        found = run.stdout.splitlines()
        if run.returncode != 1 or sorted(found) != sorted(expected):
            print(f"expected exit 1 and {sorted(expected)},\ngot exit {run.returncode} and {found} {run.stderr}")
            return 1
        print("\n".join(found))
        return 0


if __name__ == "__main__":
    sys.exit(main())
