// The apply sequence end to end under Wine: real registry, real files, real FSX.cfg.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/box_texts.h"
#include "common/reliability.h"
#include "common/utf16_text.h"
#include "core/apply.h"
#include "core/errors.h"
#include "core/show_step.h"
#include "platform/file_system.h"
#include "platform/handles.h"
#include "platform/long_path.h"
#include "platform/profile_reader.h"
#include "platform/registry.h"
#include "platform/system_state.h"
#include "platform/wide.h"
#include "support/installation.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::Installation;
using testenv::Utf16Be;
using testenv::Utf16Le;

namespace {

// An installation for one edition with the user's application-data folder pointed at a
// temporary folder that holds FSX.cfg.
struct Rig {
    Installation inst;
    testenv::TempFolder appData{"appdata"};
    testenv::AppDataOverride appDataOverride{appData.path().substr(0, appData.path().size() - 1)};
    win32::Win32RegistryFactory registries;
    win32::Win32FileSystem files;
    testenv::RecordingMessages messages;
    win32::Win32SystemState system;
    ApplyServices services{registries, files, messages, system};
    InstallContext ctx;
    ApplyResult result;

    explicit Rig(const std::string& edition = "FSX", bool withKey = true) : inst(edition, withKey) {
        CreateDirectoryA((appData.path() + "Microsoft").c_str(), nullptr);
        CreateDirectoryA((appData.path() + "Microsoft\\FSX").c_str(), nullptr);
        ctx = testenv::ContextFor(inst.folder(), edition, cfg());
    }
    std::string cfg() const { return appData.path() + "Microsoft\\FSX\\FSX.cfg"; }

    // The text of the error that stopped it, or "" when the sequence ran to its end; the
    // report is shown either way.
    std::string Apply(const OptionChoices& choices) {
        result = ApplyAndReport(choices, ctx, services);
        return result.error.value_or("");
    }
    std::string Value(const std::string& name) {
        const auto v = inst.key()->Get(name);
        if (!v) return "<absent>";
        if (v->first != REG_SZ) return "<type " + std::to_string(v->first) + ">";
        return v->second;
    }
    std::string LastReport() const { return messages.shown.empty() ? "<none>" : messages.shown.back().text; }
};

std::string Sz(const char* text) { return std::string(text) + std::string(1, '\0'); }

const char kCfg[] =
    "[Main]\r\nUser Objects=Airplane\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n\r\n"
    "[DISPLAY]\r\nTextureMaxLoad=6\r\n";

}  // namespace

TEST(Apply, TypicalFsxApplyEndToEnd) {
    Rig rig;
    std::mt19937 random(1);
    rig.inst.PutRandomScenery(random);
    testenv::WriteBytes(rig.cfg(), kCfg);
    const OptionChoices choices = Choose(true, true, false, true);

    EXPECT_EQ(rig.Apply(choices), "");
    EXPECT_EQ(testenv::NetEffectMismatches(rig.inst.SceneryState(), choices), "");
    EXPECT_EQ(rig.Value("Season"), Sz("early"));
    EXPECT_EQ(rig.Value("Static"), Sz("true"));
    EXPECT_EQ(rig.Value("Lights"), Sz("false"));
    EXPECT_EQ(rig.Value("LOD85"), Sz("true"));
    std::string expected = kCfg;
    expected.replace(expected.find("4.500000"), 8, "8.500000");
    EXPECT_EQ(testenv::ReadBytes(rig.cfg()), expected);
    ASSERT_EQ(rig.messages.shown.size(), 1u);
    EXPECT_EQ(rig.messages.shown[0].text, "Change settings successful!");
    EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Plain);
}

// FSX.cfg as a symbolic link to a file elsewhere (settings on another drive, or one file for
// several installations): the apply is the one of a plain FSX.cfg, the file the link names gets
// the radius and the link stays a link. A read-only file behind it is refused as a plain one
// is, with the same advice, and stays read-only.
TEST(Apply, FsxCfgBehindASymbolicLink) {
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "read-only" : "writable");
        Rig rig;
        std::mt19937 random(26);
        rig.inst.PutRandomScenery(random);
        rig.inst.key()->SetString("LOD85", "false");
        testenv::TempFolder elsewhere("elsewhere");
        const std::string target = elsewhere.path() + "FSX.cfg";
        testenv::WriteBytes(target, kCfg);
        if (readOnly) {
            ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
        }
        ASSERT_TRUE(testenv::MakeUnixSymlink(rig.cfg(), target));
        const OptionChoices choices = Choose(true, true, false, true);

        rig.Apply(choices);
        EXPECT_EQ(testenv::NetEffectMismatches(rig.inst.SceneryState(), choices), "");
        EXPECT_EQ(rig.Value("Season"), Sz("early"));
        EXPECT_EQ(rig.Value("Static"), Sz("true"));
        EXPECT_EQ(rig.Value("Lights"), Sz("false"));
        EXPECT_EQ(rig.Value("LOD85"), Sz(readOnly ? "false" : "true"));
        std::string expected = kCfg;
        if (!readOnly) expected.replace(expected.find("4.500000"), 8, "8.500000");
        EXPECT_EQ(testenv::ReadBytes(target), expected);
        EXPECT_EQ(testenv::FileNames(elsewhere.path()), std::vector<std::string>{"FSX.cfg"});
        EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
        ASSERT_EQ(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].kind, readOnly ? MessageKind::Error : MessageKind::Plain);
        EXPECT_EQ(rig.LastReport(), readOnly ? "nach " + rig.cfg() +
                                                   " kann nicht geschrieben werden.\n"
                                                   "FSX.cfg is read-only: clear its read-only attribute (its "
                                                   "Properties in Explorer) and apply again. Running as administrator "
                                                   "does not help here.\n"
                                                   "All scenery files are as chosen."
                                             : "Change settings successful!");
        EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY,
                  readOnly ? DWORD{FILE_ATTRIBUTE_READONLY} : DWORD{0});
        SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL);
        testenv::WriteBytes(target, "[TERRAIN]\r\nLOD_RADIUS=1.000000\r\n");
        EXPECT_EQ(testenv::ReadBytes(rig.cfg()), "[TERRAIN]\r\nLOD_RADIUS=1.000000\r\n") << "no longer a link";
    }
}

// Every combination of the four choices, from random names, for FSX and for editions that
// never touch the terrain radius.
TEST(Apply, EveryCombinationForEachKindOfEdition) {
    std::mt19937 random(20261215);
    for (const char* edition : {"FSX", "PREPAR3D V4.x", "false"}) {
        Rig rig(edition);
        testenv::WriteBytes(rig.cfg(), kCfg);
        rig.inst.key()->SetString("LOD85", "kept");
        const bool fsx = std::string(edition) == "FSX";
        for (int combo = 0; combo < 16; ++combo) {
            testenv::RemoveTree(rig.inst.scenery());
            CreateDirectoryA(rig.inst.scenery().c_str(), nullptr);
            rig.inst.PutRandomScenery(random);
            const OptionChoices c = Choose(combo & 1, combo & 2, combo & 4, combo & 8);
            SCOPED_TRACE(std::string(edition) + " combo " + std::to_string(combo));
            ASSERT_EQ(rig.Apply(c), "");
            EXPECT_EQ(testenv::NetEffectMismatches(rig.inst.SceneryState(), c), "");
            EXPECT_EQ(rig.Value("Season"), Sz(combo & 1 ? "early" : "late"));
            EXPECT_EQ(rig.Value("Static"), Sz(combo & 2 ? "true" : "false"));
            EXPECT_EQ(rig.Value("Lights"), Sz(combo & 4 ? "true" : "false"));
            EXPECT_EQ(rig.Value("LOD85"), Sz(fsx ? (combo & 8 ? "true" : "false") : "kept"));
            std::string cfg = kCfg;
            if (fsx) cfg.replace(cfg.find("4.500000"), 8, combo & 8 ? "8.500000" : "4.500000");
            EXPECT_EQ(testenv::ReadBytes(rig.cfg()), cfg);
            // config.ini has no Version here: the LOD choice is shown but cannot be written.
            EXPECT_EQ(rig.LastReport(), std::string("Change settings successful!") +
                                            (std::string(edition) == "false"
                                                 ? "\nThe terrain detail radius was not changed: config.ini or its "
                                                   "Version entry is missing in the add-on's folder. Reinstall the "
                                                   "add-on."
                                                 : ""));
        }
    }
}

TEST(Apply, TerrainRadiusKeepsEveryOtherByteOfTheFile) {
    struct Case {
        const char* name;
        std::string before;
        std::string after;  // with LOD 8.5
    };
    const Case cases[] = {
        {"other letter case, LF, blanks elsewhere", "[Main]\nA = 1\n\n[terrain]\nlod_radius = 4.5\n; note\n",
         "[Main]\nA = 1\n\n[terrain]\nlod_radius=8.500000\n; note\n"},
        {"key missing from the section", "[TERRAIN]\r\nMESH=1\r\n\r\n[X]\r\nB=2",
         "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS=8.500000\r\n\r\n[X]\r\nB=2"},
        {"section missing", "[X]\nB=2", "[X]\nB=2\n[TERRAIN]\nLOD_RADIUS=8.500000\n"},
    };
    for (const Case& c : cases) {
        Rig rig;
        testenv::WriteBytes(rig.cfg(), c.before);
        SetFileAttributesA(rig.cfg().c_str(), FILE_ATTRIBUTE_HIDDEN);
        EXPECT_EQ(rig.Apply(Choose(true, true, true, true)), "") << c.name;
        EXPECT_EQ(testenv::ReadBytes(rig.cfg()), c.after) << c.name;
        EXPECT_TRUE(GetFileAttributesA(rig.cfg().c_str()) & FILE_ATTRIBUTE_HIDDEN) << c.name;
        EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
    }

    Rig fresh;
    EXPECT_EQ(fresh.Apply(Choose(true, true, true, false)), "");
    EXPECT_EQ(testenv::ReadBytes(fresh.cfg()), "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
}

// The file cannot be written: the error names it, the earlier values are stored, LOD85 keeps
// its value and the file is untouched.
// Shapes of FSX.cfg on disk: edited correctly, or refused with the file as it was.
TEST(Apply, FsxCfgShapesAreEditedCorrectlyOrRefused) {
    struct Case {
        const char* name;
        std::string before;
        std::optional<std::string> after;  // nothing: refused
    };
    const std::string utf16("[\0T\0E\0R\0R\0A\0I\0N\0]\0\r\0\n\0", 22);
    const Case cases[] = {
        {"CR-only", "[Main]\rA=1\r\r[TERRAIN]\rLOD_RADIUS=4.500000\rMESH=1\r",
         "[Main]\rA=1\r\r[TERRAIN]\rLOD_RADIUS=8.500000\rMESH=1\r"},
        {"CR-only, key missing", "[TERRAIN]\rMESH=1\r", "[TERRAIN]\rMESH=1\rLOD_RADIUS=8.500000\r"},
        {"two TERRAIN sections", "[TERRAIN]\r\nMESH=1\r\n[X]\r\nB=2\r\n[TERRAIN]\r\nLOD_RADIUS=4.5\r\n",
         "[TERRAIN]\r\nMESH=1\r\nLOD_RADIUS=8.500000\r\n[X]\r\nB=2\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"},
        {"UTF-16 without a byte-order mark", utf16, std::nullopt},
        {"UTF-16 with one: edited in UTF-16", "\xFF\xFE" + utf16,
         "\xFF\xFE" + utf16 + Utf16Le("LOD_RADIUS=8.500000\r\n")},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.inst.PutHealthyScenery(Choose(true, true, true));
        testenv::WriteBytes(rig.cfg(), c.before);
        const std::string error = rig.Apply(Choose(true, true, true, true));
        EXPECT_EQ(testenv::ReadBytes(rig.cfg()), c.after.value_or(c.before)) << c.name;
        EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
        if (c.after) {
            EXPECT_EQ(error, "") << c.name;
            // What a profile reader finds is what was written.
            char value[64];
            GetPrivateProfileStringA("TERRAIN", "LOD_RADIUS", "", value, sizeof value, rig.cfg().c_str());
            EXPECT_STREQ(value, "8.500000") << c.name;
            continue;
        }
        EXPECT_EQ(error, "nach " + rig.cfg() + " kann nicht geschrieben werden") << c.name;
        EXPECT_EQ(rig.result.causes, std::vector<Cause>{Cause::ConfigNotText}) << c.name;
        EXPECT_NE(rig.Value("LOD85"), Sz("true")) << c.name;
    }
}

// FSX.cfg in UTF-16 with a byte-order mark, as the simulator or Notepad may save it: edited in
// its own byte order, the mark and every other byte kept, and a profile reader finds the value.
TEST(Apply, Utf16FsxCfgWithAMarkIsEditedInItsOwnByteOrder) {
    // "Łódź" in each byte order.
    const std::string lodzLe("\x41\x01\xF3\x00\x64\x00\x7A\x01", 8), lodzBe("\x01\x41\x00\xF3\x00\x64\x01\x7A", 8);
    struct Case {
        const char* name;
        std::string before;
        std::string after85;
        std::string after45;
    };
    const Case cases[] = {
        {"little-endian, CRLF",
         "\xFF\xFE" + Utf16Le("[Main]\r\nUser Objects=Airplane\r\nCity=") + lodzLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n\r\n[DISPLAY]\r\nA=6\r\n"),
         "\xFF\xFE" + Utf16Le("[Main]\r\nUser Objects=Airplane\r\nCity=") + lodzLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=8.500000\r\nMESH_COMPLEXITY=100\r\n\r\n[DISPLAY]\r\nA=6\r\n"),
         "\xFF\xFE" + Utf16Le("[Main]\r\nUser Objects=Airplane\r\nCity=") + lodzLe +
             Utf16Le("\r\n\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\nMESH_COMPLEXITY=100\r\n\r\n[DISPLAY]\r\nA=6\r\n")},
        {"big-endian, LF, the key added to its section",
         "\xFE\xFF" + Utf16Be("[Main]\nCity=") + lodzBe +
             Utf16Be("\n[terrain]\nMESH_COMPLEXITY=100\n\n[DISPLAY]\nA=6\n"),
         "\xFE\xFF" + Utf16Be("[Main]\nCity=") + lodzBe +
             Utf16Be("\n[terrain]\nMESH_COMPLEXITY=100\nLOD_RADIUS=8.500000\n\n[DISPLAY]\nA=6\n"),
         "\xFE\xFF" + Utf16Be("[Main]\nCity=") + lodzBe +
             Utf16Be("\n[terrain]\nMESH_COMPLEXITY=100\nLOD_RADIUS=4.500000\n\n[DISPLAY]\nA=6\n")},
        {"big-endian, CRLF, value replaced", "\xFE\xFF" + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=6.5\r\n"),
         "\xFE\xFF" + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n"),
         "\xFE\xFF" + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n")},
        {"little-endian, LF, section added", "\xFF\xFE" + Utf16Le("[Main]\nCity=") + lodzLe + Utf16Le("\n"),
         "\xFF\xFE" + Utf16Le("[Main]\nCity=") + lodzLe + Utf16Le("\n[TERRAIN]\nLOD_RADIUS=8.500000\n"),
         "\xFF\xFE" + Utf16Le("[Main]\nCity=") + lodzLe + Utf16Le("\n[TERRAIN]\nLOD_RADIUS=4.500000\n")},
    };
    for (const Case& c : cases) {
        for (const bool lod85 : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (lod85 ? ", 8.5" : ", 4.5"));
            Rig rig;
            rig.inst.PutHealthyScenery(Choose(true, true, true));
            rig.inst.key()->SetString("LOD85", "kept");
            testenv::WriteBytes(rig.cfg(), c.before);
            EXPECT_EQ(rig.Apply(Choose(true, true, true, lod85)), "");
            EXPECT_EQ(rig.LastReport(), "Change settings successful!");
            EXPECT_EQ(rig.Value("LOD85"), Sz(lod85 ? "true" : "false"));
            const std::string after = testenv::ReadBytes(rig.cfg());
            const std::string& expected = lod85 ? c.after85 : c.after45;
            EXPECT_TRUE(after == expected) << testenv::Difference(after, expected);
            EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
            wchar_t value[64] = {};
            const std::string cfg = rig.cfg();
            const std::wstring path(cfg.begin(), cfg.end());
            GetPrivateProfileStringW(L"TERRAIN", L"LOD_RADIUS", L"", value, 64, path.c_str());
            EXPECT_STREQ(value, lod85 ? L"8.500000" : L"4.500000");
        }
    }
}

// Content that an edit would corrupt stays as it was, with the reason that fits it.
TEST(Apply, FsxCfgThatIsNoSoundTextIsRefusedUntouched) {
    struct Case {
        const char* name;
        std::string before;
        Cause cause;
    };
    const Case cases[] = {
        {"UTF-16 LE without a mark", Utf16Le("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"), Cause::ConfigNotText},
        {"UTF-16 BE without a mark", Utf16Be("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n"), Cause::ConfigNotText},
        {"UTF-16 LE of odd length", "\xFF\xFE" + Utf16Le("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n") + "\r",
         Cause::ConfigDamaged},
        {"UTF-16 BE ending in a high surrogate",
         "\xFE\xFF" + Utf16Be("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n") + "\xD8\x3D", Cause::ConfigDamaged},
        {"UTF-16 LE with a lone low surrogate",
         "\xFF\xFE" + Utf16Le("[Main]\r\nA=") + "\x1E\xDD" + Utf16Le("\r\n[TERRAIN]\r\n"), Cause::ConfigDamaged},
        {"8-bit text with a tail zeroed by a crash",
         "[Main]\r\nA=1\r\n[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n" + std::string(4096, '\0'), Cause::ConfigDamaged},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.inst.PutHealthyScenery(Choose(true, true, true));
        rig.inst.key()->SetString("LOD85", "kept");
        testenv::WriteBytes(rig.cfg(), c.before);
        EXPECT_EQ(rig.Apply(Choose(true, true, true, true)), "nach " + rig.cfg() + " kann nicht geschrieben werden");
        EXPECT_EQ(rig.result.causes, std::vector<Cause>{c.cause});
        EXPECT_TRUE(testenv::ReadBytes(rig.cfg()) == c.before);
        EXPECT_EQ(rig.Value("LOD85"), Sz("kept"));
        EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
    }
}

// Larger than a read may hold: the write error with its reason, and nothing read or written.
TEST(Apply, FsxCfgOverTheReadLimitIsRefusedWithAPlainReason) {
    Rig rig;
    rig.inst.PutHealthyScenery(Choose(true, true, true));
    {
        // Sparse on the Linux side: no gigabyte is written.
        const win32::OwnedFile h(CreateFileA(rig.cfg().c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_NE(h.get(), INVALID_HANDLE_VALUE);
        LARGE_INTEGER size;
        size.QuadPart = static_cast<LONGLONG>(kMaxLoadBytes) + 1;
        ASSERT_TRUE(SetFilePointerEx(h.get(), size, nullptr, FILE_BEGIN));
        ASSERT_TRUE(SetEndOfFile(h.get()));
    }
    EXPECT_EQ(rig.Apply(Choose(true, true, true, true)), "nach " + rig.cfg() + " kann nicht geschrieben werden");
    EXPECT_EQ(rig.result.causes, std::vector<Cause>{Cause::ConfigTooLarge});
    EXPECT_EQ(rig.LastReport(),
              "nach " + rig.cfg() +
                  " kann nicht geschrieben werden.\n"
                  "FSX.cfg could not be read into memory (it is over 1 GiB, or memory ran out); nothing in it was "
                  "changed. Close other programs and apply again; a FSX.cfg that large is damaged: restore a backup.\n"
                  "All scenery files are as chosen.");
    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(GetFileAttributesExA(rig.cfg().c_str(), GetFileExInfoStandard, &data));
    EXPECT_EQ(data.nFileSizeLow, kMaxLoadBytes + 1);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
    DeleteFileA(rig.cfg().c_str());
}

// The renames are all done when FSX.cfg cannot be written: the same box says how they went.
TEST(Apply, FsxCfgErrorBoxAlsoTellsTheSceneryCheck) {
    Rig rig;
    rig.inst.PutHealthyScenery(Choose(false, false, true));
    testenv::WriteBytes(rig.cfg(), kCfg);
    win32::OwnedFile cfg = testenv::HoldOpen(rig.cfg(), 0);
    win32::OwnedFile troll = testenv::HoldOpen(rig.inst.scenery() + "Troll_stat.off", FILE_SHARE_READ);
    ASSERT_NE(cfg.get(), INVALID_HANDLE_VALUE);
    ASSERT_NE(troll.get(), INVALID_HANDLE_VALUE);
    rig.Apply(Choose(true, true, false, true));
    cfg.reset();
    troll.reset();
    EXPECT_TRUE(rig.result.sceneryChecked);
    EXPECT_EQ(rig.result.causes, (std::vector<Cause>{Cause::SceneryInUse, Cause::ConfigInUse}));
    EXPECT_EQ(rig.messages.shown.back().kind, MessageKind::Error);
    EXPECT_EQ(rig.LastReport(),
              "nach " + rig.cfg() +
                  " kann nicht geschrieben werden.\n"
                  "Scenery files are held open by another program, most likely the simulator: close it and apply "
                  "again.\n"
                  "FSX.cfg is held open or being changed by another program, most likely the simulator: close it and "
                  "apply again.\n"
                  "Some scenery files could not be switched:\n"
                  "1 file still inactive: Troll_stat");
}

TEST(Apply, UnwritableConfigurationFileStopsBeforeLod85) {
    enum Fault { FolderMissing, HeldOpen, ReadOnly, NoPath };
    const std::vector<Cause> causes[] = {
        {Cause::ConfigFolderMissing}, {Cause::ConfigInUse}, {Cause::ConfigReadOnly}, {Cause::AppDataMissing}};
    for (Fault fault : {FolderMissing, HeldOpen, ReadOnly, NoPath}) {
        SCOPED_TRACE(fault);
        Rig rig;
        rig.inst.PutHealthyScenery(Choose(false, false, true));
        rig.inst.key()->SetString("LOD85", "false");
        win32::OwnedFile held;
        if (fault == FolderMissing) testenv::RemoveTree(rig.appData.path() + "Microsoft");
        if (fault != FolderMissing) testenv::WriteBytes(rig.cfg(), kCfg);
        if (fault == HeldOpen) held = testenv::HoldOpen(rig.cfg(), 0);
        if (fault == ReadOnly) SetFileAttributesA(rig.cfg().c_str(), FILE_ATTRIBUTE_READONLY);
        if (fault == NoPath) rig.ctx.simConfigPath.clear();

        EXPECT_EQ(rig.Apply(Choose(false, false, true, true)),
                  "nach " + rig.ctx.simConfigPath + " kann nicht geschrieben werden");
        held.reset();
        EXPECT_EQ(rig.Value("Season"), Sz("late"));
        EXPECT_EQ(rig.Value("Static"), Sz("false"));
        EXPECT_EQ(rig.Value("Lights"), Sz("true"));
        EXPECT_EQ(rig.Value("LOD85"), Sz("false"));
        EXPECT_EQ(rig.result.causes, causes[fault]);
        ASSERT_EQ(rig.messages.shown.size(), 1u);
        EXPECT_EQ(rig.messages.shown[0].kind, MessageKind::Error);
        if (fault == FolderMissing) {
            EXPECT_FALSE(testenv::Exists(rig.appData.path() + "Microsoft\\FSX"));
            // FSX makes its folder when it first runs: the box says so.
            EXPECT_EQ(rig.LastReport(), "nach " + rig.cfg() + " kann nicht geschrieben werden.\n" +
                                            testenv::box::kConfigFolderMissing + "\nAll scenery files are as chosen.");
        } else {
            EXPECT_EQ(testenv::ReadBytes(rig.cfg()), kCfg);
            EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
        }
        SetFileAttributesA(rig.cfg().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(Apply, MissingProductKeyChangesNothing) {
    Rig rig("FSX", false);
    std::mt19937 random(3);
    rig.inst.PutRandomScenery(random);
    testenv::WriteBytes(rig.cfg(), kCfg);
    const auto before = rig.inst.SceneryState();
    EXPECT_EQ(rig.Apply(Choose(true, true, true, true)), "Konnte Daten f\xC3\xBCr 'Season' nicht setzen");
    EXPECT_EQ(rig.inst.SceneryState(), before);
    EXPECT_EQ(testenv::ReadBytes(rig.cfg()), kCfg);
    EXPECT_FALSE(testenv::KeyExists(HKEY_LOCAL_MACHINE, testenv::ProductKey("FSX")));
}

TEST(Apply, ReportTellsWhichFilesAreNotAsChosen) {
    const OptionChoices choices = Choose(true, true, false);
    {
        Rig rig;
        rig.inst.PutHealthyScenery(Choose(false, false, true));
        EXPECT_EQ(rig.Apply(choices), "");
        EXPECT_EQ(rig.LastReport(), "Change settings successful!");
    }
    {
        Rig rig;
        testenv::RemoveTree(rig.inst.scenery());
        EXPECT_EQ(rig.Apply(choices), "");
        EXPECT_EQ(rig.LastReport(), "Scenery folder not found: " + rig.inst.scenery());
        EXPECT_EQ(rig.messages.shown.back().kind, MessageKind::Warning);
        EXPECT_EQ(rig.Value("Season"), Sz("early"));  // the choices are stored all the same
    }
    {
        Rig rig;
        rig.inst.PutHealthyScenery(Choose(false, false, true));
        DeleteFileA((rig.inst.scenery() + "AF2_NZTB.off").c_str());
        testenv::WriteBytes(rig.inst.scenery() + "BrowningPass.OFF", "second copy");
        // A running simulator holds its scenery open without delete sharing.
        win32::OwnedFile held = testenv::HoldOpen(rig.inst.scenery() + "Troll_stat.off", FILE_SHARE_READ);
        ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
        EXPECT_EQ(rig.Apply(choices), "");
        held.reset();
        EXPECT_EQ(rig.LastReport(),
                  "Some scenery files could not be switched:\n"
                  "1 file missing: AF2_NZTB\n"
                  "1 file present as both .bgl and .off: BrowningPass\n"
                  "1 file still inactive: Troll_stat\n"
                  "Scenery files are held open by another program, most likely the simulator: close it and apply "
                  "again.\n"
                  "Missing files mean the add-on's installation is damaged: reinstall the add-on and apply again.\n"
                  "Delete the .off copy of each file present as both .bgl and .off, then apply again.");
        EXPECT_EQ(rig.messages.shown.back().kind, MessageKind::Warning);
        EXPECT_EQ(testenv::ReadBytes(rig.inst.scenery() + "BrowningPass.OFF"), "second copy");

        // Once the simulator lets go, the next apply mends it; the others stay as they are.
        const auto second = rig.Apply(choices);
        EXPECT_EQ(second, "");
        EXPECT_EQ(rig.LastReport(),
                  "Some scenery files could not be switched:\n"
                  "1 file missing: AF2_NZTB\n"
                  "1 file present as both .bgl and .off: BrowningPass\n"
                  "Missing files mean the add-on's installation is damaged: reinstall the add-on and apply again.\n"
                  "Delete the .off copy of each file present as both .bgl and .off, then apply again.");
    }
}

TEST(Apply, ApplyingTwiceGivesTheSameNamesAndReport) {
    Rig rig;
    std::mt19937 random(5);
    rig.inst.PutRandomScenery(random);
    testenv::WriteBytes(rig.cfg(), kCfg);
    const OptionChoices choices = Choose(false, true, true, true);
    EXPECT_EQ(rig.Apply(choices), "");
    const auto once = rig.inst.SceneryState();
    const std::string cfg = testenv::ReadBytes(rig.cfg());
    EXPECT_EQ(rig.Apply(choices), "");
    EXPECT_EQ(rig.inst.SceneryState(), once);
    EXPECT_EQ(testenv::ReadBytes(rig.cfg()), cfg);
    ASSERT_EQ(rig.messages.shown.size(), 2u);
    EXPECT_EQ(rig.messages.shown[0].text, rig.messages.shown[1].text);
    EXPECT_EQ(rig.messages.shown[1].text, "Change settings successful!");
}

namespace {

// fsx.exe running until Stop.
class FakeSimulator {
public:
    FakeSimulator() {
        std::string path = ZV_FAKE_SIMULATOR;
        for (char& c : path)
            if (c == '/') c = '\\';
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        if (!CreateProcessA(path.c_str(), nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
            ADD_FAILURE() << "cannot start " << path << ": " << GetLastError();
        process_ = testenv::OwnProcess(pi);
    }
    ~FakeSimulator() { Stop(); }
    void Stop() {
        if (!process_) return;
        TerminateProcess(process_.get(), 0);
        WaitForSingleObject(process_.get(), 5000);
        process_.reset();
    }

private:
    win32::OwnedHandle process_;
};

}  // namespace

// The simulator holds scenery open and rewrites FSX.cfg when it exits: nothing is touched
// while it runs, unless the pilot closes it and tries again.
TEST(Apply, RunningSimulatorCancelChangesNothingRetryAppliesAfterItEnded) {
    Rig rig;
    rig.inst.PutHealthyScenery(Choose(false, false, true));
    rig.inst.key()->SetString("Season", "late");
    testenv::WriteBytes(rig.cfg(), kCfg);
    const auto before = rig.inst.SceneryState();
    FakeSimulator simulator;

    EXPECT_EQ(rig.Apply(Choose(true, true, false, true)), "");
    EXPECT_TRUE(rig.result.cancelled);
    ASSERT_EQ(rig.messages.asked.size(), 1u);
    EXPECT_EQ(rig.messages.asked[0].rfind("FSX is running (fsx.exe).", 0), 0u) << rig.messages.asked[0];
    EXPECT_EQ(rig.inst.SceneryState(), before);
    EXPECT_EQ(rig.Value("Season"), Sz("late"));
    EXPECT_EQ(rig.Value("LOD85"), "<absent>");
    EXPECT_EQ(testenv::ReadBytes(rig.cfg()), kCfg);

    rig.messages.asked.clear();
    rig.messages.answers = {true};
    rig.messages.onAsk = [&] { simulator.Stop(); };
    EXPECT_EQ(rig.Apply(Choose(true, true, false, true)), "");
    EXPECT_FALSE(rig.result.cancelled);
    EXPECT_EQ(rig.messages.asked.size(), 1u);
    EXPECT_EQ(testenv::NetEffectMismatches(rig.inst.SceneryState(), Choose(true, true, false, true)), "");
    EXPECT_EQ(rig.Value("Season"), Sz("early"));
    EXPECT_EQ(rig.Value("LOD85"), Sz("true"));
}

// Another program rewrites FSX.cfg between our read and our replace: its bytes stay and our
// line goes on top of them.
TEST(Apply, FsxCfgChangedMeanwhileKeepsTheOtherWriteAndAddsOurs) {
    class ChangingOnce final : public FileSystem {
    public:
        explicit ChangingOnce(std::string other) : other_(std::move(other)) {}
        FileResult Rename(const std::string& f, const std::string& t) override { return real.Rename(f, t); }
        FolderListing ListFiles(const std::string& f) override { return real.ListFiles(f); }
        LoadedFile Load(const std::string& p) override { return real.Load(p); }
        FileResult Store(const std::string& p, const std::string& b, const std::optional<std::string>& e) override {
            if (!other_.empty()) testenv::WriteBytes(p, std::exchange(other_, {}));
            const FileResult result = real.Store(p, b, e);
            results.push_back(result.status);
            return result;
        }
        win32::Win32FileSystem real;
        std::vector<FileStatus> results;

    private:
        std::string other_;
    };
    Rig rig;
    rig.inst.PutHealthyScenery(Choose(true, true, false));
    testenv::WriteBytes(rig.cfg(), kCfg);
    const std::string other = std::string(kCfg) + "[SOUND]\r\nAMBIENT=0\r\n";
    ChangingOnce files(other);
    ApplyServices services{rig.registries, files, rig.messages, rig.system};
    const ApplyResult result = RunApply(Choose(true, true, false, true), rig.ctx, services);
    EXPECT_FALSE(result.error);
    EXPECT_EQ(files.results, (std::vector<FileStatus>{FileStatus::Changed, FileStatus::Ok}));
    std::string expected = other;
    expected.replace(expected.find("4.500000"), 8, "8.500000");
    EXPECT_EQ(testenv::ReadBytes(rig.cfg()), expected);
    EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
}

namespace {

void SetAppData(const std::wstring& folder) {
    win32::OwnedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Volatile Environment", 0, KEY_SET_VALUE, key.put()), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key.get(), L"APPDATA", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder.c_str()),
                             static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
}

}  // namespace

// The add-on's folder and APPDATA under names with letters inside and outside the code page,
// and deep enough that the scenery files' and FSX.cfg's temporary file's paths pass 260
// characters: start-up finds both as they are named, and an apply switches all 47 files,
// stores the four values and edits FSX.cfg there.
TEST(Apply, AnyLettersAndDeepFoldersEndToEnd) {
    struct Case {
        const char* name;
        std::wstring folder;   // the add-on's folder's name
        std::wstring appData;  // the application-data folder's name
        std::size_t depth;     // the least length of the path that holds both; 0: not deepened
    };
    const Case cases[] = {
        {"plain", L"Zorvanta", L"Roaming", 0},
        {"u umlaut, e acute: in the code page", L"Fl\xFCge \xE9t\xE9", L"J\xFCrgen", 0},
        {"L stroke, o double acute: beyond it",
         L"\x141\xF3"
         L"d\x17A",
         L"\x141ukasz \x151", 0},
        {"CJK", L"\x6771\x4EAC", L"\x7530\x4E2D", 0},
        {"all mixed", L"Z\xFC\x72ich \xE9 \x141 \x151 \x6771", L"\x141ukasz \xE9 \x6771", 0},
        {"deep, plain", L"Zorvanta", L"Roaming", 240},
        {"deep and mixed",
         L"\x141\xF3"
         L"d\x17A \x6771\x4EAC",
         L"J\xFCrgen \x151", 250},
    };
    std::mt19937 random(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        rig.inst.PutRandomScenery(random);
        testenv::TempFolder parent("names");
        const std::wstring base =
            c.depth ? testenv::DeepFolder(testenv::WideOf(parent.path()), c.depth) : testenv::WideOf(parent.path());
        const std::wstring folder = base + c.folder + L"\\";
        const std::wstring appData = base + c.appData;
        std::wstring installed = testenv::WideOf(rig.inst.folder()), roaming = testenv::WideOf(rig.appData.path());
        installed.pop_back();
        roaming.pop_back();
        testenv::MovedFolder movedInstall(installed, folder.substr(0, folder.size() - 1));
        testenv::MovedFolder movedAppData(roaming, appData);
        ASSERT_TRUE(movedInstall.moved() && movedAppData.moved()) << GetLastError();
        SetAppData(appData);
        const std::string cfgPath = win32::Utf8(appData) + "\\Microsoft\\FSX\\FSX.cfg";
        {
            const win32::OwnedFile h(
                CreateFileW(win32::FilePath(cfgPath).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
            ASSERT_TRUE(h);
            DWORD written = 0;
            ASSERT_TRUE(WriteFile(h.get(), kCfg, sizeof kCfg - 1, &written, nullptr));
        }
        if (c.depth) {
            EXPECT_GT(folder.size() + std::string("Scenery\\AF2_NZWD.off").size(), 260u);
            EXPECT_GT(appData.size() + std::string("\\Microsoft\\FSX\\FSX.cfg.ZorvantaConfig-1.tmp").size(), 260u);
        }

        win32::Win32ProfileReader profile;
        testenv::RecordingWindow window;
        const InstallContext ctx =
            RunShowStep(win32::Utf8(folder) + "ZorvantaConfig.exe", profile, rig.registries, rig.messages, window);
        EXPECT_EQ(ctx.installFolder, win32::Utf8(folder));
        EXPECT_EQ(window.folderText, win32::Utf8(folder));
        EXPECT_EQ(ctx.editionText, "FSX");
        EXPECT_EQ(ctx.simConfigPath, cfgPath);
        ASSERT_TRUE(rig.messages.shown.empty()) << rig.messages.shown[0].text;

        const OptionChoices choices = Choose(true, false, true, true);
        rig.ctx = ctx;
        EXPECT_EQ(rig.Apply(choices), "");
        EXPECT_EQ(rig.LastReport(), "Change settings successful!");

        // Back to their ASCII names for the checks.
        movedInstall.Back();
        movedAppData.Back();
        EXPECT_EQ(testenv::NetEffectMismatches(rig.inst.SceneryState(), choices), "");
        EXPECT_EQ(rig.Value("Season"), Sz("early"));
        EXPECT_EQ(rig.Value("Static"), Sz("false"));
        EXPECT_EQ(rig.Value("Lights"), Sz("true"));
        EXPECT_EQ(rig.Value("LOD85"), Sz("true"));
        std::string expected = kCfg;
        expected.replace(expected.find("4.500000"), 8, "8.500000");
        EXPECT_EQ(testenv::ReadBytes(rig.cfg()), expected);
        EXPECT_EQ(testenv::FileNames(rig.appData.path() + "Microsoft\\FSX\\"), std::vector<std::string>{"FSX.cfg"});
    }
}
