#!/usr/bin/env python3
"""The build itself holds the layers: a tiny tree of two parts built with cmake/JigswapParts.cmake
compiles along its arrow, fails to compile an include against it, and refuses to configure with a
folder its table does not name.

  probe_build_test.py CMAKE CXX_COMPILER
"""
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

PROJECT = """cmake_minimum_required(VERSION 3.20)
project(probe CXX)
include(%s)
jigswap_add_parts(TABLE ${CMAKE_SOURCE_DIR}/parts.txt SOURCES ${CMAKE_SOURCE_DIR}/src PREFIX probe_)
""" % os.path.join(ROOT, "cmake", "JigswapParts.cmake").replace("\\", "/")

FILES = {
    "parts.txt": "low  | -   | -\nhigh | low | -\n",
    "src/low/low.h": "#pragma once\nint low();\n",
    "src/low/low.cpp": '#include "low/low.h"\nint low() { return 1; }\n',
    "src/high/high.h": "#pragma once\nint high();\n",
    "src/high/high.cpp": '#include "high/high.h"\n#include "low/low.h"\nint high() { return low() + 1; }\n',
}


def write(tree, relative, text):
    path = os.path.join(tree, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def configure_and_build(cmake, compiler, tree):
    build = os.path.join(tree, "build")
    shutil.rmtree(build, ignore_errors=True)
    generator = ["-G", "Ninja"] if shutil.which("ninja") else []
    configure = subprocess.run([cmake, "-S", tree, "-B", build, "-DCMAKE_CXX_COMPILER=" + compiler] + generator,
                               capture_output=True, text=True)
    if configure.returncode != 0:
        return "configure", configure.stdout + configure.stderr
    built = subprocess.run([cmake, "--build", build], capture_output=True, text=True)
    return ("built" if built.returncode == 0 else "build"), built.stdout + built.stderr


def main(argv):
    cmake, compiler = argv[1], argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="probe-build-") as tree:
        write(tree, "CMakeLists.txt", PROJECT)
        for relative, text in FILES.items():
            write(tree, relative, text)

        stage, output = configure_and_build(cmake, compiler, tree)
        if stage != "built":
            failures.append("the allowed tree did not build (%s):\n%s" % (stage, output))

        write(tree, "src/low/planted.cpp", '#include "high/high.h"\nint planted() { return high(); }\n')
        stage, output = configure_and_build(cmake, compiler, tree)
        if stage != "build" or "planted.cpp" not in output or "high/high.h" not in output:
            failures.append("low including high was not a compile error (%s):\n%s" % (stage, output))
        os.remove(os.path.join(tree, "src/low/planted.cpp"))

        write(tree, "src/stray/stray.cpp", "int stray() { return 0; }\n")
        stage, output = configure_and_build(cmake, compiler, tree)
        if stage != "configure" or "src/stray is not a part" not in output:
            failures.append("a folder missing from the table was not refused (%s):\n%s" % (stage, output))
    for f in failures:
        print("FAIL: " + f)
    print("3 case(s), %d failure(s)" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
