# Shared by the scripts and tests/faults/run. Source it from the repo root. One file per concern
# in scripts/lib/:
#   wine-env.sh   reads scripts/wine.env, the one definition of the Wine environment
#   packages.sh   the Debian packages the scripts need, installed when missing
#   display.sh    an X display: the user's own, or a private Xvfb
#   wine.sh       the throwaway prefixes and their warm servers
#   test-user.sh  the unprivileged test user
#   build.sh      build: the one recipe that configures and builds a preset
#   skips.sh      no test may skip unseen
#   imports.sh    the programs' imports: system DLLs only, nothing newer than Windows 7
#   binfmt.sh     the qemu entry in binfmt_misc for the 32-bit stage

ROOT=$(pwd)
BUILD="$ROOT/build"
# Builds use every core unless the caller says otherwise, also those that cmake --workflow starts.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

log() { printf '== %s\n' "$*"; }

source "$ROOT/scripts/lib/wine-env.sh"
# The test user may be another, chosen by the caller.
wine_env "$ROOT" ZORVANTA_TEST_USER
for _concern in packages display wine test-user build skips imports binfmt; do
    source "$ROOT/scripts/lib/$_concern.sh"
done
unset _concern
