// Refusals as a pilot without administrator rights meets them: a Scenery folder under Program
// Files that may only be read, and a key under HKEY_LOCAL_MACHINE that may only be read. Runs
// as an unprivileged Unix user (zorvanta_unprivileged_test), where Unix permissions refuse.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "support/unprivileged.h"
#include "support/wine_env.h"

namespace {

using namespace testenv;

// File name -> content.
std::map<std::string, std::string> State(const std::string& folder) {
    std::map<std::string, std::string> state;
    for (const auto& name : FileNames(folder)) state[name] = ReadBytes(folder + name);
    return state;
}

struct Outcome {
    bool ok;
    DWORD error;
};

Outcome Result(BOOL ok) { return {ok != 0, ok ? ERROR_SUCCESS : GetLastError()}; }

// Opening a file for writing, as a write of new content starts.
Outcome Create(const std::string& path, DWORD disposition) {
    const zorvanta::win32::OwnedFile h(
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h) return {false, GetLastError()};
    return {true, ERROR_SUCCESS};
}

// An installation's Scenery folder, read-only for the user, beside a folder the user may write.
class ReadOnlyScenery : public UnprivilegedTest {
protected:
    void SetUp() override {
        UnprivilegedTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        WriteBytes(scenery() + "Runway.bgl", "runway");
        WriteBytes(scenery() + "Lights.off", "lights");
        WriteBytes(scenery() + "FSX.cfg", "[TERRAIN]\r\nLOD_RADIUS=4.5\r\n");
        WriteBytes(other_.path() + "Static.bgl", "static");
        readOnly_.emplace(scenery());
        sceneryBefore_ = State(scenery());
        otherBefore_ = State(other_.path());
    }

    std::string scenery() const { return install_.path(); }
    std::string other() const { return other_.path(); }

    void ExpectNothingChanged() const {
        EXPECT_EQ(State(scenery()), sceneryBefore_);
        EXPECT_EQ(State(other()), otherBefore_);
    }

    TempFolder install_{"scenery"};
    TempFolder other_{"writable"};
    std::optional<ReadOnlyForUser> readOnly_;  // after the folders: writable again before removal
    std::map<std::string, std::string> sceneryBefore_, otherBefore_;
};

TEST_F(ReadOnlyScenery, MoveFileIsRefusedAndTheFileStays) {
    const struct {
        const char* what;
        std::string from, to;
    } cases[] = {
        {"switch off inside the folder", scenery() + "Runway.bgl", scenery() + "Runway.off"},
        {"switch on inside the folder", scenery() + "Lights.off", scenery() + "Lights.bgl"},
        {"out of the folder", scenery() + "Runway.bgl", other() + "Runway.bgl"},
        {"into the folder", other() + "Static.bgl", scenery() + "Static.bgl"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome moved = Result(MoveFileA(c.from.c_str(), c.to.c_str()));
        EXPECT_FALSE(moved.ok);
        EXPECT_EQ(moved.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        ExpectNothingChanged();
    }
}

TEST_F(ReadOnlyScenery, ReplacingAFileIsRefusedAndLeavesItAsItWas) {
    const std::string target = scenery() + "FSX.cfg";
    const std::string newContent = "[TERRAIN]\r\nLOD_RADIUS=8.5\r\n";
    const std::pair<const char*, std::function<Outcome()>> cases[] = {
        // Not GetTempFileNameA: under Wine it returns a name without having created the file.
        {"temporary file beside it", [&] { return Create(scenery() + "FSX.tmp", CREATE_NEW); }},
        {"temporary file elsewhere, moved over it",
         [&] {
             const std::string temp = other() + "FSX.tmp";
             WriteBytes(temp, newContent);
             const Outcome moved =
                 Result(MoveFileExA(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
             EXPECT_EQ(TryReadBytes(temp), newContent);
             DeleteFileA(temp.c_str());
             return moved;
         }},
        {"written in place", [&] { return Create(target, CREATE_ALWAYS); }},
        {"deleted first", [&] { return Result(DeleteFileA(target.c_str())); }},
    };
    for (const auto& [what, replace] : cases) {
        SCOPED_TRACE(what);
        const Outcome replaced = replace();
        EXPECT_FALSE(replaced.ok);
        EXPECT_EQ(replaced.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        ExpectNothingChanged();
    }
}

// Under Wine the files' rights show as the read-only attribute, which Windows would not set.
TEST_F(ReadOnlyScenery, EachScopeAsWindowsCallsSeeIt) {
    using Scope = ReadOnlyForUser::Scope;
    const struct {
        const char* what;
        Scope scope;
        bool readOnlyAttribute, writableInPlace;
    } cases[] = {
        {"folder and files", Scope::Everything, true, false},
        {"folder alone", Scope::FolderAlone, false, true},
    };
    const std::string cfg = scenery() + "FSX.cfg";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        readOnly_.reset();
        readOnly_.emplace(scenery(), c.scope);
        EXPECT_EQ((GetFileAttributesA(cfg.c_str()) & FILE_ATTRIBUTE_READONLY) != 0, c.readOnlyAttribute);
        const std::string content = ReadBytes(cfg);
        EXPECT_EQ(TryWriteBytes(cfg, content + "\r\n"), c.writableInPlace);
        if (c.writableInPlace) TryWriteBytes(cfg, content);
        const std::string from = scenery() + "Runway.bgl", to = scenery() + "Runway.off";
        EXPECT_EQ(Result(MoveFileA(from.c_str(), to.c_str())).error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_EQ(Create(scenery() + "New.bgl", CREATE_NEW).error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
        ExpectNothingChanged();
    }
}

// Holds as root as well: Wine checks a key's access list itself.
TEST(ReadOnlyRegistryKey, RefusesWritesAndAllowsReadsInThe32BitView) {
    const std::string path = "SOFTWARE\\trevalix\\zvt-read-only";
    // Wine makes every user an administrator: an unprivileged user creates keys under HKLM.
    TestKey key(HKEY_LOCAL_MACHINE, path);
    key.SetString("Season", "1");

    const auto openRc = [&](REGSAM access) {
        zorvanta::win32::OwnedKey h;
        return RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access, h.put());
    };
    {
        ReadOnlyKey readOnly(HKEY_LOCAL_MACHINE, path);
        const struct {
            const char* what;
            REGSAM access;
            LONG rc;
        } cases[] = {
            {"all access", KEY_ALL_ACCESS | KEY_WOW64_32KEY, ERROR_ACCESS_DENIED},
            {"set value", KEY_SET_VALUE | KEY_WOW64_32KEY, ERROR_ACCESS_DENIED},
            {"create subkey", KEY_CREATE_SUB_KEY | KEY_WOW64_32KEY, ERROR_ACCESS_DENIED},
            {"read", KEY_READ | KEY_WOW64_32KEY, ERROR_SUCCESS},
            {"read, 64-bit view", KEY_READ, ERROR_FILE_NOT_FOUND},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            EXPECT_EQ(openRc(c.access), c.rc);
        }
        const auto season = ReadValue(HKEY_LOCAL_MACHINE, path, "Season");
        ASSERT_TRUE(season.has_value());
        EXPECT_EQ(season->second, std::string("1", 2));
    }
    EXPECT_EQ(openRc(KEY_ALL_ACCESS | KEY_WOW64_32KEY), ERROR_SUCCESS);
}

}  // namespace
