#!/usr/bin/python3
"""The program in a headless Wayland compositor (weston).

It names itself sultrix, as its desktop entry; it shows its window (a
buffer attached and committed) filled from the sample server; it ends on
SIGTERM with 0 and keeps the stored position (a compositor tells a window
nothing of where it is), storing its size. Exits 77 (skipped) where weston
or Qt's Wayland plugin is missing.

Usage: wayland_test.py PROGRAM SAMPLE_SERVER DATA_DIR
"""
import glob
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(why):
    print("wayland_test: %s; skipped" % why)
    sys.exit(SKIP)


def fail(message):
    print("wayland_test: " + message, file=sys.stderr)
    sys.exit(1)


if shutil.which("weston") is None:
    skip("no weston")
if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
    skip("no Qt Wayland plugin")

program, sample_server, data_dir = sys.argv[1:4]
work = tempfile.mkdtemp(prefix="sultrix-wayland-")
runtime = os.path.join(work, "runtime")
os.mkdir(runtime, 0o700)
children = []


def start(args, **kwargs):
    child = subprocess.Popen(args, **kwargs)
    children.append(child)
    return child


def wait_for(what, check, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = check()
        if found:
            return found
        time.sleep(0.1)
    fail("gave up waiting for " + what)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read()
    except FileNotFoundError:
        return ""


def run():
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TZ="Asia/Tokyo", LANG="C.UTF-8")
    env.pop("DISPLAY", None)
    compositor_log = os.path.join(work, "weston.txt")
    start(["weston", "--backend=headless-backend.so", "--socket=sultrix-test", "--idle-time=0",
           "--log=" + compositor_log], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if not wait_for("the compositor's socket", lambda: os.path.exists(os.path.join(runtime, "sultrix-test")), 10):
        skip("weston did not start")

    server_log = os.path.join(work, "server.txt")
    with open(server_log, "w") as out:
        start([sample_server, "--port", "0", "--latest-time", "2026-07-20T14:50"], stdout=out,
              stderr=subprocess.STDOUT)
    served = wait_for("the sample server", lambda: re.search(r"127\.0\.0\.1:(\d+)", read(server_log)), 10).group(1)

    folder = os.path.join(work, "program")
    os.mkdir(folder)
    shutil.copy(program, folder)
    for table in ("tblAreaMst.xml", "tblPrefMst.xml", "tblPointMst.xml", "tblTownMst.xml"):
        shutil.copy(os.path.join(data_dir, table), folder)
    settings = os.path.join(folder, "Sultrix.ini")
    with open(settings, "w", encoding="utf-8") as ini:
        ini.write("[URL]\nSource=amedas\nAmedasBase=http://127.0.0.1:%s/bosai/amedas/\n"
                  "URL=72086.html?groupCode=54&amp;areaCode=000\nPointName=高松\n"
                  "[WBGT]\nBase=http://127.0.0.1:%s/\n"
                  "[TFormMain]\nPlaceFlags=0\nPlaceShowCmd=1\nPlaceNormalPos.Left=300\nPlaceNormalPos.Top=200\n"
                  "PlaceNormalPos.Right=1100\nPlaceNormalPos.Bottom=700\n" % (served, served))

    # Under the sanitizers: libwayland-client and the plugins Qt unloads at the
    # end keep allocations LeakSanitizer cannot name; the program's own leaks
    # are looked for by every other test.
    asan = os.environ.get("ASAN_OPTIONS")
    if asan:
        env["ASAN_OPTIONS"] = asan + ":detect_leaks=0"
    protocol = os.path.join(work, "protocol.txt")
    with open(protocol, "w") as err:
        sultrix = start([os.path.join(folder, os.path.basename(program))],
                        env=dict(env, WAYLAND_DISPLAY="sultrix-test", QT_QPA_PLATFORM="wayland",
                                 WAYLAND_DEBUG="client"),
                        stdout=subprocess.DEVNULL, stderr=err)
        wait_for("a window named sultrix", lambda: 'set_app_id("sultrix")' in read(protocol))
        wait_for("the window's first frame", lambda: re.search(r"wl_surface@\d+\.attach\(wl_buffer", read(protocol)))
        # The day's log says the first refresh ended with the days shown.
        log = lambda: "".join(read(p) for p in glob.glob(os.path.join(folder, "Log", "*")))
        wait_for("the first refresh in the log", lambda: re.search("処理終了.*Act_GetURLDataExecute", log()), 30)
        if sultrix.poll() is not None:
            fail("the program ended by itself with %s" % sultrix.returncode)
        sultrix.send_signal(signal.SIGTERM)
        try:
            code = sultrix.wait(10)
        except subprocess.TimeoutExpired:
            fail("the program did not end within 10 s of SIGTERM")
    if code != 0:
        fail("the program ended with %d:\n%s" % (code, read(protocol)[-3000:]))

    stored = dict(re.findall(r"^(PlaceNormalPos\.\w+)=(-?\d+)$", read(settings), re.M))
    left, top = int(stored.get("PlaceNormalPos.Left", "0")), int(stored.get("PlaceNormalPos.Top", "0"))
    width = int(stored.get("PlaceNormalPos.Right", "0")) - left
    height = int(stored.get("PlaceNormalPos.Bottom", "0")) - top
    if (left, top) != (300, 200):
        fail("the stored position became %d, %d" % (left, top))
    if width < 200 or height < 200:
        fail("the stored size became %d × %d" % (width, height))
    if "エラー" in log() or "例外" in log():
        fail("the log has an error:\n" + log())
    print("wayland_test: named sultrix, shown, ended on SIGTERM, position kept, size %d × %d" % (width, height))
    return 0


try:
    result = run()
finally:
    for child in reversed(children):
        if child.poll() is None:
            child.terminate()
    for child in reversed(children):
        try:
            child.wait(5)
        except subprocess.TimeoutExpired:
            child.kill()
    shutil.rmtree(work, ignore_errors=True)
sys.exit(result)
