#!/usr/bin/env bash
# scripts/run on a copy of the scripts with stand-ins for cmake, dpkg-query and the program,
# which note each call: the first start configures, builds and looks the packages up; a start
# with nothing changed does none of it; a changed source builds again without configuring.
#   Usage: run_script_test.sh SOURCE-DIR
set -uo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

root=$work/project
mkdir -p "$root/scripts" "$root/src" "$root/cmake" "$work/bin"
cp -r "$source_dir/scripts/run" "$source_dir/scripts/lib" "$source_dir/scripts/packages" "$root/scripts/"
echo "int main() {}" >"$root/src/main.cpp"
touch "$root/CMakeLists.txt"
calls=$work/calls

cat >"$work/bin/cmake" <<STUB
#!/usr/bin/env bash
if [ "\$1" = --build ]; then
    echo build >>"$calls"
    mkdir -p "\$2/src/qt"
    printf '#!/bin/sh\necho started "\$@"\n' >"\$2/src/qt/battlenote"
    chmod +x "\$2/src/qt/battlenote"
else
    echo configure >>"$calls"
    mkdir -p "\$4" && touch "\$4/CMakeCache.txt"
fi
STUB
cat >"$work/bin/dpkg-query" <<STUB
#!/bin/sh
echo package-query >>"$calls"
printf 'install ok installed'
STUB
chmod +x "$work/bin/cmake" "$work/bin/dpkg-query"

failed=0
# start NAME EXPECTED-CALLS: one start of scripts/run; the calls it made, in one line.
start() {
    : >"$calls"
    local out
    out=$(PATH="$work/bin:$PATH" "$root/scripts/run" --an-argument 2>&1)
    local made
    made=$(sort -u "$calls" | tr '\n' ' ')
    if [ "$out" != "started --an-argument" ] || [ "$made" != "$2" ]; then
        echo "FAILED: $1: calls '$made' (want '$2'), output: $out"
        failed=1
    else
        echo "ok: $1"
    fi
}

start "first start" "build configure package-query "
start "nothing changed" ""
sleep 1
touch "$root/src/main.cpp"
start "a source changed" "build "
start "nothing changed since" ""
exit $failed
