"""What the e2e scripts share: a temporary folder, the processes they start
(ended at the close, last first), the sample server on a summer afternoon and
a program folder whose settings read 高松 from it."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
CATALOGUE = ("tblAreaMst.xml", "tblPrefMst.xml", "tblPointMst.xml", "tblTownMst.xml")


class ProgramRun:
    def __init__(self, name):
        self.name = name
        self.work = tempfile.mkdtemp(prefix="sultrix-%s-" % name)
        self.children = []
        self.checks = []
        # The program keeps finished files in the user's cache: this run's own.
        os.environ["XDG_CACHE_HOME"] = os.path.join(self.work, "cache")

    def fail(self, message):
        print("%s: %s" % (self.name, message), file=sys.stderr)
        sys.exit(1)

    def skip(self, why):
        print("%s: %s; skipped" % (self.name, why))
        sys.exit(SKIP)

    def start(self, args, **kwargs):
        child = subprocess.Popen(args, **kwargs)
        self.children.append(child)
        return child

    def wait_for(self, what, check, seconds=30):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            found = check()
            if found:
                return found
            time.sleep(0.1)
        self.fail("gave up waiting for " + what)

    @staticmethod
    def read(path):
        try:
            with open(path, encoding="utf-8", errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def sample_server(self, sample_server, latest="2026-07-20T14:50"):
        """Starts the sample server on a free port; gives the port."""
        log = os.path.join(self.work, "server.txt")
        with open(log, "w") as out:
            self.start([sample_server, "--port", "0", "--latest-time", latest], stdout=out,
                       stderr=subprocess.STDOUT)
        return self.wait_for("the sample server", lambda: re.search(r"127\.0\.0\.1:(\d+)", self.read(log)),
                             10).group(1)

    def program_folder(self, program, data_dir, port, more_settings=""):
        """A folder with the program, the catalogue and settings for 高松 at the port."""
        folder = os.path.join(self.work, "program")
        os.mkdir(folder)
        shutil.copy(program, folder)
        for table in CATALOGUE:
            shutil.copy(os.path.join(data_dir, table), folder)
        with open(os.path.join(folder, "Sultrix.ini"), "w", encoding="utf-8") as ini:
            ini.write("[URL]\nSource=amedas\nAmedasBase=http://127.0.0.1:%s/bosai/amedas/\n"
                      "URL=72086.html?groupCode=54&amp;areaCode=000\nPointName=高松\n"
                      "[WBGT]\nBase=http://127.0.0.1:%s/\n" % (port, port) + more_settings)
        return folder

    def xvfb(self, size):
        """Starts Xvfb on a display it picks itself; gives ":N", or skips the test without one."""
        read_fd, write_fd = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_fd), "-screen", "0", size + "x24", "-nolisten", "tcp"],
                   pass_fds=[write_fd], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_fd)
        display = os.read(read_fd, 16).decode().strip()
        if not display:
            self.skip("Xvfb did not start")
        return ":" + display

    def check(self, ok, what):
        self.checks.append((ok, what))

    def verdict(self):
        """Says each failed check and how many ran; the exit code."""
        failed = [what for ok, what in self.checks if not ok]
        for what in failed:
            print("%s: %s" % (self.name, what), file=sys.stderr)
        print("%s: %d checks, %d failed" % (self.name, len(self.checks), len(failed)))
        return 1 if failed else 0

    def run(self, body):
        """Runs the test's body, ends what it started and exits with its code."""
        try:
            code = body()
        finally:
            self.close()
        sys.exit(code)

    def close(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
        for child in reversed(self.children):
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
        shutil.rmtree(self.work, ignore_errors=True)
