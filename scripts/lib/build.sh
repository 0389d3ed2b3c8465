# Configures and builds a preset: the one recipe, which the scripts and tests/faults/run build
# through (scripts/test through its workflow presets too). After the preset's name:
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
