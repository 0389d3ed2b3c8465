# Reads scripts/wine.env, the one definition of the Wine environment (see there). Sourced by
# lib.sh and by the ctest launchers; plain sh, as wine-run and wine32-run are.

# Sets every variable of the file, and exports those it marks. ROOT is the repository's root;
# each NAME given keeps a value the caller set already (a test's own LC_ALL, say), and
# WINEDLLOVERRIDES then keeps the file's entries first and adds the caller's after them.
#   wine_env ROOT [NAME...]
wine_env() {
    local root=$1 line key value given exported
    shift
    while IFS= read -r line || [ -n "$line" ]; do
        case $line in '' | '#'*) continue ;; esac
        exported=false
        case $line in 'export '*) exported=true line=${line#export } ;; esac
        key=${line%%=*} value=${line#*=}
        case $value in ./*) value=$root/${value#./} ;; esac
        eval "given=\${$key:-}"
        case " $* " in
            *" $key "*)
                if [ -z "$given" ]; then
                    :
                elif [ "$key" = WINEDLLOVERRIDES ]; then
                    given=${given#"$value"}
                    given=${given#;}
                    value=$value${given:+;$given}
                else
                    value=$given
                fi
                ;;
        esac
        eval "$key=\$value"
        if $exported; then export "${key?}"; fi
    done <"$root/scripts/wine.env"
}
