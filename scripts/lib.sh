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

# The packages every build needs; Python runs the language server's protocol test.
ensure_build_packages() {
    ensure_packages g++ make cmake libcli11-dev libgtest-dev libgmock-dev nlohmann-json3-dev python3
    ensure_window_packages
}

# The window's: Qt 6 Widgets with its Japanese texts, and a Japanese font so that no caption
# lacks its glyphs.
ensure_window_packages() {
    ensure_packages qt6-base-dev qt6-translations-l10n fonts-ipafont-gothic
}

# The ja_JP.UTF-8 locale, generated where it is missing.
ensure_japanese_locale() {
    ensure_packages locales
    if ! locale -a 2>/dev/null | grep -qix 'ja_JP\.utf-\?8'; then
        echo "Generating the ja_JP.UTF-8 locale ..." >&2
        as_root sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
        grep -qx 'ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
            echo 'ja_JP.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
        as_root locale-gen >/dev/null
    fi
}

# What the window tests need beyond the build: a virtual X server with a window manager, for
# the window's frame, and the Japanese locale, under which the fonts go by their Japanese names.
ensure_window_test_packages() {
    ensure_packages xvfb openbox x11-utils
    ensure_japanese_locale
}

# The editors that the language server is tried in, headless: Neovim with its own client, Vim
# with ALE, Emacs without X with eglot, and Kate (on Qt's offscreen platform) with the command
# line highlighter of its syntax definitions.
ensure_editor_test_packages() {
    ensure_packages neovim vim vim-ale emacs-nox elpa-eglot kate libkf5syntaxhighlighting-tools
}

# The Windows build's: mingw-w64 with the posix thread model (std::thread needs it), Wine to run
# the programs, Xvfb for their windows, the Japanese font, GoogleTest's sources to build for the
# target, and the Japanese locale, under which Wine's ANSI code page is 932, as on a Japanese
# Windows.
ensure_windows_packages() {
    ensure_packages g++-mingw-w64-x86-64-posix wine wine64 xvfb fonts-ipafont-gothic googletest \
        nlohmann-json3-dev libcli11-dev
    ensure_japanese_locale
}

# Build and test jobs: HOROMINE_JOBS when set, else one per processor.
jobs() {
    if [ -n "${HOROMINE_JOBS:-}" ]; then
        echo "$HOROMINE_JOBS"
    else
        nproc 2>/dev/null || echo 2
    fi
}

# The Release cross build of the Windows programs in build-package-windows/, for the given
# targets: scripts/package-windows and scripts/package-vscode share the folder and its objects.
windows_package_build=build-package-windows
build_windows_package() {
    ensure_packages g++-mingw-w64-x86-64-posix make cmake libcli11-dev nlohmann-json3-dev
    cmake -S . -B "$windows_package_build" \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
        -DHOROMINE_WERROR=ON -DHOROMINE_TESTS=OFF -DHOROMINE_BENCH=OFF -DHOROMINE_WINDOW=ON \
        >/dev/null
    cmake --build "$windows_package_build" -j"$(jobs)" --target "$@"
}

# The project's one version, which --version and the resources carry too, from a configured
# build.
project_version() {
    sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# scripts/package-vscode's folder: its Linux server build, and the extension with its npm
# packages, which the extension's tests take their npm packages from.
vscode_package_build=build-package-vscode

# The versions of nodejs in Debian 12's own suites (bookworm, bookworm-updates,
# bookworm-security), newest first.
debian_node_versions() {
    apt-cache madison nodejs | awk -F' [|] ' '$3 ~ / bookworm(-[a-z]+)?\// {print $2}'
}

# Puts Debian 12's own node first on PATH, for this shell and what it starts: the node a fresh
# Debian 12 packages the extension with, so that a newer node on this machine cannot hide an npm
# package that needs more. Where the installed node is another, the archive's nodejs and
# libnode108 are unpacked into a folder of their own under the given folder, without touching the
# installed node; libnode108's own dependencies (the libraries it links, and the scripts it loads
# from /usr/share/nodejs at start) are installed as packages. npm stays the machine's.
use_debian_node() {
    if ! which node npm >/dev/null; then
        ensure_packages nodejs npm
    fi
    local versions
    versions=$(debian_node_versions)
    if [ -z "$versions" ]; then
        as_root apt-get update -qq
        versions=$(debian_node_versions)
    fi
    if [ -z "$versions" ]; then
        echo "apt knows no nodejs of Debian 12 (bookworm)" >&2
        return 1
    fi
    local installed
    installed=$(dpkg-query -W -f='${Version}' nodejs 2>/dev/null || true)
    if [ "$(command -v node)" = /usr/bin/node ] && grep -qxF -- "$installed" <<<"$versions"; then
        return 0
    fi

    local version folder
    version=$(head -n 1 <<<"$versions")
    folder=$1/$version
    local needs
    read -ra needs < <(apt-cache show "libnode108=$version" | sed -n '1,/^$/s/^Depends: //p' |
        sed 's/([^)]*)//g; s/ *|[^,]*//g; s/,/ /g')
    ensure_packages "${needs[@]}"
    if [ ! -x "$folder/usr/bin/node" ]; then
        echo "Unpacking Debian's nodejs $version into $folder ..." >&2
        rm -rf "$folder.download"
        mkdir -p "$folder.download"
        (cd "$folder.download" && apt-get download -qq -o APT::Sandbox::User="$(id -un)" \
            "nodejs=$version" "libnode108=$version")
        local deb
        for deb in "$folder.download"/*.deb; do
            dpkg -x "$deb" "$folder.download/root"
        done
        rm -rf "$folder"
        mv "$folder.download/root" "$folder"
        rm -rf "$folder.download"
    fi
    local library=("$folder"/usr/lib/*/libnode.so.108)
    export PATH="$folder/usr/bin:$PATH"
    export LD_LIBRARY_PATH="${library[0]%/*}${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
}
