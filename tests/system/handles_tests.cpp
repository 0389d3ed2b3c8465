// The handle owners on real Windows objects, one row per kind, and the owner's bookkeeping
// through a kind that records its closes.
#include <windows.h>
#include <tlhelp32.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/handles.h"

using namespace zorvanta::win32;

namespace {

// The path of the running test program, a file that surely exists, so File and Find can open it.
// GetModuleFileNameA returns the length without the terminator, hence the string is built from n
// characters.
std::string ProgramPath() {
    char path[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    return std::string(path, n);
}

// Asks Windows whether the handle value is valid; the flags themselves are ignored. Windows may
// give a closed handle's value to the next object, so the question has to come before anything
// else is opened.
struct KernelObject {
    static bool IsOpen(HANDLE h) {
        DWORD flags = 0;
        return GetHandleInformation(h, &flags) != 0;
    }
};

// A row: a fresh handle (Open), what Windows returns when the kind's creation fails (Failed,
// against kFailed, written down), and whether a handle is still open.
struct Process : KernelObject {
    using Owner = OwnedHandle;
    static constexpr const char* kName = "Process";
    static inline const HANDLE kFailed = nullptr;
    static HANDLE Open() { return OpenProcess(SYNCHRONIZE, FALSE, GetCurrentProcessId()); }
    // Process id 0 cannot be opened, so the call fails, and OpenProcess reports failure as null.
    static HANDLE Failed() { return OpenProcess(SYNCHRONIZE, FALSE, 0); }
};

struct File : KernelObject {
    using Owner = OwnedFile;
    static constexpr const char* kName = "File";
    // CreateFileA reports failure as INVALID_HANDLE_VALUE, not null, so an owner that took null
    // for empty would try to close a failed open.
    static inline const HANDLE kFailed = INVALID_HANDLE_VALUE;
    // Sharing everything lets the test hold two handles to the same file at once, while the
    // program is running from it.
    static HANDLE Open() {
        return CreateFileA(ProgramPath().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, 0, nullptr);
    }
    static HANDLE Failed() {
        return CreateFileA("C:\\zvt-no-such-folder\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    }
};

struct Snapshot : KernelObject {
    using Owner = OwnedSnapshot;
    static constexpr const char* kName = "Snapshot";
    static inline const HANDLE kFailed = INVALID_HANDLE_VALUE;
    static HANDLE Open() { return CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0); }
    static HANDLE Failed() { return CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, 0xFFFFFFF0); }  // no such process
};

// Not a KernelObject: a search handle is closed by FindClose and GetHandleInformation can't judge
// it, so this row brings its own IsOpen.
struct Find {
    using Owner = OwnedFind;
    static constexpr const char* kName = "Find";
    static inline const HANDLE kFailed = INVALID_HANDLE_VALUE;
    // The path has no wildcard, so the search matches one file and FindFirstFileA already uses it
    // up.
    static HANDLE Open() {
        WIN32_FIND_DATAA found;
        return FindFirstFileA(ProgramPath().c_str(), &found);
    }
    static HANDLE Failed() {
        WIN32_FIND_DATAA found;
        return FindFirstFileA("C:\\zvt-no-such-folder\\*", &found);
    }
    // A search that is still open has merely run out of names.
    static bool IsOpen(HANDLE h) {
        WIN32_FIND_DATAA found;
        // Each call moves the search on, which does no harm here. On a closed handle the error is
        // a different one from ERROR_NO_MORE_FILES.
        return FindNextFileA(h, &found) || GetLastError() == ERROR_NO_MORE_FILES;
    }
};

struct Key {
    using Owner = OwnedKey;
    static constexpr const char* kName = "Key";
    static inline const HKEY kFailed = nullptr;
    static HKEY Open() {
        HKEY key = nullptr;
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software", 0, KEY_READ, &key);
        return key;
    }
    // What a failed open leaves in its out-parameter, whatever was there before.
    static HKEY Failed() {
        // Starts from a value that isn't null, so the null compared with kFailed must have been
        // written by the failed call.
        HKEY key = HKEY_CLASSES_ROOT;
        RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\zvt-no-such-key", 0, KEY_READ, &key);
        return key;
    }
    // With no outputs asked for, the query only tells whether the key handle is still accepted.
    static bool IsOpen(HKEY h) {
        return RegQueryInfoKeyA(h, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr) == ERROR_SUCCESS;
    }
};

// Loaded as data, a module is a mapping of its own, gone once freed.
struct Module {
    using Owner = OwnedModule;
    static constexpr const char* kName = "Module";
    static inline const HMODULE kFailed = nullptr;
    // The test frees one of two loads and expects the other to stay, so the two must not share one
    // mapping.
    static HMODULE Open() {
        char path[MAX_PATH];
        GetSystemDirectoryA(path, MAX_PATH);
        return LoadLibraryExA((std::string(path) + "\\msimg32.dll").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    }
    static HMODULE Failed() { return LoadLibraryExA("zvt-no-such.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE); }
    static bool IsOpen(HMODULE h) {
        // The low bits of a data module's handle only mark it as such.
        const auto base = reinterpret_cast<const void*>(reinterpret_cast<UINT_PTR>(h) & ~UINT_PTR{3});
        MEMORY_BASIC_INFORMATION info{};
        // VirtualQuery returns 0 when it fails; after the module is freed its address range reads
        // as MEM_FREE.
        return VirtualQuery(base, &info, sizeof info) && info.State != MEM_FREE;
    }
};

struct Font {
    using Owner = OwnedGdi<HFONT>;
    static constexpr const char* kName = "Font";
    static inline const HFONT kFailed = nullptr;
    static HFONT Open() {
        LOGFONTA font{};
        font.lfHeight = -11;
        lstrcpyA(font.lfFaceName, "Tahoma");
        return CreateFontIndirectA(&font);
    }
    static HFONT Failed() { return CreateFontIndirectA(nullptr); }
    // GetObjectType gives 0 for a handle that no longer names a GDI object.
    static bool IsOpen(HFONT h) { return GetObjectType(h) != 0; }
};

template <typename Row>
class HandleKind : public testing::Test {};

using Kinds = testing::Types<Process, File, Snapshot, Find, Key, Module, Font>;

// Puts kName in the test names, as in HandleKind/Font, where GoogleTest would otherwise use the
// row's index.
struct KindName {
    template <typename Row>
    static std::string GetName(int) {
        return Row::kName;
    }
};

TYPED_TEST_SUITE(HandleKind, Kinds, KindName);

}  // namespace

TYPED_TEST(HandleKind, EmptyIsTheFailureValueAndEachHandleIsClosedOnceByItsLastOwner) {
    using Row = TypeParam;
    using Owner = typename Row::Owner;
    // Compares what Windows really returns with the written value first; the next two checks then
    // hold the owner's empty value to the same one.
    EXPECT_EQ(Row::Failed(), Row::kFailed);
    EXPECT_EQ(Owner().get(), Row::kFailed);
    EXPECT_FALSE(Owner(Row::Failed()));

    // Both are opened before any is closed, so they have different values and closing the first
    // can't be hidden by reuse.
    const auto first = Row::Open();
    const auto second = Row::Open();
    ASSERT_TRUE(Row::IsOpen(first));
    ASSERT_TRUE(Row::IsOpen(second));
    {
        // Outlives the inner block, so the first handle must survive the destruction of the two
        // owners it passed through.
        Owner last;
        {
            Owner owner(first);
            ASSERT_TRUE(owner);
            Owner moved(std::move(owner));
            last = std::move(moved);
            EXPECT_FALSE(owner);
            EXPECT_FALSE(moved);
        }
        EXPECT_TRUE(Row::IsOpen(first)) << "closed by an owner it was moved away from";
        EXPECT_EQ(last.get(), first);
        // Closes the first handle and takes the second, which then closes at the end of this
        // block.
        last.reset(second);
        EXPECT_FALSE(Row::IsOpen(first)) << "not closed when its owner took another";
        EXPECT_TRUE(Row::IsOpen(second));
    }
    EXPECT_FALSE(Row::IsOpen(second)) << "not closed with its owner";
}

namespace {

// A kind whose handles are plain numbers, with 0 as empty. Close appends to a shared list, so the
// test can check the order of closes as well as their number.
struct Recorded {
    using Handle = int;
    static Handle Empty() { return 0; }
    static void Close(Handle h) { closed.push_back(h); }
    static inline std::vector<int> closed;
};

}  // namespace

TEST(Owned, ClosesEachHandleOnceAndNeverTheEmptyValue) {
    using Owner = Owned<Recorded>;
    Recorded::closed.clear();
    {
        // Both hold 0, and no 0 may appear in the list when they are destroyed.
        const Owner empty, failed(0);
        Owner a(1);
        Owner b(std::move(a));
        // Handle 1 goes from a to b and back, into an owner that is empty by then, so nothing is
        // closed.
        a = std::move(b);
        Owner c(2);
        // Closes 2, the first entry in the list.
        c.reset(3);
        // Leaves c empty without closing 3, so the put below has nothing to close and 3 stays out
        // of the list.
        EXPECT_EQ(c.release(), 3);  // the caller's now
        *c.put() = 4;
        // a still owns 1, so taking 4 closes 1 and the list becomes 2, 1.
        a = std::move(c);
        EXPECT_EQ(Recorded::closed, (std::vector<int>{2, 1}));
        // put closes the 4 that a holds and hands out an emptied slot, ready for a call that
        // writes a handle there.
        EXPECT_EQ(*a.put(), 0);
        EXPECT_EQ(Recorded::closed, (std::vector<int>{2, 1, 4}));
        // a is empty after put, so this closes nothing; 5 is closed when a leaves the block.
        a.reset(5);
    }
    EXPECT_EQ(Recorded::closed, (std::vector<int>{2, 1, 4, 5}));
}
