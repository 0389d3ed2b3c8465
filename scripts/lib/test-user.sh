# The unprivileged Unix user (ZORVANTA_TEST_USER) the tests of zorvanta_unprivileged_test run as.

# Runs a command as that user, in its own prefix.
AS_TEST_USER="$ROOT/scripts/as-test-user"

# The user, made once, with leave to reach the build tree and to use the X display. Only root can switch users; anyone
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
