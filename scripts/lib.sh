# Shared by scripts/run and scripts/test: installs missing Debian packages and builds.

# Runs a command as root: directly when we are root, else through sudo.
as_root() {
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# Installs those of the given Debian packages that are not installed yet.
ensure_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing ${missing[*]} ..." >&2
    export DEBIAN_FRONTEND=noninteractive
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages every build needs.
ensure_build_packages() {
    ensure_packages g++ make cmake libcli11-dev libgtest-dev libgmock-dev
    ensure_window_packages
}

# The window's: Qt 6 Widgets with its Japanese texts, and a Japanese font so that no caption
# lacks its glyphs.
ensure_window_packages() {
    ensure_packages qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
}

# The Windows build's: mingw-w64 with the posix thread model (std::thread needs it), Wine to run
# the programs, Xvfb for their windows, the Japanese locale and font, and GoogleTest's sources to
# build for the target.
ensure_windows_packages() {
    ensure_packages g++-mingw-w64-x86-64-posix wine wine64 xvfb locales fonts-ipafont-gothic \
        googletest
    # Under ja_JP.UTF-8 Wine's ANSI code page is 932, as on a Japanese Windows.
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
        echo "Generating the ja_JP.UTF-8 locale ..." >&2
        grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
            echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen >/dev/null
    fi
}

# Build and test jobs: HOROMINE_JOBS when set, else one per processor.
jobs() {
    if [ -n "${HOROMINE_JOBS:-}" ]; then
        echo "$HOROMINE_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}
