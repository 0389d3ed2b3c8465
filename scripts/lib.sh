# Shared by scripts/test, scripts/demo and scripts/bench. Source it from the repo root.

ROOT=$(pwd)
BUILD="$ROOT/build"
export WINEPREFIX="$BUILD/wineprefix"
export WINEDEBUG=-all
# Offline prefix: no Mono/Gecko prompts, no menu entries written into $HOME.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export LC_ALL=C.UTF-8
# Builds use every core, also those that cmake --workflow starts.
export CMAKE_BUILD_PARALLEL_LEVEL=$(nproc)
# 64-bit Wine by its own loader and server: once wine32 is installed, /usr/bin/wine starts the
# i386 loader for every program, which only runs through the emulator.
WINE64=/usr/lib/wine/wine64
WINESERVER=/usr/lib/wine/wineserver64
# Tests registered with zorvanta_unprivileged_test run as this Unix user, in its own prefix.
export ZORVANTA_TEST_USER=${ZORVANTA_TEST_USER:-zvtest}
export ZORVANTA_USER_PREFIX="$WINEPREFIX-user"
AS_TEST_USER="$ROOT/scripts/as-test-user"

PACKAGES=(cmake make file g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 fonts-wine
          fonts-liberation xvfb xauth xdotool imagemagick googletest binutils-mingw-w64-i686
          binutils-mingw-w64-x86-64 libstb-dev acl)

# The only DLLs the program may import. Each is a KnownDLL from Windows 7 on, so Windows always
# takes it from the system folder, never from the program's folder or the current one.
SYSTEM_DLLS=(kernel32.dll user32.dll gdi32.dll advapi32.dll msvcrt.dll shlwapi.dll ole32.dll oleaut32.dll
             shell32.dll)

# Functions that Windows 7 lacks (or has only with an update): the program looks them up at run
# time and may never import one, or it would not start there. Wine exports them all, so only
# this list can catch such an import.
NEWER_THAN_WINDOWS_7=(
    # the display's scale
    GetDpiForWindow GetDpiForSystem GetDpiForMonitor GetScaleFactorForMonitor AdjustWindowRectExForDpi
    GetSystemMetricsForDpi SystemParametersInfoForDpi EnableNonClientDpiScaling SetProcessDpiAwareness
    GetProcessDpiAwareness SetProcessDpiAwarenessContext SetThreadDpiAwarenessContext GetThreadDpiAwarenessContext
    GetWindowDpiAwarenessContext GetAwarenessFromDpiAwarenessContext AreDpiAwarenessContextsEqual
    LogicalToPhysicalPointForPerMonitorDPI PhysicalToLogicalPointForPerMonitorDPI
    # the safe DLL search: on Windows 7 only with update KB2533623
    SetDefaultDllDirectories AddDllDirectory RemoveDllDirectory
    # others of Windows 8 and later
    GetSystemTimePreciseAsFileTime CreateFile2 SetThreadDescription GetThreadDescription
)

log() { printf '== %s\n' "$*"; }

# A Linux path as Windows programs under Wine see it: the Linux root is drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

ensure_packages() { install_missing "${PACKAGES[@]}"; }

# Installs those of the named packages that are missing; an ":i386" one brings the architecture.
install_missing() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    log "installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    if [[ " ${missing[*]}" == *:i386* ]] && ! dpkg --print-foreign-architectures | grep -qx i386; then
        $sudo dpkg --add-architecture i386
    fi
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
    # Room for the window at 200 % (1574 x 1076).
    Xvfb ":$n" -screen 0 1920x1200x24 -nolisten tcp >/dev/null 2>&1 &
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

# A throwaway 64-bit prefix inside the build tree, made once and reused. "user": the test
# user's prefix, owned by that user and set up by Wine running as it; "x86": the 32-bit stage's,
# made while the emulator is registered, so that its syswow64 (the 32-bit half) gets filled.
ensure_prefix() {
    local who=${1:-main} prefix folders=(system32)
    prefix=$(prefix_of "$who")
    [ "$who" = x86 ] && folders+=(syswow64)
    [ -f "$prefix/.zorvanta-ready" ] && return 0
    local name=${prefix#"$ROOT"/} setup_log="$prefix.log" attempt start
    mkdir -p "$BUILD"
    # The first start of Wine now and then fails for no lasting reason (under emulation, a
    # process may crash): try again afresh.
    for attempt in 1 2 3; do
        log "creating Wine prefix ($name)"
        start=$SECONDS
        wine_as "$who" "$WINESERVER" -k >/dev/null 2>&1 || true
        rm -rf "$prefix"
        mkdir "$prefix"
        [ "$who" != user ] || chown "$ZORVANTA_TEST_USER:" "$prefix"
        if wine_as "$who" bash -c "$(declare -p WINE64 WINESERVER); $(declare -f setup_prefix); setup_prefix" \
            >"$setup_log" 2>&1 && prefix_complete "$prefix" "${folders[@]}" >>"$setup_log" 2>&1; then
            touch "$prefix/.zorvanta-ready"
            log "prefix ($name) made in $((SECONDS - start)) s (attempt $attempt)"
            return 0
        fi
        log "creating the Wine prefix failed (attempt $attempt, $((SECONDS - start)) s), see ${setup_log#"$ROOT"/}"
    done
    cat "$setup_log" >&2
    return 1
}

prefix_of() {
    case $1 in
        main) printf '%s' "$WINEPREFIX" ;;
        user) printf '%s' "$ZORVANTA_USER_PREFIX" ;;
        x86) printf '%s' "$X86_PREFIX" ;;
    esac
}

# Wine's DLLs that every program needs, in each of the prefix's system folders.
prefix_complete() {
    local prefix=$1 dir dll
    shift
    for dir in "$@"; do
        for dll in kernel32 user32 advapi32; do
            [ -s "$prefix/drive_c/windows/$dir/$dll.dll" ] || { echo "the new prefix has no $dir/$dll.dll"; return 1; }
        done
    done
}

# Runs a command for the main prefix ("main"), the 32-bit stage's ("x86"), or as the test user
# for its prefix ("user").
wine_as() {
    local who=$1
    shift
    case $who in
        main) "$@" ;;
        x86) WINEPREFIX=$X86_PREFIX "$@" ;;
        user) "$AS_TEST_USER" "$@" ;;
    esac
}

# Steps chained with &&: errexit does not apply inside an if condition.
setup_prefix() {
    local fonts="$WINEPREFIX/drive_c/windows/Fonts"
    "$WINE64" wineboot -i </dev/null && "$WINESERVER" -w &&
        # Debian's Wine does not load these by itself; the window uses Tahoma.
        mkdir -p "$fonts" && cp /usr/share/wine/fonts/*.ttf "$fonts/" &&
        "$WINE64" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f </dev/null &&
        # Without a window manager Wine would wait ~2 s whenever a managed window hides.
        "$WINE64" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null &&
        "$WINESERVER" -w
}

# A persistent, warmed-up server makes each test program start in ~0.1 s instead of ~2 s.
start_wineserver() {
    local who=${1:-main}
    wine_as "$who" "$WINESERVER" -k >/dev/null 2>&1 || true
    wine_as "$who" "$WINESERVER" -p </dev/null >/dev/null 2>&1
    wine_as "$who" "$WINE64" wineboot </dev/null >/dev/null 2>&1 || true
}

stop_wineserver() {
    wine_as "${1:-main}" "$WINESERVER" -k >/dev/null 2>&1 || true
}

# The unprivileged Unix user the tests of zorvanta_unprivileged_test run as: made once, with
# leave to reach the build tree and to use the X display. Only root can switch users; anyone
# else is unprivileged already and runs those tests as themselves.
ensure_test_user() {
    local user=$ZORVANTA_TEST_USER
    if ! id -u "$user" >/dev/null 2>&1; then
        log "creating the test user $user"
        # Another run may have made it meanwhile.
        useradd --system --user-group --no-create-home --home-dir /nonexistent \
            --shell /usr/sbin/nologin "$user" || id -u "$user" >/dev/null
    fi
    [ "$(id -u "$user")" -ne 0 ] || { echo "the test user $user has root's rights" >&2; return 1; }
    mkdir -p "$BUILD"
    grant_passage "$BUILD"
    if [ -n "${DISPLAY:-}" ] && ! "$AS_TEST_USER" xdotool getdisplaygeometry >/dev/null 2>&1; then
        echo "the test user $user cannot use the X display $DISPLAY" >&2
        return 1
    fi
}

# The test user must reach its prefix and the test programs in the build tree. A folder on
# the way that others may not pass (/root, say) lets this one user pass, without listing it:
# nobody else gains anything and the folder's mode stays as it is.
grant_passage() {
    local dir="" part parts
    "$AS_TEST_USER" test -x "$1" && return 0
    IFS=/ read -ra parts <<<"${1#/}"
    for part in "${parts[@]}"; do
        dir="$dir/$part"
        "$AS_TEST_USER" test -x "$dir" && continue
        log "letting $ZORVANTA_TEST_USER pass through $dir (ACL)"
        setfacl -m "u:$ZORVANTA_TEST_USER:x" "$dir" || {
            echo "cannot let $ZORVANTA_TEST_USER pass through $dir: no ACLs here? Check out elsewhere." >&2
            return 1
        }
    done
}

# Configures and builds a preset; the scripts build through here (scripts/test through its
# workflow presets too). After the preset's name:
#   -B <dir>          a build tree of its own instead of the preset's
#   -D<name>=<value>  a cache setting on top of the preset's
#   --target <name>   only this target (repeatable); everything by default
build() {
    local preset=$1 dir="" defines=() targets=()
    shift
    while [ $# -gt 0 ]; do
        case $1 in
            -B) dir=$2; shift 2 ;;
            -D*) defines+=("$1"); shift ;;
            --target) targets+=(--target "$2"); shift 2 ;;
            *) echo "build: unknown option $1" >&2; return 2 ;;
        esac
    done
    if [ -n "$dir" ]; then
        cmake --preset "$preset" -B "$dir" "${defines[@]}" >/dev/null
        cmake --build "$dir" "${targets[@]}"
    else
        cmake --preset "$preset" "${defines[@]}" >/dev/null
        cmake --build --preset "$preset" "${targets[@]}"
    fi
}

# Tests that a run may skip, by ctest name; any other skip fails the run (ctest's own result
# counts a skip as no failure). Empty: the programs that need the unprivileged user are required
# to run (ZORVANTA_REQUIRE_UNPRIVILEGED=1), no other program has a precondition that skips it, and
# a test skipped inside a Windows program fails that program (tests/CMakeLists.txt).
SKIPS_ALLOWED=()

# The JUnit report of a preset's last ctest run, where the test presets write it.
junit_of() { printf '%s/%s/ctest-junit.xml' "$BUILD" "$1"; }

# Fails when the report names a test that did not run (skipped or disabled) and is not allowed to.
check_no_skips() {
    local report=$1 status name allowed skipped=()
    [ -s "$report" ] || { echo "no test report: ${report#"$ROOT"/}" >&2; return 1; }
    while IFS=$'\t' read -r status name; do
        case $status in run | fail) continue ;; esac
        for allowed in "${SKIPS_ALLOWED[@]}"; do [ "$name" = "$allowed" ] && continue 2; done
        skipped+=("$name ($status)")
    done < <(sed -n 's/^[[:space:]]*<testcase name="\([^"]*\)".* status="\([^"]*\)".*/\2\t\1/p' "$report")
    if [ ${#skipped[@]} -gt 0 ]; then
        echo "tests that did not run, and may not skip (SKIPS_ALLOWED in scripts/lib.sh):" >&2
        printf '  %s\n' "${skipped[@]}" >&2
        return 1
    fi
    log "nothing skipped (${report#"$ROOT"/})"
}

# The shipped program must be a 32-bit GUI program that needs no MinGW DLL.
check_shipped_exe() {
    local exe="$BUILD/windows-x86/app/ZorvantaConfig.exe"
    file "$exe" | grep -q 'PE32 executable (GUI) Intel 80386' || { echo "not a PE32 GUI program: $exe" >&2; return 1; }
    # A MinGW DLL (libgcc, libstdc++, libwinpthread) is outside the list too.
    check_system_imports i686-w64-mingw32-objdump "$exe" && check_windows7_imports i686-w64-mingw32-objdump "$exe"
}

# The tested 64-bit program imports the same.
check_tested_exe() {
    local exe="$BUILD/windows-x64/app/ZorvantaConfig.exe"
    check_system_imports x86_64-w64-mingw32-objdump "$exe" && check_windows7_imports x86_64-w64-mingw32-objdump "$exe"
}

# No function the exe imports may be one of NEWER_THAN_WINDOWS_7.
check_windows7_imports() {
    local objdump=$1 exe=$2 names name newer=()
    # The rows under each "DLL Name:" line: address, hint, name.
    names=$("$objdump" -p "$exe" | awk '/DLL Name:/ { inside = 1; next } inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }
                                     /^$/ { inside = 0 }') || names=""
    if [ -z "$names" ]; then
        echo "cannot read the imported functions of $exe" >&2
        return 1
    fi
    for name in $names; do
        [[ " ${NEWER_THAN_WINDOWS_7[*]} " == *" $name "* ]] && newer+=("$name")
    done
    if [ ${#newer[@]} -gt 0 ]; then
        echo "$exe imports functions that Windows 7 lacks (look them up at run time): ${newer[*]}" >&2
        return 1
    fi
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

# ---- The 32-bit stage (scripts/test-32bit) ------------------------------------------------
# These machines cannot run i386 programs; qemu user emulation can, once binfmt_misc hands them
# to it. 32-bit Wine runs there in a 64-bit prefix of its own, as WOW64, as on 64-bit Windows.
WINE32=/usr/lib/wine/wine
X86_PREFIX="$BUILD/wineprefix-x86"
X86_PACKAGES=(wine32:i386 qemu-user-static)
# qemu must keep the address space above this free, else 32-bit Wine cannot map its shared
# user data ("c0000018") and stops at once.
export QEMU_RESERVED_VA=0xf7000000
BINFMT=/proc/sys/fs/binfmt_misc
BINFMT_ENTRY=qemu-i386
BINFMT_LOCK=/run/lock/zorvanta-binfmt-qemu-i386.lock
# 32-bit ELF programs for the i386; F: the kernel opens the emulator once, at registration.
BINFMT_RULE=":$BINFMT_ENTRY:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F"

ensure_x86_packages() { install_missing "${X86_PACKAGES[@]}"; }

# The binfmt_misc entry is global to the machine: one run at a time switches it (the lock is
# held until binfmt_restore), and it goes back as it was: an entry that was there stays, and
# stays disabled if it was.
BINFMT_LOCK_FD=""
BINFMT_BEFORE=""     # absent, enabled or disabled; empty: nothing switched yet
BINFMT_MOUNTED=false
binfmt_enable() {
    exec {BINFMT_LOCK_FD}>"$BINFMT_LOCK"
    if ! flock -n "$BINFMT_LOCK_FD"; then
        log "waiting for another run to give back the $BINFMT_ENTRY entry"
        flock -w 7200 "$BINFMT_LOCK_FD" || { echo "the $BINFMT_ENTRY entry stayed locked" >&2; return 1; }
    fi
    if [ ! -e "$BINFMT/register" ]; then
        mount -t binfmt_misc binfmt_misc "$BINFMT" || { echo "cannot mount binfmt_misc on $BINFMT" >&2; return 1; }
        BINFMT_MOUNTED=true
    fi
    if [ -e "$BINFMT/$BINFMT_ENTRY" ]; then
        if head -n 1 "$BINFMT/$BINFMT_ENTRY" | grep -qx enabled; then
            BINFMT_BEFORE=enabled
        else
            BINFMT_BEFORE=disabled
            echo 1 >"$BINFMT/$BINFMT_ENTRY"
        fi
        log "using the $BINFMT_ENTRY entry that was there ($BINFMT_BEFORE): $(grep '^interpreter' "$BINFMT/$BINFMT_ENTRY")"
    else
        BINFMT_BEFORE=absent
        printf '%s' "$BINFMT_RULE" >"$BINFMT/register"
    fi
}

binfmt_restore() {
    case $BINFMT_BEFORE in
        absent) echo -1 >"$BINFMT/$BINFMT_ENTRY" || echo "could not remove the $BINFMT_ENTRY entry" >&2 ;;
        disabled) echo 0 >"$BINFMT/$BINFMT_ENTRY" || echo "could not disable the $BINFMT_ENTRY entry again" >&2 ;;
    esac
    BINFMT_BEFORE=""
    if $BINFMT_MOUNTED; then
        umount "$BINFMT" || echo "could not unmount $BINFMT" >&2
        BINFMT_MOUNTED=false
    fi
    if [ -n "$BINFMT_LOCK_FD" ]; then
        exec {BINFMT_LOCK_FD}>&-
        BINFMT_LOCK_FD=""
    fi
}
