# The 32-bit stage (scripts/test-32bit): these machines cannot run i386 programs; qemu user
# emulation can, once binfmt_misc hands them to it. 32-bit Wine runs there in a 64-bit prefix of
# its own, as WOW64, as on 64-bit Windows. The emulator and its setting come from scripts/wine.env.

BINFMT=/proc/sys/fs/binfmt_misc
BINFMT_ENTRY=qemu-i386
BINFMT_LOCK=/run/lock/zorvanta-binfmt-qemu-i386.lock
# 32-bit ELF programs for the i386; F: the kernel opens the emulator once, at registration.
BINFMT_RULE=":$BINFMT_ENTRY:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:$QEMU_I386:F"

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
    # From here on, every i386 program goes through qemu.
    export QEMU_RESERVED_VA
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
