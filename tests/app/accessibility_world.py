"""The real executable on its own Xvfb display, read and driven through the AT-SPI bus.

Used by the scripts beside it, which run inside a private session bus (dbus-run-session): the
AT-SPI bus is started on it when first asked for, and Qt's accessibility is switched on for the
program. The settings live in a temporary home whose template folder holds the sample files.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
except ImportError:  # told by reexec_on_private_bus
    pyatspi = None

TWO_ROW_TEMPLATE = "講習受講希望者一覧表(１段2行)"
APPLICANTS_CSV = "受講希望者.csv"
SAMPLE_FILES = ["講習受講希望者一覧表(１段2行).TLT", "講習受講希望者一覧表(１段2行).xls",
                "講習受講希望者一覧表(１段3行).TLT", "講習受講希望者一覧表(１段3行).xls",
                APPLICANTS_CSV, "青森県内市町村コード.csv"]
WAIT_SECONDS = 30


SKIP = 77


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


def reexec_on_private_bus():
    """Runs the calling script again inside its own session bus, where the AT-SPI bus starts."""
    if pyatspi is None:
        skip("python3-pyatspi is not installed (scripts/setup installs it)")
    for tool in ("Xvfb", "dbus-run-session", "xdotool"):
        if not shutil.which(tool):
            skip(tool + " is not installed (scripts/setup installs it)")
    env = dict(os.environ, QUILLO_WALK_ON_BUS="1")
    for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "DISPLAY", "QT_QPA_PLATFORM",
                 "QUILLO_MESSAGE_LOG", "QUILLO_HEADING_ANSWER", "QUILLO_MESSAGE_ANSWERS"):
        env.pop(name, None)
    return subprocess.call(["dbus-run-session", "--", sys.executable] + sys.argv, env=env)


def on_private_bus():
    return bool(os.environ.get("QUILLO_WALK_ON_BUS"))


class WalkFailure(Exception):
    pass


def fail_unless(condition, message):
    if not condition:
        raise WalkFailure(message)


def plain(text):
    """A control's text without its mnemonic marker, as Qt names a button."""
    return (text or "").replace("&", "")


class World:
    def __init__(self, exe):
        self.exe = os.path.abspath(exe)
        self.program_dir = os.path.dirname(self.exe)
        self.home = tempfile.mkdtemp(prefix="quillo-a11y-")
        self.templates = os.path.join(self.home, "templates")
        self.data = os.path.join(self.home, "data")
        os.makedirs(self.templates)
        os.makedirs(self.data)
        for name in SAMPLE_FILES:
            shutil.copy(os.path.join(self.program_dir, name), self.templates)
        self.csv = os.path.join(self.data, APPLICANTS_CSV)
        shutil.copy(os.path.join(self.program_dir, APPLICANTS_CSV), self.csv)
        self.settings({"TemplateFolder": self.templates, "TemplateName": TWO_ROW_TEMPLATE,
                       "OutHouhou": 1})
        self.xvfb = None
        self.proc = None
        self.env = None
        self.idle = None  # called while waiting, e.g. to take the events heard

    def settings(self, values):
        folder = os.path.join(self.home, "config", "Vantorel")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Quillo.conf"), "w", encoding="utf-8") as f:
            f.write("[Setting]\n")
            for key, value in values.items():
                f.write("%s=%s\n" % (key, value))

    def __enter__(self):
        display = self.start_xvfb()
        runtime = os.path.join(self.home, "runtime")
        os.makedirs(runtime, mode=0o700)
        self.env = dict(os.environ, DISPLAY=display, XDG_CONFIG_HOME=os.path.join(self.home, "config"),
                        XDG_RUNTIME_DIR=runtime, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                        QT_ACCESSIBILITY="1", LANG="ja_JP.UTF-8")
        os.environ["DISPLAY"] = self.env["DISPLAY"]
        # The registry of the AT-SPI bus is started on the first question; a program that comes up
        # while it starts may not come up at all.
        end = time.time() + WAIT_SECONDS
        while True:
            try:
                pyatspi.Registry.getDesktop(0).childCount
                break
            except Exception:
                if time.time() > end:
                    raise WalkFailure("the AT-SPI registry does not answer")
                time.sleep(0.2)
        return self

    def start_xvfb(self):
        """A display of its own: the first free number from 140 on where Xvfb starts and answers."""
        for number in range(140 + os.getpid() % 40, 240):
            display = ":%d" % number
            if os.path.exists("/tmp/.X%d-lock" % number) or os.path.exists("/tmp/.X11-unix/X%d" % number):
                continue
            self.xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            end = time.time() + 10
            while self.xvfb.poll() is None and time.time() < end:
                if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL).returncode == 0:
                    return display
                time.sleep(0.2)
            if self.xvfb.poll() is None:
                self.xvfb.kill()
            self.xvfb.wait()
        raise WalkFailure("Xvfb does not start")

    def __exit__(self, *exc):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
        shutil.rmtree(self.home, ignore_errors=True)
        return False

    # The program.

    def start(self, args):
        self.proc = subprocess.Popen([self.exe] + args, env=self.env, stdout=subprocess.DEVNULL)

    def wait_a_little(self):
        if self.idle:
            self.idle()
        time.sleep(0.2)

    def wait_ended(self):
        end = time.time() + WAIT_SECONDS
        while self.proc.poll() is None:
            if time.time() > end:
                raise WalkFailure("the program did not end")
            self.wait_a_little()

    def application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == self.proc.pid:
                    return app
            except Exception:
                continue
        return None

    def window(self, title, timeout=WAIT_SECONDS):
        """The showing top-level window of that title, the newest when several have it."""
        end = time.time() + timeout
        while time.time() < end:
            app = self.application()
            if app is not None:
                for i in range(app.childCount - 1, -1, -1):
                    w = app.getChildAtIndex(i)
                    if w is not None and w.name == title and w.getState().contains(pyatspi.STATE_SHOWING):
                        return w
            if self.proc.poll() is not None:
                raise WalkFailure("the program ended before the window " + title)
            self.wait_a_little()
        raise WalkFailure("no window " + title)

    def gone(self, title, timeout=WAIT_SECONDS):
        end = time.time() + timeout
        while time.time() < end:
            try:
                self.window(title, timeout=0.3)
            except WalkFailure:
                return
            time.sleep(0.2)
        raise WalkFailure("the window %s stays open" % title)

    # Finding and using controls.

    @staticmethod
    def find(acc, predicate):
        found = []
        for i in range(acc.childCount):
            child = acc.getChildAtIndex(i)
            if child is None:
                continue
            if predicate(child):
                found.append(child)
            found += World.find(child, predicate)
        return found

    def control(self, title, name, role=None):
        window = self.window(title)
        hits = self.find(window, lambda a: plain(a.name) == plain(name) and (role is None or a.getRole() == role))
        fail_unless(hits, "no control %s in %s" % (name, title))
        return hits[0]

    def press(self, title, name):
        """Presses a button by its mnemonic, Alt and the letter after the "&" of its text."""
        letter = name[name.index("&") + 1].lower()
        self.control(title, name)  # it is there
        self.keys(title, "alt+" + letter)

    def select_first(self, window):
        """The first entry of the window's list, selected as a user does: Tab to the list, Down,
        Space."""
        lists = self.find(window, lambda a: a.getRole() in (pyatspi.ROLE_LIST, pyatspi.ROLE_LIST_BOX))
        fail_unless(lists, "no list in " + window.name)
        for _ in range(10):
            if lists[0].getState().contains(pyatspi.STATE_FOCUSED):
                break
            self.keys(window.name, "Tab")
        fail_unless(lists[0].getState().contains(pyatspi.STATE_FOCUSED), "Tab does not reach the list")
        self.keys(window.name, "Down", "space")

    # Keys, sent to the focused window as a user presses them.

    def x_window(self, title):
        ids = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "."], env=self.env,
                             capture_output=True, text=True).stdout.split()
        for wid in reversed(ids):
            name = subprocess.run(["xdotool", "getwindowname", wid], env=self.env, capture_output=True,
                                  text=True).stdout.strip()
            if name == title:
                return wid
        raise WalkFailure("no X window " + title)

    def keys(self, title, *keys):
        wid = self.x_window(title)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=self.env, check=True)
        for key in keys:
            subprocess.run(["xdotool", "key", "--delay", "60", key], env=self.env, check=True)
            time.sleep(0.15)

    def type(self, title, text):
        wid = self.x_window(title)
        subprocess.run(["xdotool", "windowfocus", "--sync", wid], env=self.env, check=True)
        subprocess.run(["xdotool", "type", "--delay", "60", text], env=dict(self.env, LC_ALL="C.UTF-8"), check=True)

    def close(self, title):
        """Closes a window with Esc."""
        self.window(title)
        self.keys(title, "Escape")
        self.gone(title)

    def screenshot(self, path):
        if shutil.which("import"):
            subprocess.run(["import", "-window", "root", path], env=self.env)


class EventLog:
    """The AT-SPI events of some types, as a screen reader hears them: (type, role, name, detail)."""

    def __init__(self, types):
        self.types = types
        self.heard = []
        pyatspi.Registry.registerEventListener(self._hear, *types)

    def _hear(self, event):
        try:
            source = event.source
            role = source.getRoleName() if source else ""
            name = source.name if source else ""
        except Exception:
            role = name = ""
        self.heard.append((event.type, role, name, str(event.any_data)))

    def pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.pending():
            context.iteration(False)

    def close(self):
        self.pump()
        pyatspi.Registry.deregisterEventListener(self._hear, *self.types)
