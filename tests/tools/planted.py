#!/usr/bin/env python3
"""A check of the tree catches what it must: on a copy of the checkout ROOT whose src/form/text.cpp
has a planted fault, scripts/check_CHECK.py exits 1 with exactly one line, naming it.

  layers  an include of a GUI window's header (form may not use gui)
  words   a Hindi string literal (beside a Hindi comment, which is allowed)

Usage: planted.py ROOT CHECK
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile

# What each check is given to find, and the line it must print for it (%d: the planted line).
PLANTS = {
    "layers": (['#include "gui/main_window.h"\n'],
               "src/form/text.cpp:%d: form may not include gui/main_window.h (gui)"),
    "words": (['// "नमस्ते" in a comment is allowed\n',
               '[[maybe_unused]] static const char* const kPlanted = "नमस्ते";\n'],
              'src/form/text.cpp:%d: Hindi text outside the catalogue: "नमस्ते"'),
}


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in PLANTS:
        sys.exit(__doc__)
    root, check = pathlib.Path(sys.argv[1]), sys.argv[2]
    lines, expected_format = PLANTS[check]
    with tempfile.TemporaryDirectory() as copy:
        checkout = pathlib.Path(copy)
        for part in ("src", "scripts"):
            shutil.copytree(root / part, checkout / part)
        planted = checkout / "src" / "form" / "text.cpp"
        with planted.open("a", encoding="utf-8") as text:
            text.writelines(lines)
        expected = expected_format % len(planted.read_text(encoding="utf-8").splitlines())
        run = subprocess.run([sys.executable, str(checkout / "scripts" / f"check_{check}.py"), str(checkout)],
                             capture_output=True, text=True)
        found = run.stdout.splitlines()
        if run.returncode != 1 or found != [expected]:
            print(f"expected exit 1 and [{expected}], got exit {run.returncode} and {found}")
            return 1
        print(found[0])
        return 0


if __name__ == "__main__":
    sys.exit(main())
