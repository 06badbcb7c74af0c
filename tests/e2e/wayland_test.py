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

from program_run import ProgramRun

runner = ProgramRun("wayland_test")
if shutil.which("weston") is None:
    runner.skip("no weston")
if not glob.glob("/usr/lib/*/qt6/plugins/platforms/libqwayland-generic.so"):
    runner.skip("no Qt Wayland plugin")

program, sample_server, data_dir = sys.argv[1:4]
start, wait_for, read, fail = runner.start, runner.wait_for, runner.read, runner.fail
runtime = os.path.join(runner.work, "runtime")
os.mkdir(runtime, 0o700)


def run():
    env = dict(os.environ, XDG_RUNTIME_DIR=runtime, TZ="Asia/Tokyo", LANG="C.UTF-8")
    env.pop("DISPLAY", None)
    compositor_log = os.path.join(runner.work, "weston.txt")
    start(["weston", "--backend=headless-backend.so", "--socket=sultrix-test", "--idle-time=0",
           "--log=" + compositor_log], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    wait_for("the compositor's socket", lambda: os.path.exists(os.path.join(runtime, "sultrix-test")), 10)

    folder = runner.program_folder(
        program, data_dir, runner.sample_server(sample_server),
        "[TFormMain]\nPlaceFlags=0\nPlaceShowCmd=1\nPlaceNormalPos.Left=300\nPlaceNormalPos.Top=200\n"
        "PlaceNormalPos.Right=1100\nPlaceNormalPos.Bottom=700\n")
    settings = os.path.join(folder, "Sultrix.ini")

    # Under the sanitizers: libwayland-client and the plugins Qt unloads at the
    # end keep allocations LeakSanitizer cannot name; the program's own leaks
    # are looked for by every other test.
    asan = os.environ.get("ASAN_OPTIONS")
    if asan:
        env["ASAN_OPTIONS"] = asan + ":detect_leaks=0"
    protocol = os.path.join(runner.work, "protocol.txt")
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
    runner.close()
sys.exit(result)
