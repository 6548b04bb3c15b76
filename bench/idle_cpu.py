"""How much processor time the program takes while it waits, untouched, with the focus on
Start: the Linux build on Xvfb under openbox, and the Windows build under Wine on a Wine
virtual desktop in Xvfb (the program, the prefix's wineserver and every other process of
the prefix). Each program starts, settles, and is then measured over the given seconds;
the figures are processor time over wall time, in per cent of one core.
    /usr/bin/python3 bench/idle_cpu.py [--linux build/ui/schallwandel]
        [--windows build-win/Schallwandel-1.0.0-win64/Schallwandel.exe
         --wine-run build-win/wine-run.sh] [--seconds 20] [--settle 5]"""

import argparse
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # leave no cache in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests"))

from desktop import Desktop, Unavailable, descendants  # noqa: E402

TITLE = "   Schallwandel"  # the window's title
TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """The processor time (user and system, all threads) a process has used so far."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rpartition(")")[2].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def name_of(pid):
    """A process's program name: the last part of its first argument."""
    with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
        first = cmdline.read().split(b"\0")[0].decode(errors="replace")
    return first.replace("\\", "/").rsplit("/", 1)[-1] or str(pid)


def measure(pids, seconds):
    """{name: per cent of one core} of each process over that many seconds."""
    before = {pid: cpu_seconds(pid) for pid in pids}
    started = time.monotonic()
    time.sleep(seconds)
    wall = time.monotonic() - started
    shares = {}
    for pid, used in before.items():
        try:
            name = name_of(pid)
            shares[name] = shares.get(name, 0.0) + (cpu_seconds(pid) - used) / wall * 100
        except OSError:
            pass  # ended meanwhile
    return shares


def wait_for_window(env, seconds=60):
    """Waits until a window of that title shows on the display; its X id."""
    found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name",
                            f"^{TITLE}$"], env=env, capture_output=True, text=True,
                           timeout=seconds)
    return found.stdout.split()[0]


def linux(program, seconds, settle):
    with Desktop("xcb", screen_reader=False) as desktop:
        desktop.start_window_manager()
        child = desktop.start(program, accessible=False)
        wait_for_window(desktop.env)
        time.sleep(settle)
        return measure([child.pid], seconds)


def wine_processes(prefix):
    """The pids of the processes below this one that run in the Wine prefix."""
    wanted = b"WINEPREFIX=" + prefix.encode()
    found = []
    for pid in descendants():
        try:
            with open(f"/proc/{pid}/environ", "rb") as environ:
                if wanted in environ.read().split(b"\0"):
                    found.append(pid)
        except OSError:
            pass
    return found


def windows(program, wine_run, seconds, settle):
    with Desktop("xcb", screen_reader=False) as desktop:
        prefix = desktop.path("wine")
        os.mkdir(prefix)
        env = dict(desktop.env, SCHALLWANDEL_WINEPREFIX=prefix,
                   SCHALLWANDEL_WINE_DESKTOP="1280x1024")
        child = desktop.start_beside(["bash", os.path.abspath(wine_run), os.path.abspath(program)],
                                     env, "program.log")
        try:
            # On a Wine virtual desktop the program's window is no X window of its own: the
            # program's process shows that it has started, the settling time that it waits.
            deadline = time.monotonic() + 60
            while not any(name_of(pid) == "Schallwandel.exe" for pid in wine_processes(prefix)):
                if child.poll() is not None or time.monotonic() > deadline:
                    raise Unavailable("Schallwandel.exe did not start:\n"
                                      + desktop.log("program.log"))
                time.sleep(0.2)
            time.sleep(settle + 5)  # Wine's own start-up takes a few seconds more
            return measure(wine_processes(prefix), seconds)
        finally:
            subprocess.run(["wineserver", "-k"], env=dict(env, WINEPREFIX=prefix), timeout=60)
            child.wait(60)


def report(what, shares):
    total = sum(shares.values())
    print(f"{what}: {total:.2f} % of a core in all", flush=True)
    for name, share in sorted(shares.items(), key=lambda item: -item[1]):
        print(f"    {share:6.2f} %  {name}", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--linux")
    parser.add_argument("--windows")
    parser.add_argument("--wine-run")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--settle", type=float, default=5)
    arguments = parser.parse_args()
    if arguments.windows and not arguments.wine_run:
        parser.error("--windows needs --wine-run")
    if not (arguments.linux or arguments.windows):
        parser.error("name a program with --linux or --windows")
    print(f"idle for {arguments.seconds:g} s after {arguments.settle:g} s of settling, "
          "the focus on Start", flush=True)
    try:
        if arguments.linux:
            report("Linux on Xvfb", linux(arguments.linux, arguments.seconds, arguments.settle))
        if arguments.windows:
            report("Windows under Wine", windows(arguments.windows, arguments.wine_run,
                                                 arguments.seconds, arguments.settle))
    except Unavailable as why:
        print(f"cannot measure: {why}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
