# Sourced by the scripts: makes sure the Debian packages a step needs are installed.
# ensure_packages LIST-FILE...: each file lists one package per line ('#' starts a comment).
ensure_packages() {
    local wanted=() missing=() pkg
    for list in "$@"; do
        while read -r pkg _; do
            [ -n "$pkg" ] && [ "${pkg#\#}" = "$pkg" ] && wanted+=("$pkg")
        done < "$list"
    done
    for pkg in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    else
        echo "These Debian packages are missing; install them as root:" >&2
        echo "  apt-get install ${missing[*]}" >&2
        return 1
    fi
}
