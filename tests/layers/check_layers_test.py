#!/usr/bin/env python3
"""The layer check must be able to fail: each case plants one include in a temporary copy of src/
and expects scripts/check-layers to fail naming that file and line; the allowed cases must pass. A
folder under src/ that the parts table does not name, and a table whose arrows close a circle, fail
too."""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "scripts", "check-layers")

# (file to plant into, include line, expected to fail)
CASES = [
    ("engine/core/planted.cpp", '#include "progress/user_data.h"', True),
    ("engine/render/planted.cpp", "#include <SDL.h>", True),
    ("engine/core/planted.cpp", '#include "engine/run/tween.h"', True),
    ("swap/planted.cpp", '#include "jigsaw/planted_piece.h"', True),
    ("jigsaw/planted.cpp", '#include "swap/level_core.h"', True),
    ("progress/planted.cpp", '#include "scenes/scene_builders.h"', True),
    ("scenes/planted.cpp", '#include "platform/headless/null_backend.h"', True),
    ("shared/planted.h", '#include "services/ads_controller.h"', True),
    ("services/planted.cpp", "#include <curl/curl.h>", True),
    ("progress/planted.cpp", "#  include <box2d/box2d.h>", True),
    ("scenes/planted.cpp", "#include <epoxy/gl.h>", True),
    ("swap/planted.cpp", "#include <GLES3/gl3.h>", True),
    ("shared/planted.cpp", "#include <turbojpeg.h>", True),
    ("services/planted.cpp", "#include <png.h>", True),
    ("services/planted.cpp", "#include <sqlite3.h>", True),
    ("swap/planted.cpp", '#include "no/such/header.h"', True),
    # Project headers are quoted, even across an allowed edge.
    ("swap/planted.cpp", "#include <progress/user_data.h>", True),
    ("services/planted.cpp", "#include <libavcodec/avcodec.h>", True),
    ("engine/video/planted.cpp", "#include <libavformat/avformat.h>", True),
    ("app/planted.cpp", "#include <box2d/box2d.h>", True),
    # Allowed edges must stay quiet.
    ("services/sdk/planted.cpp", "#include <sqlite3.h>", False),
    ("swap/planted.cpp", '#include "progress/user_data.h"', False),
    ("scenes/planted.cpp", '#include "swap/level_core.h"', False),
    ("platform/sdl/planted.cpp", "#include <SDL_mixer.h>", False),
    ("engine/io/planted.cpp", "#include <curl/curl.h>", False),
    ("app/planted.cpp", '#include "platform/headless/null_backend.h"', False),
    ("platform/ffmpeg/planted.cpp", "#include <libavformat/avformat.h>", False),
    ("engine/physics/planted.cpp", "#include <box2d/box2d.h>", False),
]


def run_check(src):
    return subprocess.run([sys.executable, CHECK, src], capture_output=True, text=True)


def main():
    failures = []
    with tempfile.TemporaryDirectory(prefix="check-layers-") as tmp:
        src = os.path.join(tmp, "src")
        shutil.copytree(os.path.join(ROOT, "src"), src)
        # A header of the part being written, so that the planted swap -> jigsaw include names a real file.
        os.makedirs(os.path.join(src, "jigsaw"), exist_ok=True)
        with open(os.path.join(src, "jigsaw", "planted_piece.h"), "w") as f:
            f.write("#pragma once\n")
        clean = run_check(src)
        if clean.returncode != 0:
            failures.append("the unchanged tree fails:\n" + clean.stdout + clean.stderr)
        for relative, line, should_fail in CASES:
            path = os.path.join(src, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            # The include sits on line 3, after a comment and a blank line.
            with open(path, "w") as f:
                f.write("// planted\n\n%s\n" % line)
            result = run_check(src)
            os.remove(path)
            where = "src/%s:3:" % relative
            if should_fail:
                if result.returncode != 1 or where not in result.stdout:
                    failures.append("%s in %s was not reported at %s (exit %d):\n%s" %
                                    (line, relative, where, result.returncode, result.stdout))
            elif result.returncode != 0:
                failures.append("%s in %s was refused:\n%s" % (line, relative, result.stdout))
        # A commented-out include is no include.
        path = os.path.join(src, "swap", "planted.cpp")
        with open(path, "w") as f:
            f.write("/*\n#include <SDL.h>\n*/\n")
        if run_check(src).returncode != 0:
            failures.append("an include inside a block comment was reported")
        os.remove(path)
        # A new folder under src/ must be given its row in the table first.
        path = os.path.join(src, "stray", "planted.cpp")
        os.makedirs(os.path.dirname(path))
        with open(path, "w") as f:
            f.write('#include "engine/core/world.h"\n')
        result = run_check(src)
        if result.returncode != 1 or "src/stray/" not in result.stdout:
            failures.append("a folder missing from src/parts.txt was not reported:\n" + result.stdout)
        shutil.rmtree(os.path.dirname(path))
        # An arrow back up closes a circle.
        table = os.path.join(src, "parts.txt")
        with open(table) as f:
            original = f.read()
        with open(table, "w") as f:
            f.write(original.replace("engine       | -", "engine       | scenes", 1))
        result = run_check(src)
        if result.returncode != 1 or "lead back" not in result.stdout:
            failures.append("a circle in src/parts.txt was not reported:\n" + result.stdout)
    for f in failures:
        print("FAIL: " + f)
    print("%d case(s), %d failure(s)" % (len(CASES) + 4, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
