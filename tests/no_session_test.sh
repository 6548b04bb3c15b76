#!/usr/bin/env bash
# Started where no graphical session is, or where the one named cannot be reached, the
# program says so in one line, in German where the locale is German, and exits with
# status 1 rather than aborting.
#   no_session_test.sh PROGRAM
set -uo pipefail
program=$1
failures=0

needs_en="Schallwandel needs a graphical desktop."
needs_de="Schallwandel braucht eine grafische Arbeitsumgebung."
none_en="schallwandel: no graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set. $needs_en"
none_de="schallwandel: Keine grafische Sitzung: weder DISPLAY noch WAYLAND_DISPLAY ist gesetzt. $needs_de"

# name | environment | the first line expected on stderr
cases=(
    "no session, C locale|LANG=C|$none_en"
    "no session, LANG German|LANG=de_DE.UTF-8|$none_de"
    "no session, LC_ALL German over an English LANG|LANG=en_GB.UTF-8 LC_ALL=de_AT.UTF-8|$none_de"
    "no session, LC_MESSAGES German|LANG=C LC_MESSAGES=de_CH.UTF-8|$none_de"
    "no session, LC_ALL English over a German LANG|LANG=de_DE.UTF-8 LC_ALL=C|$none_en"
    "an X display that is not there|LANG=C DISPLAY=:97|schallwandel: the graphical platform \"xcb\" does not start (DISPLAY=:97). $needs_en"
    "a Wayland display that is not there, German|LANG=de_DE.UTF-8 QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=nowhere-0|schallwandel: Die grafische Plattform „wayland“ startet nicht (WAYLAND_DISPLAY=nowhere-0). $needs_de"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for entry in "${cases[@]}"; do
    IFS='|' read -r name environment expected <<<"$entry"
    # Nothing of the caller's session: a clean environment with a private runtime folder.
    # shellcheck disable=SC2086
    env -i PATH="$PATH" HOME="$scratch" XDG_RUNTIME_DIR="$scratch" $environment \
        timeout 30 "$program" 2>"$scratch/stderr" >/dev/null
    status=$?
    first=$(head -n 1 "$scratch/stderr")
    problems=()
    ((status == 1)) || problems+=("exit status $status instead of 1")
    [[ $first == "$expected" ]] || problems+=("first line: $first")
    ! grep -q "Reinstalling" "$scratch/stderr" || problems+=("Qt's advice to reinstall is shown")
    if ((${#problems[@]})); then
        echo "FAIL: $name: ${problems[*]}"
        sed 's/^/    /' "$scratch/stderr"
        failures=$((failures + 1))
    else
        echo "ok: $name: $first"
    fi
done
((failures == 0)) && echo PASSED || echo FAILED
exit $((failures > 0))
