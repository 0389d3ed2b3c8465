# Shared by scripts/test, scripts/demo and scripts/bench. Source it from the repo root.

ROOT=$(pwd)
BUILD="$ROOT/build"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
# Offline prefix: no Mono/Gecko prompts, no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
WINE64=/usr/lib/wine/wine64

PACKAGES=(cmake make file g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 fonts-wine
          fonts-liberation xvfb xauth xdotool imagemagick googletest binutils-mingw-w64-i686
          binutils-mingw-w64-x86-64 libstb-dev)

# The only DLLs the program may import. Each is a KnownDLL from Windows 7 on, so Windows always
# takes it from the system folder, never from the program's folder or the current one.
SYSTEM_DLLS=(kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll shlwapi.dll ole32.dll oleaut32.dll
             shell32.dll)

log() { printf '== %s\n' "$*"; }

ensure_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# An X display for the GUI: the user's own, or a private Xvfb.
XVFB_PID=""
ensure_display() {
    if [ "${1:-}" != "--private" ] && [ -n "${DISPLAY:-}" ] && xdotool getdisplaygeometry >/dev/null 2>&1; then return 0; fi
    local n
    for n in $(seq 91 140); do
        [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] || break
    done
    Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && return 0
        sleep 0.1
    done
    echo "Xvfb did not start" >&2
    return 1
}

stop_display() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
}

# A throwaway 64-bit prefix inside the build tree, made once and reused.
ensure_prefix() {
    [ -f "$WINEPREFIX/.zorvanta-ready" ] && return 0
    local name=${WINEPREFIX#"$ROOT"/} setup_log="$WINEPREFIX.log" attempt
    mkdir -p "$BUILD"
    # The first start of Wine now and then fails for no lasting reason: try again afresh.
    for attempt in 1 2 3; do
        log "creating Wine prefix ($name)"
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
        if setup_prefix >"$setup_log" 2>&1; then
            touch "$WINEPREFIX/.zorvanta-ready"
            return 0
        fi
        log "creating the Wine prefix failed (attempt $attempt), see ${setup_log#"$ROOT"/}"
    done
    cat "$setup_log" >&2
    return 1
}

# Steps chained with &&: errexit does not apply inside an if condition.
setup_prefix() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    wine wineboot -i </dev/null && wineserver -w &&
        # Debian's Wine does not load these by itself; the window uses Tahoma.
        mkdir -p "$fonts" && cp /usr/share/wine/fonts/*.ttf "$fonts/" &&
        wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f </dev/null &&
        # Without a window manager Wine would wait ~2 s whenever a managed window hides.
        wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null &&
        wineserver -w
}

# A persistent, warmed-up server makes each test program start in ~0.1 s instead of ~2 s.
start_wineserver() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -p </dev/null >/dev/null 2>&1
    wine wineboot </dev/null >/dev/null 2>&1 || true
}

stop_wineserver() {
    wineserver -k >/dev/null 2>&1 || true
}

build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$(nproc)"
}

# The shipped program must be a 32-bit GUI program that needs no MinGW DLL.
check_shipped_exe() {
    local exe="$BUILD/windows-x86/app/ZorvantaConfig.exe" dlls
    file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "not a PE32 GUI program: $exe" >&2; return 1; }
    dlls=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z')
    if echo "$dlls" | grep -q -E 'libgcc|libstdc|libwinpthread'; then
        echo "the program needs MinGW DLLs: $dlls" >&2
        return 1
    fi
    check_system_imports i686-w64-mingw32-objdump "$exe"
}

# The tested 64-bit program imports the same.
check_tested_exe() {
    check_system_imports x86_64-w64-mingw32-objdump "$BUILD/windows-x64/app/ZorvantaConfig.exe"
}

# Every DLL the exe imports must be one of SYSTEM_DLLS.
check_system_imports() {
    local objdump=$1 exe=$2 dlls dll outside=()
    dlls=$("$objdump" -p "$exe" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z') || dlls=""
    if [ -z "$dlls" ]; then
        echo "cannot read the imports of $exe" >&2
        return 1
    fi
    for dll in $dlls; do
        [[ " ${SYSTEM_DLLS[*]} " == *" $dll "* ]] || outside+=("$dll")
    done
    if [ ${#outside[@]} -gt 0 ]; then
        echo "$exe imports DLLs that Windows may take from the program's folder: ${outside[*]}" >&2
        return 1
    fi
}
