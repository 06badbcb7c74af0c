#!/usr/bin/python3
"""What a real screen reader says: Orca with speech-dispatcher, headless.

Starts Xvfb, the accessibility bus, speech-dispatcher (espeak-ng into a null
sound device), Orca with its debug file, the sample server (a summer afternoon
with 香川県's alert) and the program, and holds what Orca speaks: the alert at
start, as a notification; the window's sentence once when the window takes the
focus; a move in the grid never the hour's details, and sideways the one new
cell with its column's header; a settings window's combo box its value, and
its new value on a change. Everything runs in a
home folder of its own. Run inside dbus-run-session. Exits 77 (skipped) where
Xvfb, the accessibility bus, Orca or speech-dispatcher is missing.

Usage: orca_test.py PROGRAM SAMPLE_SERVER DATA_DIR
With ORCA_TEST_KEEP=FILE, Orca's debug file is copied there as the run goes.
"""
import os
import re
import shutil
import subprocess
import sys
import time

from program_run import ProgramRun

runner = ProgramRun("orca_test")
for tool in ("Xvfb", "orca", "speech-dispatcher", "xdotool"):
    if shutil.which(tool) is None:
        runner.skip("no " + tool)
if not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
    runner.skip("no accessibility bus")

program, sample_server, data_dir = sys.argv[1:4]
start, wait_for = runner.start, runner.wait_for
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'\s*\{", re.S)
# A line of an hour's details, which a move must not read.
DETAILS = re.compile(r"(本日|前日)\u3000気温")


def own_home():
    """A home of the run's own: Orca's settings, speech-dispatcher's, and a null sound device."""
    home = os.path.join(runner.work, "home")
    config = os.path.join(home, ".config", "speech-dispatcher")
    os.makedirs(config)
    with open(os.path.join(home, ".asoundrc"), "w") as f:
        f.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    with open(os.path.join(config, "speechd.conf"), "w") as f:
        f.write('AudioOutputMethod "alsa"\nAddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                'DefaultModule espeak-ng\nDefaultLanguage "ja"\n')
    return home


def run():
    display = runner.xvfb("1280x900")
    home = own_home()
    env = dict(os.environ, DISPLAY=display, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
               XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=os.path.join(home, "run"),
               QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
               TZ="Asia/Tokyo", LANG="C.UTF-8")
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    start(["speech-dispatcher", "--spawn", "-t", "0"], env=env, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)
    debug = os.path.join(runner.work, "orca.txt")
    # Orca writes its debug file in blocks; line by line, each utterance is
    # there when it is spoken.
    line_buffered = ("import builtins, runpy, sys\n"
                     "path, real_open = sys.argv[1], builtins.open\n"
                     "def opened(file, mode='r', *args, **kwargs):\n"
                     "    if file == path and not args and 'buffering' not in kwargs:\n"
                     "        kwargs['buffering'] = 1\n"
                     "    return real_open(file, mode, *args, **kwargs)\n"
                     "builtins.open = opened\n"
                     "orca = __import__('shutil').which('orca')\n"
                     "sys.argv = [orca, '--replace', '--debug-file=' + path]\n"
                     "runpy.run_path(orca, run_name='__main__')\n")
    with open(shutil.which("orca"), encoding="utf-8") as script:
        interpreter = script.readline()[2:].strip()
    start([interpreter, "-c", line_buffered, debug], env=env, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)

    def spoken():
        return SPOKEN.findall(runner.read(debug))

    wait_for("Orca speaking", lambda: spoken(), 60)
    if os.environ.get("ORCA_TEST_KEEP"):
        runner.children.append(subprocess.Popen(["sh", "-c", "while sleep 0.5; do cp %s %s; done"
                                                 % (debug, os.environ["ORCA_TEST_KEEP"])]))
    folder = runner.program_folder(program, data_dir, runner.sample_server(sample_server))
    start([os.path.join(folder, os.path.basename(program))], env=env, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)

    check = runner.check

    def said_after(count):
        return spoken()[count:]

    # At start: the news kept for the window's showing, as a notification.
    wait_for("the alert spoken", lambda: any("熱中症警戒アラート 香川県" in s for s in spoken()), 60)
    at_start = spoken()
    check(any(s.startswith("notification") and "熱中症警戒アラート 香川県" in s for s in at_start),
          "the alert spoken as a notification: %r" % at_start)
    # The window given the focus: its sentence once, though the grid, focused in it, is read too.
    count = len(spoken())
    subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "不快指数表示システム", "windowfocus",
                    "--sync"], env=env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   timeout=10)
    wait_for("the window read", lambda: any(s.startswith("高松 14時") for s in said_after(count)), 30)
    time.sleep(2)
    focused = said_after(count)
    sentences = [s for s in focused if s.startswith("高松 14時")]
    check(len(sentences) == 1, "the window's sentence spoken once: %r" % focused)
    check(any(s.startswith("不快指数の表") for s in focused), "the grid read with the window: %r" % focused)

    def keys(*names):
        subprocess.run(["xdotool", "key", "--delay", "100", *names], env=env, check=False, timeout=10)

    def settle(count):
        """What Orca said after count, once it has said something and then nothing for a moment."""
        wait_for("Orca's speech", lambda: len(spoken()) > count, 15)
        while True:
            before = len(spoken())
            time.sleep(0.7)
            if len(spoken()) == before:
                return said_after(count)

    # Up: 13時's cells as Orca reads a table's row (its setting readFullRowInGUITable), no details.
    count = len(spoken())
    keys("Up")
    upwards = settle(count)
    check(any(s.startswith("13") for s in upwards), "up reads 13時: %r" % upwards)
    check(not any(DETAILS.search(s) for s in upwards), "up reads no details: %r" % upwards)
    # Out of the hours' column Orca reads the row once more; from 気温 to 湿度
    # it reads the one cell with its column's header, and no details.
    count = len(spoken())
    keys("Right")
    settle(count)
    count = len(spoken())
    keys("Right")
    sideways = settle(count)
    check(any("湿度" in s for s in sideways), "a move names its column: %r" % sideways)
    check(not any(DETAILS.search(s) for s in sideways), "a sideways move reads no details: %r" % sideways)
    check(sum(len(s) for s in sideways) < 40, "a sideways move is short: %r" % sideways)

    # The settings window opens on its first combo box, which says its value; Down changes and says it.
    count = len(spoken())
    keys("ctrl+comma")
    opened = settle(count)
    check(any("不快指数(F) combo box" in s for s in opened), "the first combo box is read: %r" % opened)
    check(any("から" in s for s in opened), "the combo box's value is read: %r" % opened)
    count = len(spoken())
    keys("Up")
    changed = settle(count)
    check(any("不快指数：" in s and "から" in s for s in changed), "the new value is read: %r" % changed)
    keys("Escape")

    return runner.verdict()


runner.run(run)
