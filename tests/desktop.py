"""A private desktop for one test or benchmark run: a D-Bus session bus that starts the
accessibility bus, a display server (weston or Xvfb), on X a window manager (openbox) for
the tests that need one, and the program under test, each in private folders. Closing the
desktop ends every process it started by process id, and also those that detach themselves
(the accessibility bus launcher, its bus and the registry), since this process adopts them
as their subreaper."""

import ctypes
import importlib.util
import os
import shutil
import signal
import subprocess
import tempfile
import time

SKIPPED = 77  # CTest's SKIP_RETURN_CODE for these tests

PR_SET_PDEATHSIG = 1
PR_SET_CHILD_SUBREAPER = 36
LIBC = ctypes.CDLL(None, use_errno=True)

# What the desktop runs, and the Debian package each comes from.
PROGRAMS = {
    "dbus-daemon": "dbus-daemon",
    "dbus-send": "dbus-bin",
    "/usr/libexec/at-spi-bus-launcher": "at-spi2-core",
    "/usr/libexec/at-spi2-registryd": "at-spi2-core",
}
DISPLAY_PROGRAMS = {
    "wayland": {"weston": "weston", "weston-screenshooter": "weston"},
    "xcb": {"Xvfb": "xvfb"},
}
WINDOW_MANAGER_PROGRAMS = {"openbox": "openbox", "wmctrl": "wmctrl", "xprop": "x11-utils",
                           "xdotool": "xdotool"}
MODULES = {"pyatspi": "python3-pyatspi gir1.2-atspi-2.0", "PIL": "python3-pil"}

BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path={socket}</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

# weston's desktop shell without its start-up fade and window animations, which would tint
# the first pictures; its panel stays.
WESTON_CONFIG = """[core]
idle-time=0

[shell]
startup-animation=none
animation=none
close-animation=none
focus-animation=none
"""

# Variables of the caller's own session that must not leak into the private one, besides
# every QT_ variable (a scale factor or a style would change the picture).
FOREIGN = ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS",
           "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP")


class Unavailable(Exception):
    """The desktop cannot be set up here: a package is missing or a server does not start."""


def in_ci():
    """Whether this runs in CI, where a desktop that cannot be set up is a failure."""
    return os.environ.get("CI", "").lower() not in ("", "0", "false")


class Artifacts:
    """What explains a failed run: the pictures the test judged and the logs of the display
    server, the window manager and the program, in artifacts/<test name>/ below the working
    directory (the build's tests folder under CTest). Emptied as the test starts, written
    as the test goes (so that a test ended for taking too long leaves them too), named when
    the test fails and removed when it passes."""

    def __init__(self):
        self.folder = None  # none outside run(): the desktop keeps its logs to itself

    def open(self, name):
        self.folder = os.path.abspath(os.path.join("artifacts", name))
        shutil.rmtree(self.folder, ignore_errors=True)
        os.makedirs(self.folder)

    def path(self, name):
        """Where a file of the run goes, or None outside run()."""
        return os.path.join(self.folder, name) if self.folder else None

    def picture(self, name, image):
        """Keeps a picture (a PIL image) under the name, which ends in .png."""
        if self.folder:
            image.save(self.path(name))

    def close(self, failed):
        """Names what was kept after a failure; removes it all after a pass."""
        if not self.folder:
            return
        kept = sorted(os.listdir(self.folder)) if os.path.isdir(self.folder) else []
        if failed and kept:
            print(f"The pictures and logs of this run are in {self.folder}: " + ", ".join(kept),
                  flush=True)
        else:
            shutil.rmtree(self.folder, ignore_errors=True)
            try:
                os.removedirs(os.path.dirname(self.folder))  # artifacts/ itself, once empty
            except OSError:
                pass
        self.folder = None


artifacts = Artifacts()


def run(main, name=None):
    """Runs main() and returns the process status: its failure count as 0 or 1, or SKIPPED
    when the desktop cannot be set up on a developer's machine (a failure in CI). What the
    run leaves for a failure report goes to artifacts/NAME, the script's name unless told."""
    import __main__
    artifacts.open(name or os.path.splitext(os.path.basename(__main__.__file__))[0])
    failed = True
    try:
        failures = main()
        failed = bool(failures)
    except Unavailable as why:
        if in_ci():
            print(f"FAIL: {why}", flush=True)
            return 1
        failed = False
        print(f"SKIPPED: {why}", flush=True)
        return SKIPPED
    finally:
        artifacts.close(failed)
    print("FAILED" if failures else "PASSED", flush=True)
    return 1 if failures else 0


def check_ended(child, name, check, seconds=10):
    """Checks that the program ends within seconds with status 0, as after Ende."""
    try:
        status = child.wait(seconds)
        check(status == 0, f"{name}: the program ended with status {status}")
    except subprocess.TimeoutExpired:
        check(False, f"{name}: Ende did not end the program")


class Checks:
    """Counts the failed checks of a test and reports each one as it fails."""

    def __init__(self):
        self.failures = 0

    def __call__(self, passed, what):
        """Records one check; returns whether it passed."""
        if not passed:
            print(f"FAIL: {what}", flush=True)
            self.failures += 1
        return passed


def _packages_missing(programs):
    """The Debian packages of those of the {program: package} that are not installed."""
    return {package for program, package in programs.items() if not shutil.which(program)}


def _require_packages(missing):
    """Raises Unavailable when any of the Debian packages is missing."""
    if missing:
        raise Unavailable("the Debian packages " + ", ".join(sorted(missing)) +
                          " are not installed (./dev installs them)")


def _stop_on_signals():
    """Turns SIGTERM and SIGHUP into SystemExit, so that the desktop still closes."""
    def leave(signum, _frame):
        raise SystemExit(128 + signum)
    for signum in (signal.SIGTERM, signal.SIGHUP):
        signal.signal(signum, leave)


def _processes():
    """Every process on the machine as {pid: (parent pid, state)}."""
    table = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rpartition(")")[2].split()
        except OSError:
            continue
        table[int(entry)] = (int(fields[1]), fields[0])
    return table


def descendants():
    """The pids of every living process below this one, zombies left out."""
    table = _processes()
    found, parents = [], [os.getpid()]
    while parents:
        parent = parents.pop()
        for pid, (ppid, state) in table.items():
            if ppid == parent:
                parents.append(pid)
                if state != "Z":
                    found.append(pid)
    return found


class Desktop:
    """A private session for the program on one Qt platform, "wayland" or "xcb"."""

    def __init__(self, platform, screen_reader=True, width=1280, height=1024):
        self.platform = platform
        self.screen_reader = screen_reader  # whether this process reads the bus and takes pictures
        self.size = (width, height)
        self.children = []  # the Popen objects of the processes started here
        self.program = None
        self.folder = None
        self.env = None  # the environment the program gets
        self.accessibility_bus = None  # the accessibility bus's address
        self._caller_env = None  # this process's own, given back on closing

    def __enter__(self):
        self._require()
        _stop_on_signals()
        if LIBC.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) != 0:
            raise Unavailable("cannot adopt detached processes (prctl failed)")
        self.folder = tempfile.mkdtemp(prefix=f"schallwandel-{self.platform}-")
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *_):
        self.close()

    def path(self, name):
        """A file or folder in the desktop's private folder."""
        return os.path.join(self.folder, name)

    def log_path(self, name):
        """Where the desktop's log of that name is: among the run's artifacts, so that it
        outlives the desktop, or else in the private folder."""
        return artifacts.path(name) or self.path(name)

    def _require(self):
        missing = _packages_missing(dict(PROGRAMS, **DISPLAY_PROGRAMS[self.platform]))
        if self.screen_reader:
            missing |= {package for module, package in MODULES.items()
                        if importlib.util.find_spec(module) is None}
        _require_packages(missing)

    def _start(self):
        self._caller_env = dict(os.environ)
        base = {name: value for name, value in os.environ.items()
                if name not in FOREIGN and not name.startswith("QT_")}
        for name in ("run", "config", "cache", "data"):
            os.mkdir(self.path(name), 0o700)
        # The accessibility bus puts its socket under XDG_RUNTIME_DIR, else in ~/.cache.
        base.update(XDG_RUNTIME_DIR=self.path("run"), XDG_CONFIG_HOME=self.path("config"),
                    XDG_CACHE_HOME=self.path("cache"), XDG_DATA_HOME=self.path("data"),
                    GSETTINGS_BACKEND="memory", LC_ALL="C")
        address = self._start_bus(base)
        base["DBUS_SESSION_BUS_ADDRESS"] = address
        self._start_accessibility_bus(base)
        # This process reads the program over the bus, as a screen reader would.
        os.environ.clear()
        os.environ.update(base)
        self.env = dict(base, QT_QPA_PLATFORM=self.platform)
        if self.platform == "wayland":
            self.env["WAYLAND_DISPLAY"] = self._start_weston(base)
        else:
            self.env["DISPLAY"] = self._start_xvfb(base)

    def _spawn(self, command, env, log, **options):
        # Should this process be killed outright, its children die with it, and the buses'
        # detached processes end once the session bus has gone.
        with open(self.log_path(log), "ab") as output:
            child = subprocess.Popen(command, env=env, cwd=self.folder, stdin=subprocess.DEVNULL,
                                     stdout=output, stderr=subprocess.STDOUT,
                                     preexec_fn=lambda: LIBC.prctl(PR_SET_PDEATHSIG,
                                                                   signal.SIGKILL, 0, 0, 0),
                                     **options)
        self.children.append(child)
        return child

    def log(self, name, lines=20):
        """The last lines of one of the desktop's logs, for a failure report."""
        try:
            with open(self.log_path(name), errors="replace") as log:
                return "".join(log.readlines()[-lines:])
        except OSError:
            return ""

    def _spawn_printing(self, command, env, log):
        """Starts the server that command(fd) describes, which prints one line (its bus
        address or display number) on the descriptor fd, and returns that line. The pipe
        is the server's alone; its standard output is shared with what it starts."""
        reader, writer = os.pipe()
        arguments = command(writer)
        try:
            server = self._spawn(arguments, env, log, pass_fds=(writer,))
        finally:
            os.close(writer)
        with os.fdopen(reader) as printed:
            line = printed.readline().strip()
        if not line:
            raise Unavailable(f"{arguments[0]} did not start (status {server.poll()}):\n"
                              + self.log(log))
        return line

    def _start_bus(self, env):
        with open(self.path("bus.conf"), "w") as config:
            config.write(BUS_CONFIG.format(socket=self.path("run/bus")))
        return self._spawn_printing(
            lambda fd: ["dbus-daemon", "--config-file=" + self.path("bus.conf"), "--nofork",
                        f"--print-address={fd}"],
            env, "bus.log")

    def _start_accessibility_bus(self, env):
        # Asking for its address starts the launcher and its bus; the registry follows.
        reply = subprocess.run(["dbus-send", "--session", "--print-reply=literal",
                                "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress"],
                               env=env, capture_output=True, text=True, timeout=30)
        if reply.returncode != 0 or not reply.stdout.strip():
            raise Unavailable("the accessibility bus did not start: " + reply.stderr.strip()
                              + "\n" + self.log("bus.log"))
        self.accessibility_bus = reply.stdout.strip()
        registry = subprocess.run(["dbus-send", "--bus=" + reply.stdout.strip(), "--print-reply",
                                   "--dest=org.a11y.atspi.Registry",
                                   "/org/a11y/atspi/accessible/root",
                                   "org.a11y.atspi.Accessible.GetChildren"],
                                  env=env, capture_output=True, text=True, timeout=30)
        if registry.returncode != 0:
            raise Unavailable("the accessibility registry did not start: "
                              + registry.stderr.strip() + "\n" + self.log("bus.log"))

    def _start_weston(self, env):
        width, height = self.size
        with open(self.path("weston.ini"), "w") as config:
            config.write(WESTON_CONFIG)
        # --debug lets weston-screenshooter take pictures; pixman is a renderer of the kind
        # a desktop has (without one, the headless backend reads every committed buffer).
        weston = self._spawn(["weston", "--backend=headless-backend.so", "--use-pixman",
                              "--debug", "--config=" + self.path("weston.ini"),
                              "--socket=wayland-test", f"--width={width}", f"--height={height}"],
                             env, "weston.log")
        socket = self.path("run/wayland-test")
        deadline = time.monotonic() + 30
        while not os.path.exists(socket):
            if weston.poll() is not None or time.monotonic() > deadline:
                raise Unavailable("weston did not start:\n" + self.log("weston.log"))
            time.sleep(0.05)
        return "wayland-test"

    def _start_xvfb(self, env):
        width, height = self.size
        # Without -noreset Xvfb starts over whenever its last client leaves: a readiness
        # probe that leaves before the window manager has connected makes the manager's
        # connection fail ("Failed to open the display") and forgets the resources set.
        return ":" + self._spawn_printing(
            lambda fd: ["Xvfb", "-screen", "0", f"{width}x{height}x24", "-nolisten", "tcp",
                        "-noreset", "-displayfd", str(fd)],
            env, "xvfb.log")

    def start_window_manager(self):
        """Starts openbox on the desktop's X display and waits until it manages windows."""
        _require_packages(_packages_missing(WINDOW_MANAGER_PROGRAMS))
        openbox = self._spawn(["openbox"], self.env, "openbox.log")
        deadline = time.monotonic() + 30
        while subprocess.run(["wmctrl", "-m"], env=self.env, capture_output=True).returncode:
            if openbox.poll() is not None or time.monotonic() > deadline:
                raise Unavailable("openbox did not start:\n" + self.log("openbox.log"))
            time.sleep(0.1)

    def set_resources(self, resources):
        """Sets the X resources that programs read as they start (Xft.dpi, say), as xrdb
        does."""
        subprocess.run(["xprop", "-root", "-f", "RESOURCE_MANAGER", "8s", "-set",
                        "RESOURCE_MANAGER", resources], env=self.env, check=True, timeout=10)

    def start(self, program, accessible=True, env=None, log="program.log"):
        """Starts the program on the desktop's display, with its accessibility bridge on
        unless told otherwise and with the variables in env besides; its output goes to
        the log, program.log unless told otherwise."""
        env = dict(self.env, **(env or {}))
        if accessible:
            env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
        self.program = self._spawn([os.path.abspath(program)], env, log)
        return self.program

    def start_beside(self, command, env, log):
        """Starts another process on the desktop (a window manager, a screen reader) with
        the given environment; its output goes to the log. Closing the desktop ends it."""
        return self._spawn(command, env, log)

    def check_platform(self):
        """Raises Unavailable when the program has ended because Qt lacks the platform
        plugin, as it does without qt6-wayland."""
        output = self.log("program.log")
        if self.program.poll() is not None and f'platform plugin "{self.platform}"' in output:
            raise Unavailable(f"Qt has no {self.platform} platform plugin here "
                              "(qt6-wayland for wayland):\n" + output)

    def screenshot(self):
        """The picture of the whole screen, X's or weston's composited output, as a PIL image
        in RGB."""
        from PIL import Image, ImageGrab

        if self.platform == "xcb":
            return ImageGrab.grab(xdisplay=self.env["DISPLAY"]).convert("RGB")
        folder = tempfile.mkdtemp(dir=self.folder)
        try:
            # weston-screenshooter writes wayland-screenshot-<date>.png into its folder.
            subprocess.run(["weston-screenshooter"], env=self.env, cwd=folder, timeout=30,
                           check=True, capture_output=True)
            (name,) = os.listdir(folder)
            with Image.open(os.path.join(folder, name)) as picture:
                return picture.convert("RGB")
        finally:
            shutil.rmtree(folder, ignore_errors=True)

    def close(self):
        """Ends every process below this one by its pid, the program first, and removes the
        private folders."""
        if self.program and self.program.poll() is None:
            self.program.terminate()
            try:
                self.program.wait(5)
            except subprocess.TimeoutExpired:
                pass
        for sig, seconds in ((signal.SIGTERM, 5), (signal.SIGKILL, 5)):
            pids = descendants()
            for pid in pids:
                try:
                    os.kill(pid, sig)
                except ProcessLookupError:
                    pass
            deadline = time.monotonic() + seconds
            while pids and time.monotonic() < deadline:
                self._reap()
                time.sleep(0.05)
                pids = descendants()
            if not pids:
                break
        self._reap()
        if self.folder:
            shutil.rmtree(self.folder, ignore_errors=True)
        if self._caller_env is not None:
            os.environ.clear()
            os.environ.update(self._caller_env)

    def _reap(self):
        """Collects the exit of every child: those started here through their Popen, the
        adopted ones directly."""
        started = {child.pid for child in self.children}
        for child in self.children:
            child.poll()
        for pid, (ppid, state) in _processes().items():
            if ppid == os.getpid() and state == "Z" and pid not in started:
                try:
                    os.waitpid(pid, os.WNOHANG)
                except ChildProcessError:
                    pass
