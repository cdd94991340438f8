#!/usr/bin/env python3
"""The layer check catches what it must: on a copy of the checkout ROOT whose src/form/text.cpp
includes a GUI window's header, scripts/check_layers.py exits 1 with one line, naming that include.

Usage: layers_planted.py ROOT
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
            text.write('#include "gui/main_window.h"\n')
        line = len(planted.read_text(encoding="utf-8").splitlines())
        run = subprocess.run([sys.executable, str(checkout / "scripts" / "check_layers.py"), str(checkout)],
                             capture_output=True, text=True)
        found = run.stdout.splitlines()
        expected = f"src/form/text.cpp:{line}: form may not include gui/main_window.h (gui)"
        if run.returncode != 1 or found != [expected]:
            print(f"expected exit 1 and [{expected}], got exit {run.returncode} and {found}")
            return 1
        print(found[0])
        return 0


if __name__ == "__main__":
    sys.exit(main())
