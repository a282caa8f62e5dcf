#!/usr/bin/env python3
"""Writes README.md's controls table from the game's own table of controls and default
bindings (game/core/controls_table.cpp), between the README's markers

    <!-- controls -->
    ...
    <!-- /controls -->

    python3 tools/readme_controls.py [BINARY]    # default: build/dev/app/saurhunt

The table is what `BINARY --print-controls` prints; a test (ControlsTable in
tests/game/core/game_settings_test.cpp) fails while the README says anything else.
"""
import os
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BEGIN, END = "<!-- controls -->\n", "<!-- /controls -->"


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "dev", "app", "saurhunt")
    if not os.path.exists(binary):
        sys.exit("readme_controls: no game binary at %s (make build first, or name one)" % binary)
    table = subprocess.run([binary, "--print-controls"], check=True, capture_output=True, text=True).stdout
    path = os.path.join(ROOT, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    start, end = text.find(BEGIN), text.find(END)
    if start < 0 or end < start:
        sys.exit("readme_controls: README.md has no %s ... %s block" % (BEGIN.strip(), END))
    new = text[:start + len(BEGIN)] + table + text[end:]
    if new != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(new)
        print("readme_controls: README.md's controls table written")


if __name__ == "__main__":
    main()
