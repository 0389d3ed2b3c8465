# No test may skip unseen: the JUnit reports of the ctest runs are read.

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
        echo "tests that did not run, and may not skip (SKIPS_ALLOWED in scripts/lib/skips.sh):" >&2
        printf '  %s\n' "${skipped[@]}" >&2
        return 1
    fi
    log "nothing skipped (${report#"$ROOT"/})"
}
