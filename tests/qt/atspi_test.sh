#!/usr/bin/env bash
# The desktop program as a screen reader meets it: on a virtual X display, with a session bus
# and the accessibility bus of its own, tests/qt/atspi_walk.py walks the window through AT-SPI.
#   atspi_test.sh PROGRAM SOURCE-DIR
set -euo pipefail
program=$(realpath "$1")
source_dir=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/battlenote-atspi.XXXXXX")
xvfb_pid=
cleanup() {
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
# Recovery copies of its own: one in the user's folder would be offered and wait for an answer.
export XDG_STATE_HOME=$work/state
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(cat "$work/display")" HOME=$work XDG_RUNTIME_DIR=$work
mkdir -p "$work/run"
cd "$work/run"
# Inside the session: the accessibility bus and its registry, the program, then the walk; each
# started here is ended here.
timeout 120 dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >"$1/bus.log" 2>&1 &
    bus=$!
    sleep 1
    /usr/libexec/at-spi2-registryd >"$1/registry.log" 2>&1 &
    registry=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb "$2" >"$1/program.log" 2>&1 &
    program=$!
    status=0
    timeout 60 /usr/bin/python3 "$3" || status=$?
    kill "$program" "$registry" "$bus" 2>/dev/null || true
    wait
    exit "$status"
' walk "$work" "$program" "$source_dir/tests/qt/atspi_walk.py"
