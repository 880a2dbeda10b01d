#!/usr/bin/env bash
# battlenote's command line, run as a user runs it: what it prints and its exit status, with a
# display and without one.  Usage: command_line_test.sh PROGRAM SOURCE-DIR
set -uo pipefail
program=$1
source_dir=$2
first_frame=$(cd "$(dirname "$0")" && pwd)/first-frame
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# As in a desktop session, which gives each user a private folder for the toolkit's runtime files.
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime
# Recovery copies of its own: one in the user's folder would be offered and wait for an answer.
export XDG_STATE_HOME=$work/state

# The version the window's title shows.
version=$(sed -n 's/.*text_window_title.* ver\([0-9.]*\)".*/\1/p' "$source_dir/src/program/ui_texts.h")
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
offscreen=(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=offscreen)

failed=0
# check NAME STATUS STDOUT-PATTERN STDERR-PATTERN COMMAND...: the command ends with STATUS and
# its whole standard output and error match the extended regular expressions given.
check() {
    local name=$1 status=$2 out_pattern=$3 err_pattern=$4
    shift 4
    timeout 60 "$@" >"$work/out" 2>"$work/err"
    local got=$?
    local out err
    out=$(cat "$work/out")
    err=$(cat "$work/err")
    if [ "$got" -ne "$status" ] || ! [[ $out =~ ^${out_pattern}$ ]] || ! [[ $err =~ ^${err_pattern}$ ]]; then
        echo "FAILED: $name: exit $got (want $status)"
        echo "--- standard output:"; cat "$work/out"
        echo "--- standard error:"; cat "$work/err"
        failed=1
    else
        echo "ok: $name"
    fi
}

line='[^'$'\n'']*'
check "--help without a display" 0 "usage: battlenote .*player.txt \(Shift_JIS, UTF-8 or UTF-16;.*--version.*" "" "${no_display[@]}" "$program" --help
check "-h" 0 "usage: battlenote .*" "" "${no_display[@]}" "$program" -h
check "--version without a display" 0 "battlenote $version" "" "${no_display[@]}" "$program" --version
check "no display" 1 "" "battlenote: no display to open the window on$line" "${no_display[@]}" "$program"
check "an empty DISPLAY is none" 1 "" "battlenote: no display$line" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY= "$program"
# A display that is set but does not answer: one line naming it, as without any display, and not
# the toolkit's abort. The X display is a number no server here has a socket for.
unused=173
while [ -e "/tmp/.X11-unix/X$unused" ]; do unused=$((unused + 1)); done
check "an X display that does not answer" 1 "" \
    "battlenote: cannot reach the X display :$unused \(DISPLAY\)$line" \
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$unused "$program"
check "a Wayland display that does not answer" 1 "" \
    "battlenote: cannot reach the Wayland display nowhere-0 \(WAYLAND_DISPLAY\)$line" \
    env -u DISPLAY -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nowhere-0 "$program"
check "neither answers" 1 "" \
    "battlenote: cannot reach the Wayland display nowhere-0 \(WAYLAND_DISPLAY\) nor the X display :$unused \(DISPLAY\)$line" \
    env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=nowhere-0 DISPLAY=:$unused "$program"
check "xcb named: the X display alone is asked" 1 "" "battlenote: cannot reach the X display :$unused$line" \
    env QT_QPA_PLATFORM=xcb WAYLAND_DISPLAY=nowhere-0 DISPLAY=:$unused "$program"
# A display that answers opens the window, the check costing no message (where a virtual X server
# is installed, as for the Windows program's tests).
if command -v Xvfb >/dev/null; then
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    read -r -t 30 -u "$fd" number || number=
    if [ -n "$number" ]; then
        check "an X display that answers" 0 "" "" \
            env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:$number "$first_frame" "$program" -platform xcb
    else
        echo "FAILED: Xvfb gave no display"
        failed=1
    fi
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
fi
check "an unknown argument" 2 "" "battlenote: unknown argument --bogus; see battlenote --help" \
    "${offscreen[@]}" "$program" --bogus
# The window's first frame, and not a word on standard error from the toolkit.
check "offscreen to the first frame" 0 "" "" "${offscreen[@]}" "$first_frame" "$program"
check "Qt's -platform option" 0 "" "" \
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$first_frame" "$program" -platform offscreen
# A save past the file-size limit (ulimit -f) gets the save notice instead of ending the
# program with the match: the running program ignores SIGXFSZ (signal 25).
"${offscreen[@]}" "$program" >/dev/null 2>&1 &
pid=$!
ignores=no
for _ in $(seq 100); do
    mask=$(awk '/^SigIgn:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    if [ "$(readlink "/proc/$pid/exe")" -ef "$program" ] && [ -n "$mask" ] && (( (16#$mask >> 24) & 1 )); then
        ignores=yes
        break
    fi
    sleep 0.1
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
if [ $ignores = yes ]; then echo "ok: past the file-size limit"; else echo "FAILED: the program does not ignore SIGXFSZ"; failed=1; fi
exit $failed
