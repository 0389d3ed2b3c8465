# Wine's throwaway prefixes and their warm servers. The loader, the server, the prefixes and the
# environment come from scripts/wine.env.

# A Linux path as Windows programs under Wine see it: the Linux root is drive Z:.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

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
