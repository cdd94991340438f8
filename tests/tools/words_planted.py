#!/usr/bin/env python3
"""The words check catches what it must: on a copy of the checkout ROOT whose src/form/text.cpp
holds a Hindi string literal (and a Hindi comment, which is allowed), scripts/check_words.py exits
1 with one line, naming that literal.

Usage: words_planted.py ROOT
"""
import pathlib
import shutil
import subprocess
import sys
import tempfile


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    root = pathlib.Path(sys.argv[1])
    with tempfile.TemporaryDirectory() as copy:
        checkout = pathlib.Path(copy)
        for part in ("src", "scripts"):
            shutil.copytree(root / part, checkout / part)
        planted = checkout / "src" / "form" / "text.cpp"
        with planted.open("a", encoding="utf-8") as text:
            text.write('// "नमस्ते" in a comment is allowed\n')
            text.write('[[maybe_unused]] static const char* const kPlanted = "नमस्ते";\n')
        line = len(planted.read_text(encoding="utf-8").splitlines())
        run = subprocess.run([sys.executable, str(checkout / "scripts" / "check_words.py"), str(checkout)],
                             capture_output=True, text=True)
        found = run.stdout.splitlines()
        expected = f'src/form/text.cpp:{line}: Hindi text outside the catalogue: "नमस्ते"'
        if run.returncode != 1 or found != [expected]:
            print(f"expected exit 1 and [{expected}], got exit {run.returncode} and {found}")
            return 1
        print(found[0])
        return 0


if __name__ == "__main__":
    sys.exit(main())
