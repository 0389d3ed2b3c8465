#pragma once
// Owners of Win32 handles. A traits type per kind names the handle type, the value that means
// "none" and how one is closed.
#include <windows.h>

#include <utility>

namespace zorvanta::win32 {

template <typename Traits>
class Owned {
public:
    using Handle = typename Traits::Handle;

    Owned() = default;
    explicit Owned(Handle handle) noexcept : handle_(handle) {}
    ~Owned() { reset(); }
    Owned(Owned&& other) noexcept : handle_(other.release()) {}
    Owned& operator=(Owned&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;

    Handle get() const noexcept { return handle_; }
    explicit operator bool() const noexcept { return handle_ != Traits::Empty(); }
    void reset(Handle handle = Traits::Empty()) noexcept {
        if (handle_ != Traits::Empty()) Traits::Close(handle_);
        handle_ = handle;
    }
    Handle release() noexcept { return std::exchange(handle_, Traits::Empty()); }
    // For functions that hand out a handle through a pointer (RegOpenKeyEx, OpenProcessToken);
    // the one held so far is closed first.
    Handle* put() noexcept {
        reset();
        return &handle_;
    }

private:
    Handle handle_ = Traits::Empty();
};

// The value that means "none" is what the kind's creating functions return on failure.
template <typename H>
struct NullIsEmpty {
    using Handle = H;
    static Handle Empty() noexcept { return nullptr; }
};
struct InvalidIsEmpty {
    using Handle = HANDLE;
    static Handle Empty() noexcept { return INVALID_HANDLE_VALUE; }
};

// Processes, threads, tokens.
struct KernelHandleTraits : NullIsEmpty<HANDLE> {
    static void Close(Handle h) noexcept { CloseHandle(h); }
};
// Files (CreateFile) and process snapshots (CreateToolhelp32Snapshot).
struct FileHandleTraits : InvalidIsEmpty {
    static void Close(Handle h) noexcept { CloseHandle(h); }
};
// FindFirstFile's searches.
struct FindHandleTraits : InvalidIsEmpty {
    static void Close(Handle h) noexcept { FindClose(h); }
};
struct KeyTraits : NullIsEmpty<HKEY> {
    static void Close(Handle h) noexcept { RegCloseKey(h); }
};
struct ModuleTraits : NullIsEmpty<HMODULE> {
    static void Close(Handle h) noexcept { FreeLibrary(h); }
};
// Fonts, bitmaps, brushes: GDI objects that DeleteObject frees.
template <typename Object>
struct GdiTraits : NullIsEmpty<Object> {
    static void Close(Object h) noexcept { DeleteObject(h); }
};

using OwnedHandle = Owned<KernelHandleTraits>;
using OwnedFile = Owned<FileHandleTraits>;
using OwnedSnapshot = Owned<FileHandleTraits>;
using OwnedFind = Owned<FindHandleTraits>;
using OwnedKey = Owned<KeyTraits>;
using OwnedModule = Owned<ModuleTraits>;
template <typename Object>
using OwnedGdi = Owned<GdiTraits<Object>>;

}  // namespace zorvanta::win32
