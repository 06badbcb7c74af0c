#!/usr/bin/python3
"""The running window read as a screen reader reads it, through AT-SPI.

Starts Xvfb, the accessibility bus, the sample server (a summer afternoon)
and the program, then reads the program's accessible tree: the hours' table
with its headers, the latest hour's cells and the current one, the window's
description of the latest hour; moves the current cell by the keyboard and
sees the focus follow. Run inside dbus-run-session. Exits 77 (skipped) where
Xvfb or the AT-SPI Python binding is missing.

Usage: accessibility_test.py PROGRAM SAMPLE_SERVER DATA_DIR
"""
import os
import shutil
import subprocess
import sys
import time

from program_run import ProgramRun

runner = ProgramRun("accessibility_test")
try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError):
    runner.skip("no AT-SPI binding")

if shutil.which("Xvfb") is None or not os.path.exists("/usr/libexec/at-spi-bus-launcher"):
    runner.skip("no Xvfb or accessibility bus")

program, sample_server, data_dir = sys.argv[1:4]
start, wait_for = runner.start, runner.wait_for


def read_again_if_vanished(find):
    """The tree changes while it is read (a window opening): an object gone
    meanwhile means the search is made again, not a failure."""
    def found():
        try:
            return find()
        except GLib.GError:
            return None
    return found


def walk(node, depth=0):
    yield node
    if depth > 30:
        return
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def run():
    display = runner.xvfb("1024x768")
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_ACCESSIBILITY="1", TZ="Asia/Tokyo", LANG="C.UTF-8")
    os.environ.update(DISPLAY=env["DISPLAY"])
    start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], env=env,
          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)

    folder = runner.program_folder(program, data_dir, runner.sample_server(sample_server))
    start([os.path.join(folder, os.path.basename(program))], env=env, stdout=subprocess.DEVNULL,
          stderr=subprocess.DEVNULL)

    def application():
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and (app.get_name() or "").lower() == "sultrix":
                return app
        return None

    app = wait_for("the program on the accessibility bus", application)

    def filled_table():
        for node in walk(app):
            # Today's 14時 and, in summer, its heat-stress value.
            if node.get_role() == Atspi.Role.TABLE and node.get_n_columns() == 8:
                cells = [node.get_accessible_at(13, c) for c in (4, 5)]
                if all(cell is not None and cell.get_name() for cell in cells):
                    return node
        return None

    table = wait_for("a table showing today's 14時 with its heat-stress value",
                     read_again_if_vanished(filled_table))
    window = next(node for node in walk(app) if node.get_role() == Atspi.Role.FRAME)

    check = runner.check

    check(table.get_name() == "不快指数の表", "the table's name: %r" % table.get_name())
    check(table.get_n_rows() == 24, "24 rows, not %d" % table.get_n_rows())
    check(table.get_n_columns() == 8, "8 columns in summer, not %d" % table.get_n_columns())
    headers = [table.get_column_header(c).get_name() if table.get_column_header(c) else None for c in range(8)]
    check(headers == ["時刻", "気温", "湿度", "前日", "本日", "暑さ指数", "不快指数（銀：前日）", "体感"],
          "column headers %r" % headers)
    row = [table.get_accessible_at(13, c).get_name() for c in range(8)]
    check(row[0] == "14", "the latest row's hour %r" % row[0])
    for c in (1, 2, 3, 4, 7):
        check(bool(row[c]), "the latest row's %s cell is empty" % headers[c])
    check("（" in row[5] and "）" in row[5], "the heat-stress cell says its level: %r" % row[5])
    # The current cell starts at the latest hour's hour.
    selected = table.get_accessible_at(13, 0).get_state_set().contains(Atspi.StateType.SELECTED)
    check(selected, "the latest hour is the current row")
    description = window.get_description() or ""
    check(description.startswith("高松 14時") and "不快指数 " + row[4] in description,
          "the window's description %r" % description)
    banner = [node.get_name() for node in walk(app) if "暑さ指数" in (node.get_name() or "")
              and node.get_role() == Atspi.Role.LABEL]
    check(bool(banner), "the heat danger line is readable")

    # By the keyboard alone: the focus moves from cell to cell and is told.
    focused = []

    def on_focus(event):
        if event.detail1:
            focused.append(event.source.get_name())

    listener = Atspi.EventListener.new(on_focus)
    listener.register("object:state-changed:focused")
    subprocess.run(["xdotool", "search", "--sync", "--name", "不快指数表示システム", "windowfocus", "--sync"],
                   env=env, check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=10)
    time.sleep(0.5)
    subprocess.run(["xdotool", "key", "Up", "Right"], env=env, check=False, timeout=10)
    # 13時, then its 気温.
    wanted = [table.get_accessible_at(12, 0).get_name(), table.get_accessible_at(12, 1).get_name()]
    context = GLib.MainContext.default()
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline and focused[-2:] != wanted:
        while context.pending():
            context.iteration(False)
        time.sleep(0.05)
    check(focused[-2:] == wanted, "the focus moved to 13時 and its 気温 and was told: %r, not %r"
          % (focused, wanted))
    listener.deregister("object:state-changed:focused")

    # The week view by its shortcut: a table of ten days, today current, each cell in words.
    subprocess.run(["xdotool", "key", "ctrl+g"], env=env, check=False, timeout=10)

    def week_table():
        for node in walk(app):
            if node.get_role() == Atspi.Role.TABLE and node.get_name() == "一日ずつの表" and node.get_n_rows() == 10:
                cell = node.get_accessible_at(0, 1)
                if cell is not None and cell.get_name() not in (None, "", "—"):
                    return node
        return None

    week = wait_for("the week view's table with its past days", read_again_if_vanished(week_table))
    week_headers = [week.get_column_header(c).get_name() if week.get_column_header(c) else None for c in range(4)]
    check(week_headers == ["日付", "不快指数の最高", "暑さ指数の最高", "夜の最低気温"],
          "the week's column headers %r" % week_headers)
    today_row = [week.get_accessible_at(7, c).get_name() for c in range(4)]
    check(today_row[0].startswith("今日 7/20"), "the week's eighth row is today: %r" % today_row)
    check(today_row[1].split(" ")[0] in (table.get_accessible_at(h, 4).get_name() for h in range(24)),
          "today's highest index %r is one of the grid's" % today_row[1])
    check(week.get_accessible_at(7, 0).get_state_set().contains(Atspi.StateType.SELECTED),
          "today is the week's current row")
    past = [week.get_accessible_at(r, 3).get_name() for r in range(7)]
    check(all(name.endswith("℃") for name in past), "each past night's lowest temperature: %r" % past)
    ahead = week.get_accessible_at(8, 2).get_name()
    check("（予報）" in ahead, "tomorrow's heat stress is said as a forecast: %r" % ahead)

    return runner.verdict()


runner.run(run)
