"""The German installer under Wine, as a school's IT runs it: silently, into a fresh
private Wine prefix, for all users, for the current user and into a folder named with /D=.
Each time the installed folder holds exactly the portable folder's files and the
uninstaller, the Start menu has its shortcut, "Apps & Features" has its entry, and the
installed program starts and shows its window on Xvfb. The uninstaller that entry names
then runs silently and leaves no file, shortcut or registry key behind.
    installer_test.py SETUP.exe PORTABLE_FOLDER WINE_RUN
WINE_RUN is the build's wine-run.sh, which makes the prefix.
Exits with 77 (skipped) where Wine or Xvfb is missing, except in CI."""

import filecmp
import os
import re
import shutil
import subprocess
import sys
import time

from desktop import Checks, Desktop, Unavailable, run

UNINSTALL_KEY = r"Software\Microsoft\Windows\CurrentVersion\Uninstall\Schallwandel"
START_MENU = r"Microsoft\Windows\Start Menu\Programs"
TITLE = "   Schallwandel"  # the window's title

# Each row: what, the installer's arguments, how often it runs (a second time over the
# first, as an update does), the registry root the entry goes to, the folder the program
# goes to and the one that holds the Start menu, as Windows paths whose %NAME% parts are
# the prefix's environment variables.
CASES = [
    ("for all users", ["/S"], 1, "HKLM",
     r"%ProgramFiles%\Schallwandel", r"%ProgramData%"),
    ("for the current user", ["/S", "/CurrentUser"], 1, "HKCU",
     r"%LOCALAPPDATA%\Programs\Schallwandel", r"%APPDATA%"),
    # /D= must be the last argument and stand unquoted, spaces and all: through cmd, as
    # a script would give it (wine itself would quote an argument with spaces). The
    # folders above it are new too, and go again with it.
    ("twice into the folder given with /D=",
     ["/S", r"/D=C:\Schule\Physik Programme\Schallwandel"], 2, "HKLM",
     r"C:\Schule\Physik Programme\Schallwandel", r"%ProgramData%"),
]

# The entry's values that "Apps & Features" shows, and what each must be; a folder in
# them is {folder}.
ENTRY = {
    "DisplayName": "Schallwandel",
    "DisplayVersion": None,  # the version in the installer's name
    "Publisher": "Schallwandel-Entwickler",
    "DisplayIcon": r"{folder}\Schallwandel.exe,0",
    "InstallLocation": "{folder}",
}


class WinePrefix:
    """A fresh Wine prefix of this test's own, on the desktop's X display: a copy of the
    build's template prefix (with Wine's fonts) that wine-run.sh makes."""

    def __init__(self, folder, display, wine_run):
        self.folder = folder
        self.env = dict(os.environ, WINEPREFIX=folder, WINEDEBUG="-all", DISPLAY=display,
                        # No Mono or Gecko prompt, and no desktop entries for the host
                        # made from the Start menu.
                        WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d")
        started = time.monotonic()
        os.mkdir(folder)
        made = subprocess.run([wine_run, "cmd", "/c", "exit"],
                              env=dict(self.env, SCHALLWANDEL_WINEPREFIX=folder),
                              capture_output=True, text=True, errors="replace", timeout=300)
        if made.returncode != 0:
            raise Unavailable("no Wine prefix: " + made.stderr[-2000:])
        print(f"fresh Wine prefix in {time.monotonic() - started:.1f} s", flush=True)

    def wine(self, *arguments, timeout=120):
        """Runs a program of the prefix to its end; returns the finished process."""
        return subprocess.run(["wine", *arguments], env=self.env, capture_output=True,
                              text=True, errors="replace", timeout=timeout)

    def start(self, *arguments):
        """Starts a program of the prefix and returns it running."""
        return subprocess.Popen(["wine", *arguments], env=self.env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)

    def expand(self, path):
        """A Windows path with its %NAME% parts filled in from the prefix's environment."""
        return re.sub(r"%(\w+)%", lambda name: self.variable(name.group(1)), path)

    def variable(self, name):
        """One of the prefix's environment variables, as its programs see it."""
        return self.wine("cmd", "/c", f"echo %{name}%").stdout.strip()

    def host(self, path):
        """Where a path on the prefix's drive C is on this machine."""
        drive, _, rest = path.partition(":\\")
        assert drive.upper() == "C", path
        return os.path.join(self.folder, "drive_c", *rest.split("\\"))

    def query(self, key):
        """The values of a registry key as {name: data}, or None where it does not exist."""
        result = self.wine("reg", "query", key)
        if result.returncode != 0:
            return None
        values = {}
        for line in result.stdout.splitlines():
            found = re.match(r"^    (\S.*?)    (REG_\w+)    ?(.*)$", line)
            if found:
                name, kind, data = found.groups()
                values[name] = int(data, 16) if kind == "REG_DWORD" else data
        return values

    def files(self):
        """Every file and folder on drive C, relative to it."""
        root = os.path.join(self.folder, "drive_c")
        found = set()
        for parent, folders, names in os.walk(root):
            for name in folders + names:
                found.add(os.path.relpath(os.path.join(parent, name), root))
        return found

    def close(self):
        """Ends every process of the prefix and its server."""
        subprocess.run(["wineserver", "-k"], env=self.env, timeout=60)


def relative_files(folder):
    """The files below a folder, as Windows paths relative to it."""
    found = set()
    for parent, _, names in os.walk(folder):
        for name in names:
            found.add(os.path.relpath(os.path.join(parent, name), folder).replace("/", "\\"))
    return found


def wait_for(condition, seconds):
    """Whether the condition holds within that many seconds; asks every 0.2 s."""
    deadline = time.monotonic() + seconds
    while not condition():
        if time.monotonic() > deadline:
            return False
        time.sleep(0.2)
    return True


def shows_window(prefix, program, check):
    """Starts the installed program and checks that its window shows, with an icon;
    then closes it as the window's close box would."""
    started = time.monotonic()
    running = prefix.start(program)
    try:
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                                f"^{TITLE}$"], env=prefix.env, capture_output=True,
                               text=True, timeout=60)
        windows = found.stdout.split()
        if not check(windows, "the installed program shows no window"):
            return
        print(f"  the window shows {time.monotonic() - started:.1f} s after the start",
              flush=True)
        icon = subprocess.run(["xprop", "-id", windows[0], "_NET_WM_ICON"], env=prefix.env,
                              capture_output=True, text=True, timeout=30).stdout
        check("_NET_WM_ICON(CARDINAL)" in icon, "the window has no icon")
        # taskkill without /F sends the window WM_CLOSE; the program is not running an
        # animation, so it closes.
        prefix.wine("taskkill", "/IM", "Schallwandel.exe")
        check(wait_for(lambda: running.poll() is not None, 30), "the program did not close")
        check(running.poll() == 0, f"the program ended with status {running.poll()}")
    except subprocess.TimeoutExpired:
        check(False, "the installed program shows no window within 60 s")
    finally:
        if running.poll() is None:
            prefix.close()
            running.wait(30)


def install_and_uninstall(prefix, portable, version, case, check):
    """One row of CASES: installs, checks, starts the program, uninstalls, checks."""
    what, arguments, runs, root, folder, menu_root = case
    print(f"installing {what}", flush=True)
    folder = prefix.expand(folder)
    shortcut = prefix.expand(menu_root) + "\\" + START_MENU + "\\Schallwandel.lnk"
    before = prefix.files()
    command = " ".join([prefix.expand(r"%SystemDrive%\setup.exe"), *arguments])
    for _ in range(runs):
        started = time.monotonic()
        result = prefix.wine("cmd", "/c", command)
        if not check(result.returncode == 0, f"{what}: the installer ended with status "
                     f"{result.returncode}: {result.stderr[-2000:]}"):
            return
        print(f"  installed in {time.monotonic() - started:.1f} s into {folder}", flush=True)

    installed = relative_files(prefix.host(folder))
    expected = relative_files(portable) | {"Uninstall.exe"}
    check(installed == expected, f"{what}: installed files differ from the portable folder: "
          f"missing {sorted(expected - installed)}, extra {sorted(installed - expected)}")
    changed = [name for name in sorted(installed & expected - {"Uninstall.exe"})
               if not filecmp.cmp(os.path.join(portable, *name.split("\\")),
                                  os.path.join(prefix.host(folder), *name.split("\\")),
                                  shallow=False)]
    check(not changed, f"{what}: installed files differ from the portable folder's: {changed}")
    check(os.path.isfile(prefix.host(shortcut)), f"{what}: no shortcut {shortcut}")
    if os.path.isfile(prefix.host(shortcut)):
        with open(prefix.host(shortcut), "rb") as link:
            target = (folder + "\\Schallwandel.exe").encode("utf-16-le")
            check(target in link.read(), f"{what}: the shortcut does not start the program")

    entry = prefix.query(f"{root}\\{UNINSTALL_KEY}")
    other_root = "HKCU" if root == "HKLM" else "HKLM"
    check(prefix.query(f"{other_root}\\{UNINSTALL_KEY}") is None,
          f"{what}: an entry in {other_root} too")
    if not check(entry is not None, f"{what}: no entry {root}\\{UNINSTALL_KEY}"):
        return
    for name, value in ENTRY.items():
        value = version if value is None else value.format(folder=folder)
        check(entry.get(name) == value, f"{what}: {name} is {entry.get(name)!r}, not {value!r}")
    size = sum(os.path.getsize(os.path.join(parent, name))
               for parent, _, names in os.walk(prefix.host(folder)) for name in names)
    check(entry.get("EstimatedSize") == size // 1024,
          f"{what}: EstimatedSize is {entry.get('EstimatedSize')} KiB, the files have {size} bytes")
    uninstaller = f'"{folder}\\Uninstall.exe"'
    check(entry.get("UninstallString", "").startswith(uninstaller),
          f"{what}: UninstallString is {entry.get('UninstallString')!r}")

    shows_window(prefix, folder + "\\Schallwandel.exe", check)

    # As "Apps & Features" does: the UninstallString, silent. The uninstaller hands over to a
    # copy of itself in the temporary folder and returns at once; the copy does the work,
    # and the prefix's server ends a few seconds after the copy, its last process.
    started = time.monotonic()
    program, _, options = entry.get("UninstallString", uninstaller).partition('" ')
    result = prefix.wine(program.strip('"'), *options.split(), "/S")
    check(result.returncode == 0, f"{what}: the uninstaller ended with status {result.returncode}")
    subprocess.run(["wineserver", "-w"], env=prefix.env, timeout=120)
    print(f"  uninstalled in {time.monotonic() - started:.1f} s", flush=True)
    # The copy cannot delete itself while it runs; it leaves that to the next restart of
    # Windows, and Wine's restart does it. Its emptied folder in the temporary folder stays.
    prefix.wine("wineboot", "--restart")
    subprocess.run(["wineserver", "-w"], env=prefix.env, timeout=120)
    temporary = re.compile(r"users\\[^\\]+\\Temp\\~nsu[0-9A-Za-z]*\.tmp$")
    left = {path for path in prefix.files() - before
            if not (temporary.search(path.replace("/", "\\"))
                    and os.path.isdir(os.path.join(prefix.folder, "drive_c", path))
                    and not os.listdir(os.path.join(prefix.folder, "drive_c", path)))}
    check(not left, f"{what}: the uninstaller left {sorted(left)}")
    for hive in ("HKLM", "HKCU"):
        check(prefix.query(f"{hive}\\{UNINSTALL_KEY}") is None,
              f"{what}: the entry {hive}\\{UNINSTALL_KEY} is still there")


def main():
    setup, portable, wine_run = sys.argv[1:4]
    version = re.match(r"Schallwandel-(.+)-setup\.exe$", os.path.basename(setup)).group(1)
    for tool in ("wine", "wineboot", "wineserver", "xdotool", "xprop"):
        if not shutil.which(tool):
            raise Unavailable(f"{tool} is not installed (./dev installs it)")
    check = Checks()
    with Desktop("xcb", screen_reader=False) as desktop:
        prefix = WinePrefix(desktop.path("wine"), desktop.env["DISPLAY"], wine_run)
        try:
            shutil.copy(setup, prefix.host(prefix.expand(r"%SystemDrive%\setup.exe")))
            for case in CASES:
                install_and_uninstall(prefix, portable, version, case, check)
            # The prefix's registry as its server writes it on leaving: nothing of ours in
            # either hive, under any key.
            prefix.wine("wineboot", "--shutdown")
            subprocess.run(["wineserver", "-w"], env=prefix.env, timeout=60)
            for hive in ("system.reg", "user.reg"):
                with open(os.path.join(prefix.folder, hive), errors="replace") as saved:
                    mentions = [line for line in saved if "schallwandel" in line.lower()]
                check(not mentions, f"{hive} still mentions Schallwandel: {mentions[:5]}")
        finally:
            prefix.close()
    return check.failures


if __name__ == "__main__":
    sys.exit(run(main))
