#!/usr/bin/env python3
"""The installed game, as a player or a distribution gets it.

    install_test.py install CMAKE BUILD_DIR SOURCE_DIR   make install DESTDIR=... and run the copy
    install_test.py package CMAKE BUILD_DIR SOURCE_DIR   the .deb: contents, dependencies, dpkg --root

The installed program runs with JIGSWAP_ASSETS_DIR unset and, where the system allows a private
mount namespace (unshare), with the source and build folders hidden under empty folders: it must
find its files and modules through its own folder alone.
"""

import gzip
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

FAILURES = []


def check(ok, what):
    if not ok:
        FAILURES.append(what)
        print("FAIL: " + what, file=sys.stderr)


def run(cmd, env=None, cwd=None):
    return subprocess.run(cmd, env=env, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          text=True, timeout=120)


def game_env(home):
    env = {k: v for k, v in os.environ.items() if not k.startswith(("JIGSWAP_", "XDG_"))}
    env.update(HOME=home, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    return env


def hidden(cmd, hide):
    """cmd with the folders of `hide` covered by empty ones, when a mount namespace can be had."""
    # a folder inside another is hidden with it (and would have nowhere to be mounted on)
    hide = [h for h in hide if not any(o != h and h.startswith(o.rstrip("/") + "/") for o in hide)]
    unshare = shutil.which("unshare")
    if unshare and run([unshare, "-m", "--propagation", "private", "true"]).returncode == 0:
        mounts = " && ".join("mount -t tmpfs none '{}'".format(h) for h in hide)
        return [unshare, "-m", "--propagation", "private", "sh", "-c", mounts + ' && exec "$@"', "sh"] + cmd, True
    return cmd, False


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def run_installed(root, prefix, bindir, hide, work):
    """Runs the program installed in root/prefix/bindir as a player would."""
    program = os.path.join(root, prefix.lstrip("/"), bindir, "jigswap")
    share = os.path.join(root, prefix.lstrip("/"), "share", "jigswap")
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = game_env(home)

    version = run([program, "--version"], env=env)
    check(version.returncode == 0 and re.fullmatch(r"jigswap \d+\.\d+\.\d+\n", version.stdout),
          "--version prints 'jigswap X.Y.Z': " + repr(version.stdout))
    helped = run([program, "--help"], env=env)
    check(helped.returncode == 0 and "--version" in helped.stdout and "--data-dir" in helped.stdout,
          "--help lists the options")

    cmd, isolated = hidden([program, "--headless", "--frames", "30", "--verbose"], hide)
    print("source and build folders hidden: " + ("yes" if isolated else "no (no mount namespace here)"))
    headless = run(cmd, env=env)
    check(headless.returncode == 0, "--headless --frames 30 ends with 0:\n" + headless.stderr[-2000:])
    check("The game's files: " + share in headless.stderr,
          "the game's files come from " + share + ":\n" + headless.stderr[-2000:])
    check(os.path.isfile(os.path.join(home, ".local/share/jigswap/progress.db")),
          "progress is kept in ~/.local/share/jigswap")

    shot = os.path.join(work, "shot.png")
    cmd, _ = hidden([program, "--frames", "30", "--screenshot", shot], hide)
    drawn = run(cmd, env=env)
    check(drawn.returncode == 0, "an off-screen --screenshot run ends with 0:\n" + drawn.stderr[-2000:])
    check(os.path.isfile(shot) and png_size(shot) == (1080, 1920) and os.path.getsize(shot) > 50000,
          "the screenshot is a drawn 1080 x 1920 PNG")
    check("could not be loaded" not in drawn.stderr, "the sound module loads:\n" + drawn.stderr[-2000:])
    check("ALSA lib" not in drawn.stderr, "no ALSA lines without --verbose")


def check_files(usr, build):
    """The desktop entry, AppStream data, icons and manual page under usr (root/prefix)."""
    app_id = "example.jigswap.Jigswap"
    desktop = os.path.join(usr, "share/applications", app_id + ".desktop")
    metainfo = os.path.join(usr, "share/metainfo", app_id + ".metainfo.xml")
    validated = run(["desktop-file-validate", desktop])
    check(validated.returncode == 0 and not validated.stdout.strip(),
          "desktop-file-validate: " + validated.stdout + validated.stderr)
    with open(desktop, encoding="utf-8") as f:
        entry = f.read()
    check("Categories=Game;LogicGame;" in entry, "the entry is a logic game")
    for lang in ("es", "fr", "de", "pt", "it", "tr", "pl", "ru"):
        check(re.search(r"^GenericName\[{}\]=\S".format(lang), entry, re.M), "a name in " + lang)
    streamed = run(["appstreamcli", "validate", "--no-net", metainfo])
    check(streamed.returncode == 0, "appstreamcli validate: " + streamed.stdout + streamed.stderr)
    for size in (64, 128, 256):
        icon = os.path.join(usr, "share/icons/hicolor/{0}x{0}/apps/jigswap.png".format(size))
        check(os.path.isfile(icon) and png_size(icon) == (size, size), "a {} px icon".format(size))
    check(os.path.isfile(os.path.join(usr, "share/icons/hicolor/scalable/apps/jigswap.svg")), "a scalable icon")
    man = os.path.join(usr, "share/man/man6/jigswap.6.gz")
    check(os.path.isfile(man), "a manual page")
    if os.path.isfile(man):
        with gzip.open(man, "rt") as f:
            page = f.read()
        check(r"\-\-screenshot" in page and r"\-\-version" in page, "the manual page holds the options")
    for module in ("jigswap_mp4.so", "jigswap_sound.so"):
        if not os.path.isfile(os.path.join(build, module)):
            continue  # a build without that module (recording left out)
        check(os.path.isfile(os.path.join(usr, "lib/jigswap", module)), module + " in lib/jigswap")


def test_install(cmake, build, source):
    work = tempfile.mkdtemp(prefix="jigswap-install-")
    try:
        root = os.path.join(work, "root")
        env = dict(os.environ, DESTDIR=root)
        installed = run([cmake, "--install", build, "--prefix", "/opt/jigswap"], env=env)
        check(installed.returncode == 0, "cmake --install: " + installed.stderr)
        if installed.returncode == 0:
            check_files(os.path.join(root, "opt/jigswap"), build)
            run_installed(root, "/opt/jigswap", "bin", [source, build], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def shlibdeps(files, work):
    """What dpkg-shlibdeps names for these ELF files (it wants a debian/control to read)."""
    os.makedirs(os.path.join(work, "debian"), exist_ok=True)
    with open(os.path.join(work, "debian/control"), "w") as f:
        f.write("Source: jigswap\n\nPackage: jigswap\nArchitecture: any\n")
    out = run(["dpkg-shlibdeps", "-O"] + ["-e" + p for p in files], cwd=work)
    check(out.returncode == 0, "dpkg-shlibdeps: " + out.stderr)
    m = re.search(r"shlibs:Depends=(.*)", out.stdout)
    return m.group(1).strip() if m else ""


def split_depends(text):
    return {d.strip() for d in text.split(",") if d.strip()}


def installed_files(root):
    return {"/" + os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs}


def test_package(cmake, build, source):
    work = tempfile.mkdtemp(prefix="jigswap-deb-")
    try:
        cpack = os.path.join(os.path.dirname(cmake), "cpack")
        made = run([cpack, "-G", "DEB", "--config", os.path.join(build, "CPackConfig.cmake"), "-B", work])
        check(made.returncode == 0, "cpack: " + made.stdout + made.stderr)
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        check(len(debs) == 1 and re.fullmatch(r"jigswap_\d+\.\d+\.\d+_[a-z0-9]+\.deb", debs[0] if debs else ""),
              "one jigswap_<version>_<arch>.deb: " + repr(debs))
        if len(debs) != 1:
            return
        deb = os.path.join(work, debs[0])

        # The package holds what make install installs, under /usr, the program in Debian's /usr/games.
        plain = os.path.join(work, "plain")
        run([cmake, "--install", build, "--prefix", "/usr"], env=dict(os.environ, DESTDIR=plain))
        wanted = {"/usr/games/jigswap" if p == "/usr/bin/jigswap" else p for p in installed_files(plain)}
        listed = run(["dpkg-deb", "--contents", deb]).stdout
        files = {"/" + line.split()[-1].lstrip("./") for line in listed.splitlines() if not line.startswith("d")}
        check(wanted == files, "the package holds the install list; missing {}, extra {}".format(
            sorted(wanted - files), sorted(files - wanted)))

        # Its dependencies: everything dpkg-shlibdeps finds, plus the GL drivers opened at run time.
        unpacked = os.path.join(work, "unpacked")
        run(["dpkg-deb", "-x", deb, unpacked])
        modules = os.path.join(unpacked, "usr/lib/jigswap")
        elves = [os.path.join(unpacked, "usr/games/jigswap")] + [os.path.join(modules, m) for m in os.listdir(modules)]
        depends = split_depends(run(["dpkg-deb", "-f", deb, "Depends"]).stdout)
        found = split_depends(shlibdeps(elves, work))
        check(found and found <= depends, "the package depends on what dpkg-shlibdeps finds; missing {}".format(
            sorted(found - depends)))
        check({"libegl1", "libgles2", "libgl1-mesa-dri"} <= depends, "the package depends on Mesa's EGL and GL ES")
        for dep in depends:
            name = dep.split()[0].split(":")[0]
            known = run(["dpkg-query", "-W", "-f", "${Status}", name])
            check("install ok installed" in known.stdout, "the dependency {} is a real installed package".format(name))

        # Installed by dpkg into a root of its own, it runs from there.
        root = os.path.join(work, "root")
        for folder in ("var/lib/dpkg/info", "var/lib/dpkg/updates"):
            os.makedirs(os.path.join(root, folder))
        open(os.path.join(root, "var/lib/dpkg/status"), "w").close()
        dpkg = run(["dpkg", "--root=" + root, "--force-depends", "--force-script-chrootless",
                    "--force-not-root", "--log=/dev/null", "-i", deb])
        check(dpkg.returncode == 0, "dpkg --root -i: " + dpkg.stdout + dpkg.stderr)
        if dpkg.returncode == 0:
            check_files(os.path.join(root, "usr"), build)
            run_installed(root, "/usr", "games", [source, build], work)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    what, tool, build, source = sys.argv[1:5]
    {"install": test_install, "package": test_package}[what](tool, os.path.abspath(build), os.path.abspath(source))
    if FAILURES:
        print("{} check(s) failed".format(len(FAILURES)), file=sys.stderr)
        return 1
    print("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
