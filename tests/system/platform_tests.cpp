// The Win32 adapter against the real registry, profile and file functions as Wine provides them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/config_ini_table.h"
#include "core/apply.h"
#include "core/errors.h"
#include "core/paths.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/internal.h"
#include "platform/library_files.h"
#include "platform/messages.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_dll.h"
#include "platform/system_state.h"
#include "platform/wide.h"
#include "support/wine_env.h"

#include <sddl.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using zorvanta::AppError;
using zorvanta::FileStatus;
using zorvanta::FolderListing;
using zorvanta::KeyAccess;
using zorvanta::ListStatus;
using zorvanta::LoadStatus;
using zorvanta::RootKey;
using zorvanta::win32::OwnedFile;
using zorvanta::win32::OwnedKey;
using zorvanta::win32::OwnedSnapshot;
using zorvanta::win32::Win32FileSystem;
using zorvanta::win32::Win32ProfileReader;
using zorvanta::win32::Win32Registry;
using namespace testenv;

const std::string kBase = "SOFTWARE\\trevalix\\zvt-platform";
const std::string kInvalidType = "Ung\xC3\xBCltiger Datentyp f\xC3\xBCr '";

// What a read gives: the text, or the error's text after "throws ".
std::string ReadOutcome(Win32Registry& reg, const std::string& name) {
    try {
        return reg.ReadString(name);
    } catch (const AppError& e) {
        return std::string("throws ") + e.what();
    }
}

// ---------------------------------------------------------------- registry: opening keys

// base\A\A1 and base\B, each with a value "Id" naming the key.
class RegistryPaths : public testing::Test {
protected:
    RegistryPaths() {
        base_.SetString("Id", "base");
        a_.SetString("Id", "A");
        a1_.SetString("Id", "A1");
        b_.SetString("Id", "B");
        reg_.SetRoot(RootKey::LocalMachine);
    }
    TestKey base_{HKEY_LOCAL_MACHINE, kBase};
    TestKey a_{HKEY_LOCAL_MACHINE, kBase + "\\A"};
    TestKey a1_{HKEY_LOCAL_MACHINE, kBase + "\\A\\A1"};
    TestKey b_{HKEY_LOCAL_MACHINE, kBase + "\\B"};
    Win32Registry reg_{KeyAccess::ReadWrite};
};

TEST_F(RegistryPaths, LeadingBackslashStartsAtTheRootEvenWithAKeyOpen) {
    ASSERT_TRUE(reg_.OpenKey("\\" + kBase + "\\A\\"));
    EXPECT_EQ(reg_.ReadString("Id"), "A");
    ASSERT_TRUE(reg_.OpenKey("\\" + kBase + "\\B"));
    EXPECT_EQ(reg_.ReadString("Id"), "B");
}

TEST_F(RegistryPaths, PathWithoutBackslashStartsAtTheOpenKeyOrAtTheRoot) {
    ASSERT_TRUE(reg_.OpenKey(kBase));  // nothing open yet: from the root
    EXPECT_EQ(reg_.ReadString("Id"), "base");
    ASSERT_TRUE(reg_.OpenKey("A"));
    EXPECT_EQ(reg_.ReadString("Id"), "A");
    ASSERT_TRUE(reg_.OpenKey("a1\\"));  // letter case and a closing backslash do not matter
    EXPECT_EQ(reg_.ReadString("Id"), "A1");
    // "B" lies beside A, not below A1.
    EXPECT_FALSE(reg_.OpenKey("B"));
    EXPECT_EQ(reg_.ReadString("Id"), "A1");
}

TEST_F(RegistryPaths, FailedOpenKeepsThePreviousKeyAndCreatesNothing) {
    ASSERT_TRUE(reg_.OpenKey("\\" + kBase + "\\A"));
    for (const std::string& path :
         {std::string("Missing"), "\\" + kBase + "\\Missing\\", "\\" + kBase + "\\A\\Missing\\Deeper"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(reg_.OpenKey(path));
        EXPECT_EQ(reg_.ReadString("Id"), "A");
        EXPECT_EQ(WriteOutcome(reg_, "Written", "x"), "written");  // still the open key
    }
    EXPECT_TRUE(a_.Get("Written"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kBase + "\\A\\Missing"));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kBase + "\\Missing"));
}

TEST_F(RegistryPaths, SetRootClosesTheOpenKey) {
    ASSERT_TRUE(reg_.OpenKey("\\" + kBase + "\\A"));
    reg_.SetRoot(RootKey::LocalMachine);
    EXPECT_FALSE(reg_.HasValue("Id"));
    EXPECT_EQ(reg_.ReadString("Id"), "");
    EXPECT_EQ(WriteOutcome(reg_, "Id", "x"), "throws Konnte Daten f\xC3\xBCr 'Id' nicht setzen");
    EXPECT_FALSE(reg_.OpenKey("A"));  // relative again to the root
    EXPECT_EQ(a_.Get("Id")->second, std::string("A\0", 2));
}

TEST(Registry, NewObjectStartsAtCurrentUser) {
    TestKey key(HKEY_CURRENT_USER, "Software\\trevalix\\zvt-platform-cu");
    key.SetString("Id", "cu");
    Win32Registry reg{KeyAccess::ReadWrite};
    ASSERT_TRUE(reg.OpenKey("Software\\trevalix\\zvt-platform-cu"));
    EXPECT_EQ(reg.ReadString("Id"), "cu");
}

// A key made in the 64-bit view only, removed again afterwards.
class Key64 {
public:
    explicit Key64(const std::string& path) : path_(path) {
        OwnedKey key;
        EXPECT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY,
                                  nullptr, key.put(), nullptr),
                  ERROR_SUCCESS);
        RegSetValueExA(key.get(), "Id", 0, REG_SZ, reinterpret_cast<const BYTE*>("64"), 3);
    }
    ~Key64() { RegDeleteKeyExA(HKEY_LOCAL_MACHINE, path_.c_str(), KEY_WOW64_64KEY, 0); }

private:
    std::string path_;
};

TEST(Registry, AddressesThe32BitView) {
    const std::string only64 = "SOFTWARE\\trevalix-zvt64";
    Key64 key64(only64);
    TestKey key32(HKEY_LOCAL_MACHINE, kBase);
    key32.SetString("Id", "32");

    Win32Registry reg{KeyAccess::ReadWrite};
    reg.SetRoot(RootKey::LocalMachine);
    EXPECT_FALSE(reg.OpenKey("\\" + only64));
    ASSERT_TRUE(reg.OpenKey("\\" + kBase));
    EXPECT_EQ(reg.ReadString("Id"), "32");
}

// ---------------------------------------------------------------- registry: values

TEST(RegistryRead, ValueTypesAndData) {
    const DWORD one = 1;
    const unsigned long long big = 1;
    struct Case {
        const char* name;
        DWORD type;
        std::string data;
        std::string expected;
    };
    const Case cases[] = {
        {"Sz", REG_SZ, std::string("late\0", 5), "late"},
        {"Expand", REG_EXPAND_SZ, std::string("%SystemRoot%\\x\0", 15), "%SystemRoot%\\x"},
        {"NoNul", REG_SZ, "late", "late"},
        {"EmbeddedNul", REG_SZ, std::string("ab\0cd\0", 6), "ab"},
        {"OnlyNul", REG_SZ, std::string("\0", 1), ""},
        {"NoData", REG_SZ, "", ""},
        {"Ansi", REG_SZ, std::string("Gr\xFC\xDF\0", 5), "Gr\xC3\xBC\xC3\x9F"},  // stored through the code page
        {"Dword", REG_DWORD, std::string(reinterpret_cast<const char*>(&one), 4), "throws " + kInvalidType + "Dword'"},
        {"Qword", REG_QWORD, std::string(reinterpret_cast<const char*>(&big), 8), "throws " + kInvalidType + "Qword'"},
        {"Binary", REG_BINARY, "late", "throws " + kInvalidType + "Binary'"},
        {"Multi", REG_MULTI_SZ, std::string("late\0\0", 6), "throws " + kInvalidType + "Multi'"},
        {"None", REG_NONE, "late", "throws " + kInvalidType + "None'"},
        {"EmptyBinary", REG_BINARY, "", ""},
        {"EmptyDword", REG_DWORD, "", ""},
    };
    TestKey key(HKEY_LOCAL_MACHINE, kBase);
    for (const Case& c : cases) key.SetRaw(c.name, c.type, c.data);

    Win32Registry reg{KeyAccess::ReadWrite};
    reg.SetRoot(RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\" + kBase + "\\"));
    for (const Case& c : cases) EXPECT_EQ(ReadOutcome(reg, c.name), c.expected) << c.name;
    EXPECT_EQ(ReadOutcome(reg, "sz"), "late");  // value names ignore letter case
    EXPECT_EQ(ReadOutcome(reg, "Absent"), "");
    EXPECT_FALSE(reg.HasValue("Absent"));
    EXPECT_TRUE(reg.HasValue("Dword"));
}

// A value set directly on HKEY_CURRENT_USER, removed again afterwards.
class RootValue {
public:
    RootValue() { RegSetValueExA(HKEY_CURRENT_USER, kName, 0, REG_SZ, reinterpret_cast<const BYTE*>("root"), 5); }
    ~RootValue() { RegDeleteValueA(HKEY_CURRENT_USER, kName); }
    static constexpr const char* kName = "zvt-platform-probe";
};

TEST(RegistryRead, NoOpenKeyMeansNoValuesNotTheRootsValues) {
    RootValue rootValue;
    ASSERT_EQ(RegQueryValueExA(HKEY_CURRENT_USER, RootValue::kName, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    Win32Registry reg{KeyAccess::ReadWrite};
    EXPECT_EQ(ReadOutcome(reg, RootValue::kName), "");
    EXPECT_FALSE(reg.HasValue(RootValue::kName));
    EXPECT_EQ(WriteOutcome(reg, RootValue::kName, "x"),
              std::string("throws Konnte Daten f\xC3\xBCr '") + RootValue::kName + "' nicht setzen");
    reg.SetRoot(RootKey::LocalMachine);
    EXPECT_FALSE(reg.OpenKey("\\" + kBase + "-missing"));
    EXPECT_EQ(ReadOutcome(reg, "Season"), "");
}

TEST(RegistryRead, VeryLongString) {
    std::string text(100 * 1024, 'x');
    for (std::size_t i = 0; i < text.size(); i += 97) text[i] = static_cast<char>('a' + i % 26);
    TestKey key(HKEY_LOCAL_MACHINE, kBase);
    key.SetString("Long", text);
    Win32Registry reg{KeyAccess::ReadWrite};
    reg.SetRoot(RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\" + kBase));
    EXPECT_EQ(reg.ReadString("Long"), text);
}

TEST(RegistryWrite, StoresRegSzWithItsNulAndReplacesOtherTypes) {
    TestKey key(HKEY_LOCAL_MACHINE, kBase);
    key.SetDword("Season", 7);
    key.SetRaw("Static", REG_BINARY, "xyz");
    Win32Registry reg{KeyAccess::ReadWrite};
    reg.SetRoot(RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\" + kBase + "\\"));

    reg.WriteString("Season", "late");
    reg.WriteString("Static", "");
    reg.WriteString("Lights", "f\xC3\xBCr");
    reg.WriteString("LOD85", "\xC5\x81\xE6\x9D\xB1");
    // Read back through the code page, as the ANSI calls stored it before: the same data.
    EXPECT_EQ(key.Get("Season"), std::make_pair(DWORD{REG_SZ}, std::string("late\0", 5)));
    EXPECT_EQ(key.Get("Static"), std::make_pair(DWORD{REG_SZ}, std::string("\0", 1)));
    EXPECT_EQ(key.Get("Lights"), std::make_pair(DWORD{REG_SZ}, std::string("f\xFCr\0", 4)));
    EXPECT_EQ(reg.ReadString("Lights"), "f\xC3\xBCr");
    // Beyond the code page: the letters themselves, in UTF-16 with the closing NUL.
    OwnedKey raw;
    ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\trevalix\\zvt-platform", 0, KEY_READ | KEY_WOW64_32KEY,
                            raw.put()),
              ERROR_SUCCESS);
    BYTE data[16] = {};
    DWORD type = 0, size = sizeof data;
    ASSERT_EQ(RegQueryValueExW(raw.get(), L"LOD85", nullptr, &type, data, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), std::string("\x41\x01\x71\x67\0\0", 6));
    EXPECT_EQ(reg.ReadString("LOD85"), "\xC5\x81\xE6\x9D\xB1");
}

// Windows refuses a write through a handle opened for reading, as the installer's key refuses a
// standard user; the doubles do the same (core's doubles_tests).
TEST(RegistryWrite, FailsThroughAKeyOpenedForReading) {
    TestKey key(HKEY_LOCAL_MACHINE, kBase + "-read");
    key.SetString("Season", "early");
    Win32Registry reg{KeyAccess::Read};
    reg.SetRoot(RootKey::LocalMachine);
    ASSERT_TRUE(reg.OpenKey("\\" + kBase + "-read\\"));
    EXPECT_EQ(reg.ReadString("Season"), "early");
    EXPECT_EQ(WriteOutcome(reg, "Season", "late"), "throws Konnte Daten f\xC3\xBCr 'Season' nicht setzen");
    EXPECT_EQ(key.Get("Season")->second, std::string("early\0", 6));
}

TEST(RegistryWrite, FailsWithoutAnOpenKey) {
    Win32Registry fresh{KeyAccess::ReadWrite};
    EXPECT_EQ(WriteOutcome(fresh, "Season", "early"), "throws Konnte Daten f\xC3\xBCr 'Season' nicht setzen");

    Win32Registry failedOpen{KeyAccess::ReadWrite};
    failedOpen.SetRoot(RootKey::LocalMachine);
    EXPECT_FALSE(failedOpen.OpenKey("\\" + kBase + "-missing\\"));
    EXPECT_EQ(WriteOutcome(failedOpen, "LOD85", "true"), "throws Konnte Daten f\xC3\xBCr 'LOD85' nicht setzen");
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kBase + "-missing"));
}

// ---------------------------------------------------------------- file system

class Files : public testing::Test {
protected:
    std::string At(const std::string& name) const { return folder_.path() + name; }
    TempFolder folder_{"files"};
    Win32FileSystem fs_;
};

TEST_F(Files, RenameMatchesTheSourceInAnyCaseAndGivesTheTargetItsExactName) {
    WriteBytes(At("AF2_NZWD.BGL"), "wd");
    EXPECT_TRUE(fs_.Rename(At("af2_nzwd.bgl"), At("AF2_NZWD.off")));
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("AF2_NZWD.off"));
    EXPECT_TRUE(fs_.Rename(At("AF2_NZWD.OFF"), At("AF2_NZWD.bgl")));
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("AF2_NZWD.bgl"));
    EXPECT_EQ(ReadBytes(At("AF2_NZWD.bgl")), "wd");
}

TEST_F(Files, RenameNeverOverwritesAndFailsWithoutASource) {
    WriteBytes(At("a.bgl"), "on");
    WriteBytes(At("A.OFF"), "off");
    EXPECT_FALSE(fs_.Rename(At("a.bgl"), At("a.off")));  // target present in other case
    EXPECT_FALSE(fs_.Rename(At("a.bgl"), At("A.OFF")));  // target present exactly
    EXPECT_FALSE(fs_.Rename(At("b.bgl"), At("b.off")));  // no source
    EXPECT_FALSE(fs_.Rename(At("a.bgl"), At("missing\\a.off")));
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("A.OFF", "a.bgl"));
    EXPECT_EQ(ReadBytes(At("a.bgl")), "on");
    EXPECT_EQ(ReadBytes(At("A.OFF")), "off");
}

// Only a folder that is not there counts as missing; any other failure keeps the system's reason.
TEST_F(Files, ListFilesGivesPlainFilesOnlyOrWhyNot) {
    struct Case {
        std::string folder;
        ListStatus status;
        std::uint32_t error;
        const char* systemText;
    };
    WriteBytes(At("plain"), "a file where a folder is looked for");
    const Case cases[] = {
        {At("missing\\"), ListStatus::FolderMissing, 0, ""},
        {At("missing\\deeper\\"), ListStatus::FolderMissing, 0, ""},
        {At("plain\\"), ListStatus::Failed, 123, "Invalid name"},  // a file in the folder's place, as Wine says it
        {At("a<b\\"), ListStatus::Failed, 123, "Invalid name"},
    };
    for (const Case& c : cases) {
        const FolderListing listing = fs_.ListFiles(c.folder);
        EXPECT_EQ(static_cast<int>(listing.status), static_cast<int>(c.status)) << c.folder;
        EXPECT_EQ(listing.systemError, c.error) << c.folder;
        EXPECT_EQ(listing.systemText, c.systemText) << c.folder;
        EXPECT_THAT(listing.names, IsEmpty()) << c.folder;
    }
    DeleteFileA(At("plain").c_str());

    FolderListing empty = fs_.ListFiles(folder_.path());
    EXPECT_EQ(empty.status, ListStatus::Listed);
    EXPECT_THAT(empty.names, IsEmpty());
    WriteBytes(At("One.BGL"), "1");
    WriteBytes(At("two.off"), "2");
    ASSERT_TRUE(CreateDirectoryA(At("Sub.bgl").c_str(), nullptr));
    WriteBytes(At("Sub.bgl\\inner.bgl"), "3");
    const FolderListing listed = fs_.ListFiles(folder_.path());
    EXPECT_EQ(listed.status, ListStatus::Listed);
    auto names = listed.names;
    std::sort(names.begin(), names.end());
    EXPECT_THAT(names, ElementsAre("One.BGL", "two.off"));
}

TEST_F(Files, LoadOutcomes) {
    const std::string bytes("[TERRAIN]\r\nLOD_RADIUS=4.5\0\xFF\n", 27);
    WriteBytes(At("FSX.cfg"), bytes);
    WriteBytes(At("empty.cfg"), "");
    ASSERT_TRUE(CreateDirectoryA(At("folder").c_str(), nullptr));

    auto loaded = fs_.Load(At("fsx.CFG"));
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.bytes, bytes);
    loaded = fs_.Load(At("empty.cfg"));
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.bytes, "");
    EXPECT_EQ(fs_.Load(At("absent.cfg")).status, LoadStatus::Missing);
    EXPECT_EQ(fs_.Load(At("missing\\FSX.cfg")).status, LoadStatus::Failed);
    EXPECT_EQ(fs_.Load(At("folder")).status, LoadStatus::Failed);
}

TEST_F(Files, LoadFailsWhileAnotherHandleHoldsTheFileUnshared) {
    WriteBytes(At("FSX.cfg"), "x");
    OwnedFile held(
        CreateFileA(At("FSX.cfg").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    EXPECT_EQ(fs_.Load(At("FSX.cfg")).status, LoadStatus::Failed);
    held.reset();
    EXPECT_EQ(fs_.Load(At("FSX.cfg")).status, LoadStatus::Loaded);
}

// Another program holding the file open while it is read: FSX.cfg by the apply's load, a library
// file by the check's shared read, config.ini by the start's. Writing while sharing the read is
// no obstacle; holding the right to delete shuts out all but the library's read.
TEST_F(Files, AFileHeldOpenByAnotherProgramIsReadOrSaidInUse) {
    enum class Hold { WritingSharingRead, WritingSharingAll, WritingUnshared, LockedRange };
    struct Case {
        const char* name;
        Hold hold;
        FileStatus load;      // FSX.cfg; Ok: loaded
        FileStatus shared;    // a library file; Ok: loaded
        const char* version;  // config.ini's value
    };
    const Case cases[] = {
        {"open for writing, sharing the read", Hold::WritingSharingRead, FileStatus::Ok, FileStatus::Ok, "9.1"},
        {"open for writing and deleting, sharing all", Hold::WritingSharingAll, FileStatus::InUse, FileStatus::Ok,
         "(default)"},
        {"open for writing, sharing nothing", Hold::WritingUnshared, FileStatus::InUse, FileStatus::InUse, "(default)"},
        // Wine (8.0) reads through another handle's lock; Windows refuses the read after the open
        // with ERROR_LOCK_VIOLATION, which the read gives as InUse.
        {"a byte-range lock over the bytes", Hold::LockedRange, FileStatus::Ok, FileStatus::Ok, "9.1"},
    };
    const std::string bytes = "[General]\r\nVersion=9.1\r\n";
    WriteBytes(At("config.ini"), bytes);
    zorvanta::win32::Win32LibraryFiles library(zorvanta::win32::LoadSystemDll);
    Win32ProfileReader profile;
    for (const Case& c : cases) {
        const DWORD access = GENERIC_READ | GENERIC_WRITE | (c.hold == Hold::WritingSharingAll ? DELETE : 0);
        const DWORD share = c.hold == Hold::WritingSharingRead ? FILE_SHARE_READ
                            : c.hold == Hold::WritingUnshared  ? 0
                                                               : FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
        const OwnedFile held(CreateFileA(At("config.ini").c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
        ASSERT_TRUE(held) << c.name;
        OVERLAPPED at{};
        if (c.hold == Hold::LockedRange) {
            ASSERT_TRUE(LockFileEx(held.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at));
        }
        for (const auto& [read, expected] : {std::pair(fs_.Load(At("config.ini")), c.load),
                                             std::pair(library.ReadShared(At("config.ini"), 100), c.shared)}) {
            EXPECT_EQ(read.status, expected == FileStatus::Ok ? LoadStatus::Loaded : LoadStatus::Failed) << c.name;
            EXPECT_EQ(read.cause, expected) << c.name;
            EXPECT_EQ(read.bytes, expected == FileStatus::Ok ? bytes : "") << c.name;
        }
        EXPECT_EQ(profile.ReadString(At("config.ini"), "General", "Version", "(default)"), c.version) << c.name;
        if (c.hold == Hold::LockedRange) UnlockFileEx(held.get(), 0, 1, 0, &at);
    }
}

// A read refused after the open, as only Windows refuses one (another program's byte-range
// lock, a share gone): the read fails with the system's cause and no bytes; a file cut short
// meanwhile fails without a cause of its own.
BOOL WINAPI LockedRead(HANDLE, void*, DWORD, DWORD* got, OVERLAPPED*) {
    *got = 0;
    SetLastError(ERROR_LOCK_VIOLATION);
    return FALSE;
}
BOOL WINAPI ShareGoneRead(HANDLE, void*, DWORD, DWORD* got, OVERLAPPED*) {
    *got = 0;
    SetLastError(ERROR_NETNAME_DELETED);
    return FALSE;
}
BOOL WINAPI SilentlyFailedRead(HANDLE, void*, DWORD, DWORD* got, OVERLAPPED*) {
    *got = 0;
    SetLastError(ERROR_SUCCESS);
    return FALSE;
}
BOOL WINAPI CutShortRead(HANDLE, void*, DWORD, DWORD* got, OVERLAPPED*) {
    *got = 0;
    return TRUE;
}

TEST_F(Files, AReadRefusedAfterTheOpenSaysWhy) {
    struct Case {
        const char* name;
        zorvanta::win32::ReadCall read;
        FileStatus cause;
    };
    const Case cases[] = {
        {"another program's byte-range lock", LockedRead, FileStatus::InUse},
        {"the share gone", ShareGoneRead, FileStatus::DriveMissing},
        {"refused without an error", SilentlyFailedRead, FileStatus::Other},
        {"cut short meanwhile", CutShortRead, FileStatus::Ok},
    };
    WriteBytes(At("FSX.cfg"), "[TERRAIN]\r\n");
    for (const Case& c : cases) {
        const zorvanta::LoadedFile file = zorvanta::win32::ReadWhole(At("FSX.cfg"), FILE_SHARE_READ, 100, {}, c.read);
        EXPECT_EQ(file.status, LoadStatus::Failed) << c.name;
        EXPECT_EQ(file.cause, c.cause) << c.name;
        if (c.cause != FileStatus::Ok) {
            EXPECT_EQ(file.bytes, "") << c.name;
        }
    }
}

// A read's limit holds the file of exactly its size, and refuses one byte more, unread.
TEST_F(Files, AFileOfTheReadsLimitIsReadAndOneByteMoreIsNot) {
    zorvanta::win32::Win32LibraryFiles library(zorvanta::win32::LoadSystemDll);
    const std::string limit(100, 'x');
    WriteBytes(At("scenery.cfg"), limit);
    zorvanta::LoadedFile read = library.ReadShared(At("scenery.cfg"), 100);
    EXPECT_EQ(read.status, LoadStatus::Loaded);
    EXPECT_EQ(read.bytes, limit);
    WriteBytes(At("scenery.cfg"), limit + "y");
    read = library.ReadShared(At("scenery.cfg"), 100);
    EXPECT_EQ(read.status, LoadStatus::Failed);
    EXPECT_EQ(read.cause, FileStatus::TooLarge);
    EXPECT_EQ(read.bytes, "");
}

TEST_F(Files, TerrainWriteFailsForAMissingFolderAndCreatesNothing) {
    const std::string path = At("Microsoft\\FSX\\FSX.cfg");
    EXPECT_EQ(zorvanta::WriteTerrainRadius(fs_, path, "8.500000").status, FileStatus::NotFound);
    EXPECT_THAT(FileNames(folder_.path()), IsEmpty());
    EXPECT_FALSE(Exists(At("Microsoft")));
}

TEST_F(Files, StoreCreatesAndReplaces) {
    EXPECT_TRUE(fs_.Store(At("new.cfg"), "first", std::nullopt));
    EXPECT_EQ(ReadBytes(At("new.cfg")), "first");
    EXPECT_TRUE(fs_.Store(At("new.cfg"), std::string("second\0\r\n", 9), "first"));
    EXPECT_EQ(ReadBytes(At("new.cfg")), std::string("second\0\r\n", 9));
    EXPECT_TRUE(fs_.Store(At("new.cfg"), "", std::string("second\0\r\n", 9)));
    EXPECT_EQ(ReadBytes(At("new.cfg")), "");
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("new.cfg"));
}

TEST_F(Files, StoreKeepsTheReplacedFileItsNameAndAttributes) {
    WriteBytes(At("FSX.cfg"), "old");
    ASSERT_TRUE(SetFileAttributesA(At("FSX.cfg").c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_EQ(GetFileAttributesA(At("FSX.cfg").c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD{FILE_ATTRIBUTE_HIDDEN});

    EXPECT_TRUE(fs_.Store(At("fsx.CFG"), "new", "old"));
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("FSX.cfg"));
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), "new");
    const DWORD attributes = GetFileAttributesA(At("FSX.cfg").c_str());
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_HIDDEN) << attributes;
    EXPECT_TRUE(attributes & FILE_ATTRIBUTE_ARCHIVE) << attributes;
}

// Which of the old file's attributes the new content has, as Wine keeps them.
TEST_F(Files, StoreKeepsTheAttributesThatWineKeeps) {
    struct Case {
        DWORD before;
        DWORD after;
    };
    // clang-format off
    const Case cases[] = {
        {FILE_ATTRIBUTE_NORMAL,                          FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_ARCHIVE,                         FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_HIDDEN,                          FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {FILE_ATTRIBUTE_SYSTEM,                          FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE},
    };
    // clang-format on
    for (const Case& c : cases) {
        WriteBytes(At("FSX.cfg"), "old");
        ASSERT_TRUE(SetFileAttributesA(At("FSX.cfg").c_str(), c.before));
        EXPECT_TRUE(fs_.Store(At("FSX.cfg"), "new", "old")) << c.before;
        EXPECT_EQ(GetFileAttributesA(At("FSX.cfg").c_str()), c.after) << c.before;
        SetFileAttributesA(At("FSX.cfg").c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

// FSX.cfg as a symbolic link to a file elsewhere (settings on another drive, or one file for
// several installations): the file it names is replaced, keeps its attributes, and the link
// stays a link; nothing is left beside either.
TEST_F(Files, StoreThroughASymbolicLinkReplacesTheFileItNames) {
    ASSERT_TRUE(CreateDirectoryA(At("elsewhere").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(At("FSX").c_str(), nullptr));
    const std::string target = At("elsewhere\\FSX.cfg"), link = At("FSX\\FSX.cfg");
    WriteBytes(target, "old");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    ASSERT_TRUE(MakeUnixSymlink(link, target));

    EXPECT_TRUE(fs_.Store(At("FSX\\fsx.CFG"), "new", "old"));
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(GetFileAttributesA(target.c_str()), DWORD{FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE});
    EXPECT_THAT(FileNames(At("FSX\\")), ElementsAre("FSX.cfg"));
    EXPECT_THAT(FileNames(At("elsewhere\\")), ElementsAre("FSX.cfg"));
    WriteBytes(target, "later");
    EXPECT_EQ(ReadBytes(link), "later") << "the link became a file of its own";

    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(fs_.Store(link, "new", "later").status, FileStatus::ReadOnly);
    EXPECT_EQ(ReadBytes(target), "later");
    EXPECT_TRUE(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY);
    SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(Files, StoreRefusesAndLeavesEverythingAsItWas) {
    WriteBytes(At("readonly.cfg"), "kept");
    ASSERT_TRUE(SetFileAttributesA(At("readonly.cfg").c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(CreateDirectoryA(At("folder").c_str(), nullptr));
    WriteBytes(At("held.cfg"), "held");
    OwnedFile held = HoldOpen(At("held.cfg"), 0);
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    // Read and written by others, but not deleted: no replace may take its place.
    WriteBytes(At("shared.cfg"), "shared");
    OwnedFile shared = HoldOpen(At("shared.cfg"), FILE_SHARE_READ | FILE_SHARE_WRITE);
    ASSERT_NE(shared.get(), INVALID_HANDLE_VALUE);

    EXPECT_EQ(fs_.Store(At("readonly.cfg"), "new", "kept").status, FileStatus::ReadOnly);
    EXPECT_EQ(fs_.Store(At("folder"), "new", std::nullopt).status, FileStatus::Other);
    EXPECT_EQ(fs_.Store(At("missing\\FSX.cfg"), "new", std::nullopt).status, FileStatus::NotFound);
    EXPECT_EQ(fs_.Store(At("held.cfg"), "new", "held").status, FileStatus::InUse);
    EXPECT_EQ(fs_.Store(At("shared.cfg"), "new", "shared").status, FileStatus::InUse);
    // Another program changed it since it was read, or made it meanwhile: its bytes stay.
    EXPECT_EQ(fs_.Store(At("held.cfg"), "new", "stale").status, FileStatus::InUse);
    held.reset();
    EXPECT_EQ(fs_.Store(At("held.cfg"), "new", "stale").status, FileStatus::Changed);
    EXPECT_EQ(fs_.Store(At("held.cfg"), "new", std::nullopt).status, FileStatus::Changed);

    shared.reset();
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("held.cfg", "readonly.cfg", "shared.cfg"));  // no temporary file
    EXPECT_EQ(ReadBytes(At("shared.cfg")), "shared");
    EXPECT_THAT(FileNames(At("folder\\")), IsEmpty());
    EXPECT_EQ(ReadBytes(At("readonly.cfg")), "kept");
    EXPECT_EQ(ReadBytes(At("held.cfg")), "held");
    EXPECT_TRUE(GetFileAttributesA(At("readonly.cfg").c_str()) & FILE_ATTRIBUTE_READONLY);
}

// Some other process that runs now.
DWORD AnotherRunningProcess() {
    const OwnedSnapshot snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    DWORD id = 0;
    for (BOOL more = Process32First(snapshot.get(), &entry); more && !id; more = Process32Next(snapshot.get(), &entry))
        if (entry.th32ProcessID != 0 && entry.th32ProcessID != GetCurrentProcessId()) id = entry.th32ProcessID;
    return id;
}

// A crash between writing the temporary file and the replace leaves it beside FSX.cfg; the
// next write removes it, and nothing that is not ours or may still be in use.
TEST_F(Files, StoreRemovesOnlyLeftoversOfOursThatNoRunningInstanceHolds) {
    const DWORD live = AnotherRunningProcess();
    ASSERT_NE(live, 0u);
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"FSX.cfg.ZorvantaConfig-4000000001.tmp", true},  // no process has that id
        {"fsx.CFG.zorvantaconfig-4000000005.TMP", true},
        {"FSX.cfg.ZorvantaConfig-" + std::to_string(live) + ".tmp", false},  // its writer may still run
        {"FSX.cfg.ZorvantaConfig-4000000009.tmp", false},                    // held open below
        {"zvt12AB.tmp", false},
        {"FSX.cfg.bak", false},
        {"Other.cfg.ZorvantaConfig-4000000001.tmp", false},
    };
    WriteBytes(At("FSX.cfg"), "old");
    for (const Case& c : cases) WriteBytes(At(c.name), "leftover");
    OwnedFile held(CreateFileA(At("FSX.cfg.ZorvantaConfig-4000000009.tmp").c_str(), GENERIC_WRITE, 0, nullptr,
                               OPEN_EXISTING, 0, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    EXPECT_TRUE(fs_.Store(At("FSX.cfg"), "new", "old"));
    held.reset();
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), "new");
    for (const Case& c : cases) EXPECT_EQ(Exists(At(c.name)), !c.removed) << c.name;

    // Without FSX.cfg a leftover may be the only copy of it: kept.
    DeleteFileA(At("FSX.cfg").c_str());
    EXPECT_TRUE(fs_.Store(At("FSX.cfg"), "created", std::nullopt));
    EXPECT_TRUE(Exists(At("FSX.cfg.ZorvantaConfig-4000000009.tmp")));
}

// The temporary file is named after the file and this process: a folder of that name in the
// way makes the write fail, and everything stays as it was.
TEST_F(Files, StoreWritesItsTemporaryFileUnderOurName) {
    WriteBytes(At("FSX.cfg"), "old");
    const std::string temp = At("FSX.cfg.ZorvantaConfig-" + std::to_string(GetCurrentProcessId()) + ".tmp");
    EXPECT_EQ(zorvanta::TempPathFor(At("FSX.cfg"), GetCurrentProcessId()), temp);
    ASSERT_TRUE(CreateDirectoryA(temp.c_str(), nullptr));
    EXPECT_FALSE(fs_.Store(At("FSX.cfg"), "new", "old"));
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), "old");
    RemoveDirectoryA(temp.c_str());
    EXPECT_TRUE(fs_.Store(At("FSX.cfg"), "new", "old"));
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("FSX.cfg"));
}

// The names of ours beside FSX.cfg in this folder: the temporary file and the backup.
std::string OwnName(const std::string& extension) {
    return "FSX.cfg.ZorvantaConfig-" + std::to_string(GetCurrentProcessId()) + extension;
}

// What the replace may find of the old file once it has failed.
enum class OldFile { Stays, AtBackup, Gone };

// A replace that fails with `error`, having done to the old file what Windows' may have done;
// renames that fail with `moveError` (0: they work).
zorvanta::win32::NameCalls FailingCalls(DWORD error, OldFile old, DWORD moveError) {
    return {[=](const wchar_t* replaced, const wchar_t*, const wchar_t* backup) {
                if (old == OldFile::AtBackup) MoveFileExW(replaced, backup, 0);
                if (old == OldFile::Gone) DeleteFileW(replaced);
                SetLastError(error);
                return FALSE;
            },
            [=](const wchar_t* from, const wchar_t* to, DWORD flags) {
                if (!moveError) return MoveFileExW(from, to, flags);
                SetLastError(moveError);
                return FALSE;
            }};
}

// Every way the replace, or a rename after it, can fail: the old content goes back in its
// place, or where no rename can put it there it stays under the backup name, which the result
// names; nothing else of ours is left.
TEST_F(Files, AFailedReplaceNeverLosesTheOldContent) {
    struct Case {
        const char* name;
        DWORD error;
        OldFile old;
        DWORD moveError;
        FileStatus status;
        const char* left;  // FSX.cfg's bytes afterwards; null: no FSX.cfg
        std::vector<std::string> files;
        std::vector<std::string> kept;  // names in the folder
    };
    const std::string backup = OwnName(".bak"), temp = OwnName(".tmp");
    const Case cases[] = {
        {"the old file could not be moved aside",
         ERROR_UNABLE_TO_REMOVE_REPLACED,
         OldFile::Stays,
         0,
         FileStatus::Other,
         "old",
         {"FSX.cfg"},
         {}},
        {"the new file could not take its place, both kept their names",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         OldFile::Stays,
         0,
         FileStatus::Other,
         "old",
         {"FSX.cfg"},
         {}},
        {"the new file could not take its place, the old one at the backup name",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         OldFile::AtBackup,
         0,
         FileStatus::Other,
         "old",
         {"FSX.cfg"},
         {}},
        {"the same, and the rename back refused",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         OldFile::AtBackup,
         ERROR_ACCESS_DENIED,
         FileStatus::Other,
         nullptr,
         {backup},
         {backup}},
        {"the same, and the rename back blocked by another program",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT_2,
         OldFile::AtBackup,
         ERROR_SHARING_VIOLATION,
         FileStatus::Other,
         nullptr,
         {backup},
         {backup}},
        {"the old file gone without a backup: the new content takes the free place",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         OldFile::Gone,
         0,
         FileStatus::Ok,
         "new",
         {"FSX.cfg"},
         {}},
        {"the same, and no rename works: the new content is all there is, and stays",
         ERROR_UNABLE_TO_MOVE_REPLACEMENT,
         OldFile::Gone,
         ERROR_ACCESS_DENIED,
         FileStatus::Other,
         nullptr,
         {temp},
         {temp}},
        {"a file system that cannot replace, and its rename refused",
         ERROR_NOT_SUPPORTED,
         OldFile::Stays,
         ERROR_ACCESS_DENIED,
         FileStatus::AccessDenied,
         "old",
         {"FSX.cfg"},
         {}},
        // Merge errors: the old file's own settings cannot be carried over. No rename steps in,
        // although one would work: it would lose them.
        {"the old file's security cannot be carried over",
         ERROR_ACCESS_DENIED,
         OldFile::Stays,
         0,
         FileStatus::AccessDenied,
         "old",
         {"FSX.cfg"},
         {}},
        {"the old file's encryption cannot be carried over",
         ERROR_ENCRYPTION_FAILED,
         OldFile::Stays,
         0,
         FileStatus::Other,
         "old",
         {"FSX.cfg"},
         {}},
        {"the old file's streams cannot be carried over",
         ERROR_DISK_FULL,
         OldFile::Stays,
         0,
         FileStatus::Other,
         "old",
         {"FSX.cfg"},
         {}},
    };
    for (const Case& c : cases) {
        WriteBytes(At("FSX.cfg"), "old");
        Win32FileSystem fs(FailingCalls(c.error, c.old, c.moveError));
        const zorvanta::FileResult result = fs.Store(At("FSX.cfg"), "new", "old");
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(TryReadBytes(At("FSX.cfg")), c.left ? std::optional<std::string>(c.left) : std::nullopt) << c.name;
        EXPECT_EQ(FileNames(folder_.path()), c.files) << c.name;
        std::vector<std::string> kept;
        for (const std::string& name : c.kept) kept.push_back(At(name));
        EXPECT_EQ(result.kept, kept) << c.name;
        for (const std::string& name : FileNames(folder_.path())) DeleteFileA(At(name).c_str());
    }
}

// The new file is flushed before it takes the old one's place; a flush that fails (a full disk,
// a network drive gone; Wine's never does) stops the write before any name changes.
TEST_F(Files, TheNewFileIsFlushedBeforeTheReplaceAndAFailedFlushChangesNothing) {
    const char* const name = "FSX.cfg";
    for (const bool exists : {true, false}) {
        for (const bool flushes : {true, false}) {
            if (exists) WriteBytes(At(name), "old");
            std::vector<std::string> calls;
            zorvanta::win32::NameCalls recorded = zorvanta::win32::SystemNameCalls();
            recorded.replace = [&, replace = recorded.replace](const wchar_t* a, const wchar_t* b, const wchar_t* c) {
                calls.push_back("replace");
                return replace(a, b, c);
            };
            recorded.move = [&, move = recorded.move](const wchar_t* from, const wchar_t* to, DWORD flags) {
                calls.push_back("move");
                return move(from, to, flags);
            };
            recorded.flush = [&](HANDLE file) {
                calls.push_back("flush");
                if (flushes) return FlushFileBuffers(file);
                SetLastError(ERROR_DISK_FULL);
                return FALSE;
            };
            Win32FileSystem fs(recorded);
            const zorvanta::FileResult result =
                fs.Store(At(name), "new", exists ? std::optional<std::string>("old") : std::nullopt);
            const std::string row = std::string(exists ? "a replace" : "a new file") + (flushes ? "" : ", flush fails");
            EXPECT_EQ(result.status, flushes ? FileStatus::Ok : FileStatus::Other) << row;
            EXPECT_THAT(result.kept, IsEmpty()) << row;
            const std::vector<std::string> expected = !flushes ? std::vector<std::string>{"flush"}
                                                      : exists ? std::vector<std::string>{"flush", "replace"}
                                                               : std::vector<std::string>{"flush", "move"};
            EXPECT_EQ(calls, expected) << row;
            EXPECT_EQ(TryReadBytes(At(name)), flushes  ? std::optional<std::string>("new")
                                              : exists ? std::optional<std::string>("old")
                                                       : std::nullopt)
                << row;
            EXPECT_EQ(FileNames(folder_.path()),
                      exists || flushes ? std::vector<std::string>{name} : std::vector<std::string>{})
                << row;
            DeleteFileA(At(name).c_str());
        }
    }
}

TEST_F(Files, ANewFileWhoseRenameFailsLeavesNothing) {
    Win32FileSystem fs(FailingCalls(ERROR_SUCCESS, OldFile::Stays, ERROR_ACCESS_DENIED));
    EXPECT_EQ(fs.Store(At("FSX.cfg"), "new", std::nullopt).status, FileStatus::AccessDenied);
    EXPECT_THAT(FileNames(folder_.path()), IsEmpty());
}

// A backup a failed replace could not put back: where FSX.cfg is gone the next write puts it
// back first and edits it; where FSX has made a new FSX.cfg since, it stays, named in every
// result, and the new file is written; once FSX.cfg holds its bytes again it goes.
TEST_F(Files, ALeftBackupGoesBackOrStaysNamedButIsNeverLost) {
    const std::string backup = At(OwnName(".bak"));
    const std::string settings = "[DISPLAY]\r\nTextureMaxLoad=30\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n";
    WriteBytes(backup, settings);
    zorvanta::FileResult written = zorvanta::WriteTerrainRadius(fs_, At("FSX.cfg"), "8.500000");
    EXPECT_EQ(written.status, FileStatus::Ok);
    EXPECT_THAT(written.kept, IsEmpty());
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), "[DISPLAY]\r\nTextureMaxLoad=30\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("FSX.cfg"));

    const std::string fresh = "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n";  // FSX's default, made meanwhile
    WriteBytes(At("FSX.cfg"), fresh);
    WriteBytes(backup, settings);
    // Another instance's, while it runs, and another file's: not ours to judge.
    const std::string live = At("FSX.cfg.ZorvantaConfig-" + std::to_string(AnotherRunningProcess()) + ".bak");
    WriteBytes(live, "its own");
    WriteBytes(At("Other.cfg.ZorvantaConfig-4000000001.bak"), "other");
    for (int apply = 0; apply < 2; ++apply) {
        written = zorvanta::WriteTerrainRadius(fs_, At("FSX.cfg"), apply ? "4.500000" : "8.500000");
        EXPECT_EQ(written.status, FileStatus::Ok);
        EXPECT_EQ(written.kept, std::vector<std::string>{backup});
        EXPECT_EQ(ReadBytes(backup), settings);
    }
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), fresh);
    EXPECT_EQ(ReadBytes(live), "its own");

    // The pilot put the settings back by hand: the copy has done its work.
    WriteBytes(At("FSX.cfg"), settings);
    written = zorvanta::WriteTerrainRadius(fs_, At("FSX.cfg"), "8.500000");
    EXPECT_THAT(written.kept, IsEmpty());
    EXPECT_FALSE(Exists(backup));
    EXPECT_TRUE(Exists(live));
}

// As root, only an immutable file refuses the replace itself: Wine's replace, given no backup
// name, left an empty "rf*.tmp" of its own beside it.
TEST_F(Files, AnImmutableFsxCfgStaysAsItWasWithNothingBesideIt) {
    WriteBytes(At("FSX.cfg"), "old");
    ASSERT_TRUE(SetImmutable(At("FSX.cfg"), true));
    const zorvanta::FileResult result = fs_.Store(At("FSX.cfg"), "new", "old");
    SetImmutable(At("FSX.cfg"), false);
    EXPECT_EQ(result.status, FileStatus::AccessDenied);
    EXPECT_THAT(result.kept, IsEmpty());
    EXPECT_EQ(ReadBytes(At("FSX.cfg")), "old");
    EXPECT_THAT(FileNames(folder_.path()), ElementsAre("FSX.cfg"));
}

// ---------------------------------------------------------------- wide paths

namespace {

void WriteWide(const std::wstring& path, const std::string& bytes) {
    const OwnedFile h(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    ASSERT_TRUE(h) << GetLastError();
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(h.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

std::vector<std::wstring> WideNames(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((folder + L"*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The shared table of config.ini reads (core's test runs our read on it) against the system's own
// read; our file load, which decodes the file, on the rows about its encoding at a short path
// and at one where the system's read gives only the default.
TEST(ProfileReadW, TheSystemsReadGivesTheTablesValuesAndOurLoadReadsPastTheOldLimit) {
    ASSERT_EQ(GetACP(), 1252u) << "the 8-bit row is written for the Western code page";
    TempFolder folder("profile");
    const std::wstring file = WideOf(folder.path()) + L"config.ini";
    const std::wstring deep = DeepFolder(WideOf(folder.path()), 300);
    ASSERT_GE(deep.size(), 300u);
    Win32ProfileReader ours;
    for (const testenv::ConfigIniRow& row : testenv::ConfigIniTable()) {
        const std::string expected = row.value.value_or("(default)");
        WriteWide(file, row.bytes);
        wchar_t buffer[2048] = {};
        const DWORD n = GetPrivateProfileStringW(L"General", L"Version", L"(default)", buffer, 2048, file.c_str());
        EXPECT_EQ(zorvanta::win32::Utf8(std::wstring(buffer, n)), expected) << row.name << ": the system's read";
        if (!row.encoding) continue;
        EXPECT_EQ(ours.ReadString(zorvanta::win32::Utf8(file), "General", "Version", "(default)"), expected)
            << row.name;
        WriteWide(L"\\\\?\\" + deep + L"config.ini", row.bytes);
        EXPECT_EQ(ours.ReadString(zorvanta::win32::Utf8(deep) + "config.ini", "General", "Version", "(default)"),
                  expected)
            << row.name << " at " << deep.size() + 10 << " characters";
    }
    EXPECT_EQ(ours.ReadString(folder.path() + "missing.ini", "General", "Version", "false"), "false");
    EXPECT_EQ(ours.ReadString(folder.path() + "missing\\config.ini", "General", "Version", "false"), "false");
}

// Every file operation of an apply in a folder whose path passes 260 characters and whose names
// hold letters inside and outside the code page.
TEST(LongPaths, FileOperationsWorkPastTheOldLimitWithAnyLetters) {
    TempFolder folder("long");
    const std::wstring named = WideOf(folder.path()) +
                               L"\x141\xF3"
                               L"d\x17A-\x6771\x4EAC-\xFC\xE9\x151\\";
    ASSERT_TRUE(CreateDirectoryW(named.c_str(), nullptr));
    const std::wstring deep = DeepFolder(named, 300);
    ASSERT_GE(deep.size(), 300u);
    const std::string at = zorvanta::win32::Utf8(deep);
    Win32FileSystem fs;
    WriteWide(L"\\\\?\\" + deep + L"AF2_NZWD.BGL", "wd");
    EXPECT_TRUE(fs.Rename(at + "af2_nzwd.bgl", at + "AF2_NZWD.off"));
    EXPECT_THAT(fs.ListFiles(at).names, ElementsAre("AF2_NZWD.off"));
    const std::string cfg = at + "FSX \xC5\x91.cfg";
    EXPECT_TRUE(fs.Store(cfg, "new", std::nullopt));
    EXPECT_TRUE(fs.Store(cfg, "newer", "new"));
    const zorvanta::LoadedFile loaded = fs.Load(cfg);
    EXPECT_EQ(loaded.status, LoadStatus::Loaded);
    EXPECT_EQ(loaded.bytes, "newer");
    EXPECT_EQ(WideNames(L"\\\\?\\" + deep), (std::vector<std::wstring>{L"AF2_NZWD.off", L"FSX \x151.cfg"}));
    RemoveTree(folder.path());
}

// The ANSI form of "\x141\xF3" L"d\x17A" is the look-alike "L\xF3" "dz": the wide calls act on the
// folder named and leave the look-alike alone.
TEST(LongPaths, ALookAlikeFolderIsLeftAlone) {
    TempFolder folder("lookalike");
    const std::wstring polish = WideOf(folder.path()) +
                                L"\x141\xF3"
                                L"d\x17A\\";
    const std::string lookAlike = folder.path() +
                                  "L\xF3"
                                  "dz\\";
    ASSERT_TRUE(CreateDirectoryW(polish.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(lookAlike.c_str(), nullptr));
    WriteBytes(lookAlike + "AF2_NZWD.bgl", "look-alike");
    WriteWide(polish + L"AF2_NZWD.bgl", "right");
    Win32FileSystem fs;
    const std::string at = zorvanta::win32::Utf8(polish);
    EXPECT_TRUE(fs.Rename(at + "AF2_NZWD.bgl", at + "AF2_NZWD.off"));
    EXPECT_EQ(WideNames(polish), std::vector<std::wstring>{L"AF2_NZWD.off"});
    EXPECT_EQ(FileNames(lookAlike), std::vector<std::string>{"AF2_NZWD.bgl"});
    EXPECT_EQ(ReadBytes(lookAlike + "AF2_NZWD.bgl"), "look-alike");
    RemoveTree(folder.path());
}

TEST(SystemState, ListsRunningProgramsAndKnowsTheSessionsUser) {
    zorvanta::win32::Win32SystemState system;
    const zorvanta::ProcessList list = system.RunningPrograms();
    EXPECT_TRUE(list.read);
    const std::vector<std::string>& names = list.names;
    EXPECT_THAT(names, testing::Contains(testing::StrCaseEq("platform_tests.exe")));
    // Run by the user who runs the shell: no other user to speak of.
    EXPECT_EQ(system.OtherUserName(), std::nullopt);
}

// The account compare that Wine never reaches (its shell and its programs share one user),
// through the token query: the pilot's shell against this process, by SID.
std::vector<BYTE> TokenUserWithSid(const wchar_t* sid) {
    if (!sid) return {};
    PSID bytes = nullptr;
    if (!ConvertStringSidToSidW(sid, &bytes)) return {};
    const DWORD length = GetLengthSid(bytes);
    std::vector<BYTE> data(sizeof(TOKEN_USER) + length);
    auto* user = reinterpret_cast<TOKEN_USER*>(data.data());
    user->User.Sid = data.data() + sizeof(TOKEN_USER);
    CopySid(length, user->User.Sid, bytes);
    LocalFree(bytes);
    return data;
}

const wchar_t* g_shellSid;
const wchar_t* g_ownSid;

TEST(SystemState, AnotherAccountIsNamedOnlyWhenItsSidDiffersFromTheShells) {
    struct Case {
        const wchar_t* shell;  // null: its token cannot be read
        const wchar_t* own;
        std::optional<std::string> other;
    };
    const wchar_t* pilot = L"S-1-5-21-1004336348-1177238915-682003330-1001";
    const Case cases[] = {
        {pilot, pilot, std::nullopt},
        {pilot, L"S-1-5-21-1004336348-1177238915-682003330-1002", "another user"},  // no such account here
        {pilot, L"S-1-5-18", "SYSTEM"},
        {L"S-1-5-18", pilot, "another user"},
        {nullptr, L"S-1-5-18", std::nullopt},
        {pilot, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        g_shellSid = c.shell;
        g_ownSid = c.own;
        zorvanta::win32::Win32SystemState system(
            nullptr, [](bool shell) { return TokenUserWithSid(shell ? g_shellSid : g_ownSid); });
        EXPECT_EQ(system.OtherUserName(), c.other)
            << zorvanta::win32::Utf8(c.shell ? c.shell : L"-") << " " << zorvanta::win32::Utf8(c.own ? c.own : L"-");
    }
}

// Queries that fail: named, since a lambda is no WINAPI function in a 32-bit build.
LONG WINAPI DeniedQuery(int, void*, ULONG, ULONG*) { return static_cast<LONG>(0xC0000022); }
// Never large enough, up to the bound.
LONG WINAPI NeverLargeEnoughQuery(int, void*, ULONG, ULONG* needed) {
    *needed = 0;
    return static_cast<LONG>(0xC0000004);
}

// A list the system refuses is said as refused, with the system's words, never as empty.
TEST(SystemState, AFailedProcessListSaysWhy) {
    struct Case {
        zorvanta::win32::SystemQuery query;
        std::uint32_t error;
        const char* text;  // as Wine says it
    };
    const Case cases[] = {
        {DeniedQuery, ERROR_ACCESS_DENIED, "Access denied"},
        {NeverLargeEnoughQuery, ERROR_BAD_LENGTH, "Bad length"},
        {nullptr, ERROR_PROC_NOT_FOUND, "Procedure not found"},
    };
    for (const Case& c : cases) {
        zorvanta::win32::Win32SystemState system(c.query);
        const zorvanta::ProcessList list = system.RunningPrograms();
        EXPECT_FALSE(list.read) << c.error;
        EXPECT_THAT(list.names, IsEmpty()) << c.error;
        EXPECT_EQ(list.systemError, c.error);
        EXPECT_EQ(list.systemText, c.text) << c.error;
    }
}

// The real box that `ask` shows, pressed once it shows: `button`, or where the box lacks it (or
// 0), its close. Its buttons (made before it shows), text and caption, for the row to compare.
struct ShownBox {
    std::vector<int> buttons;
    std::string text, caption;
};
ShownBox PressOnceShown(int button, const std::function<void()>& ask) {
    ShownBox shown;
    std::thread presser([&] {
        HWND box = nullptr;
        for (int i = 0; i < 500 && !box; ++i, Sleep(10)) {
            for (HWND w : TopLevelWindows(GetCurrentProcessId())) {
                char name[16];
                if (IsWindowVisible(w) && GetClassNameA(w, name, sizeof name) && std::string(name) == "#32770") box = w;
            }
        }
        if (!box) return;
        for (const int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO, IDTRYAGAIN, IDCONTINUE})
            if (GetDlgItem(box, id)) shown.buttons.push_back(id);
        wchar_t text[512] = {};
        GetDlgItemTextW(box, 65535, text, 512);
        shown.text = zorvanta::win32::Utf8(text);
        GetWindowTextW(box, text, 512);
        shown.caption = zorvanta::win32::Utf8(text);
        if (button && GetDlgItem(box, button))
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
        else
            PostMessageA(box, WM_CLOSE, 0, 0);
    });
    ask();
    presser.join();
    return shown;
}

// The real box: its three buttons, each with its answer; closed otherwise, it is a Cancel.
TEST(MessagesBox, CancelTryAgainContinueGiveTheirAnswers) {
    const std::pair<int, zorvanta::Answer> cases[] = {
        {IDCANCEL, zorvanta::Answer::Cancel},
        {IDTRYAGAIN, zorvanta::Answer::TryAgain},
        {IDCONTINUE, zorvanta::Answer::Continue},
        {0, zorvanta::Answer::Cancel},
    };
    for (const auto& [button, answer] : cases) {
        zorvanta::win32::Win32Messages messages;
        const ShownBox shown = PressOnceShown(button, [&, button = button, answer = answer] {
            EXPECT_EQ(messages.AskCancelTryContinue("Windows did not give this tool the list of running programs."),
                      answer)
                << button;
        });
        EXPECT_EQ(shown.buttons, (std::vector<int>{IDCANCEL, IDTRYAGAIN, IDCONTINUE})) << button;
    }
}

// The running simulator's question: Retry asks again, Cancel and the box's close stop.
TEST(MessagesBox, RetryAndCancelGiveTheirAnswers) {
    const std::pair<int, bool> cases[] = {{IDRETRY, true}, {IDCANCEL, false}, {0, false}};
    const std::string text =
        "FSX is running (fsx.exe).\n\nChoose Retry once it has closed, or Cancel to change nothing.";
    for (const auto& [button, retry] : cases) {
        zorvanta::win32::Win32Messages messages;
        const ShownBox shown = PressOnceShown(
            button, [&, button = button, retry = retry] { EXPECT_EQ(messages.AskRetry(text), retry) << button; });
        EXPECT_EQ(shown.buttons, (std::vector<int>{IDCANCEL, IDRETRY})) << button;
        EXPECT_EQ(shown.text, text) << button;
        EXPECT_EQ(shown.caption, "Zorvanta - config tool") << button;
    }
}

TEST(ModuleFileName, IsTheFullPathOfTheRunningProgram) {
    const std::string path = zorvanta::win32::ModuleFileName();
    EXPECT_THAT(path, testing::EndsWith("\\platform_tests.exe"));
    EXPECT_EQ(path.substr(1, 2), ":\\");
}

}  // namespace
