#!/usr/bin/env python3
"""scripts/check-layers.py over small trees: an include that points down passes; one that points
up, one between sibling hosts, one from a folder the table does not know, and a cycle fail, each
naming what broke."""

import os
import subprocess
import sys
import tempfile

SCRIPT = os.path.join(os.environ["VORDA_SOURCE_DIR"], "scripts", "check-layers.py")

# (case, {file: text}, expected status, text the error must hold)
CASES = [
    ("down", {"src/level/A.cpp": '#include "engine/B.h"\n', "src/engine/B.h": ""}, 0, ""),
    ("header-only leak upwards", {"src/level/A.cpp": '#include <string>\n\n#include "app/SceneNames.h"\n',
                                  "src/app/SceneNames.h": ""}, 1, "src/level/A.cpp:3: includes app/SceneNames.h"),
    ("sideways between hosts", {"src/host/web/A.cpp": '#include "host/phone/B.h"\n', "src/host/phone/B.h": ""},
     1, "layer host/phone is not beneath it"),
    ("folder not in the table", {"src/extra/A.cpp": '#include "engine/B.h"\n', "src/engine/B.h": ""},
     1, "folder extra is not in the layer table"),
    ("cycle", {"src/engine/A.h": '#include "level/B.h"\n', "src/level/B.h": '#include "engine/A.h"\n'},
     1, "cycle between folders"),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for name, text in files.items():
            path = os.path.join(root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as handle:
                handle.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--quiet", "--root", root], capture_output=True, text=True)
        return done.returncode, done.stderr


def main():
    failures = 0
    for case, files, status, message in CASES:
        got_status, stderr = run(files)
        if got_status != status or message not in stderr:
            failures += 1
            print(f"FAIL {case}: status {got_status} (expected {status}), stderr: {stderr.strip()!r}")
        else:
            print(f"ok   {case}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
