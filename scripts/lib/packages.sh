# The Debian packages the scripts need, installed when missing.

PACKAGES=(git cmake make file g++ g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix wine wine64 fonts-wine
          fonts-liberation xvfb xauth xdotool imagemagick googletest binutils-mingw-w64-i686
          binutils-mingw-w64-x86-64 libstb-dev acl clang-format-14)

# The 32-bit stage (scripts/test-32bit) adds these.
X86_PACKAGES=(wine32:i386 qemu-user-static)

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

ensure_x86_packages() { install_missing "${X86_PACKAGES[@]}"; }
