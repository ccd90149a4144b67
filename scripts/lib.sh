# Shared by scripts/run and scripts/test: installs missing Debian packages and builds.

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
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# The packages every build needs.
ensure_build_packages() {
    ensure_packages g++ make cmake libcli11-dev libgtest-dev libgmock-dev nlohmann-json3-dev
    ensure_window_packages
}

# The window's: Qt 6 Widgets with its Japanese texts, and a Japanese font so that no caption
# lacks its glyphs.
ensure_window_packages() {
    ensure_packages qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
}

# What the window tests need beyond the build: a virtual X server with a window manager, for
# the window's frame, and the Japanese locale, under which the fonts go by their Japanese names.
ensure_window_test_packages() {
    ensure_packages xvfb openbox x11-utils locales
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP.utf8'; then
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen ||
            echo 'ja_JP.UTF-8 UTF-8' | "${sudo[@]}" tee -a /etc/locale.gen >/dev/null
        "${sudo[@]}" locale-gen >/dev/null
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
