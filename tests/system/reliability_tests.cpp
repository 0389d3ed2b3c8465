// Seeded, bounded fault runs under Wine: random scenery folders (files in any letter case,
// missing, doubled, held open, shadowed by a folder) with random applies; FSX.cfg shapes;
// random config.ini and registry contents at start-up. Nothing may be lost or overwritten and
// the report must name exactly the files that are not as chosen.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>

#include "core/apply.h"
#include "core/errors.h"
#include "core/plan.h"
#include "core/text_util.h"
#include "platform/win32.h"
#include "support/installation.h"

using namespace zorvanta;
using testenv::Choose;
using testenv::ContentOf;
using testenv::Installation;

namespace {

constexpr auto kBudget = std::chrono::seconds(40);

std::string RandomCase(std::string_view s, std::mt19937& random) {
    std::string out(s);
    for (char& c : out)
        if (random() % 2) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
    return out;
}

std::multiset<std::string> Contents(const std::map<std::string, std::string>& state) {
    std::multiset<std::string> out;
    for (const auto& entry : state) out.insert(entry.second);
    return out;
}

// Base names the report names, from its lines "<base>: <reason>".
// The files the apply's result says are not as chosen.
std::set<std::string> Named(const ApplyResult& result) {
    std::set<std::string> names;
    for (const SceneryProblem& p : result.scenery.problems) names.insert(p.baseName);
    return names;
}

std::set<std::string> MismatchNames(const std::string& mismatches) {
    std::set<std::string> names;
    std::size_t start = 0;
    while (start < mismatches.size()) {
        const std::size_t end = mismatches.find('\n', start);
        const std::string line = mismatches.substr(start, end - start);
        // Second copies carry their own content on purpose; the multiset check covers loss.
        if (line.find(": wrong content") == std::string::npos) names.insert(line.substr(0, line.find(':')));
        start = end + 1;
    }
    return names;
}

InstallContext ContextFor(const Installation& inst) {
    InstallContext ctx;
    ctx.installFolder = inst.folder();
    ctx.editionText = "PREPAR3D V4.x";
    ctx.productKeyName = "Zorvanta - PREPAR3D V4.x";
    return ctx;
}

}  // namespace

TEST(Reliability, RandomSceneryFoldersAndApplies) {
    std::mt19937 random(6);
    win32::Win32RegistryFactory registries;
    win32::Win32SystemState system;
    win32::Win32FileSystem files;
    const auto start = std::chrono::steady_clock::now();
    int applies = 0;
    for (int round = 0; round < 12 && std::chrono::steady_clock::now() - start < kBudget; ++round) {
        Installation inst("PREPAR3D V4.x");
        std::vector<HANDLE> held;
        std::set<std::string> shadowed;  // bases with a folder of one of their names
        int copy = 0;
        for (const SceneryFile& f : SceneryFiles()) {
            const std::string base(f.baseName);
            const auto roll = random() % 20;
            const std::string on = RandomCase(".bgl", random), off = RandomCase(".off", random);
            if (roll == 0) continue;  // missing
            if (roll == 1) {          // doubled
                testenv::WriteBytes(inst.scenery() + base + on, ContentOf(base) + " copy " + std::to_string(copy++));
                testenv::WriteBytes(inst.scenery() + base + off, ContentOf(base));
                continue;
            }
            const std::string name = base + (random() % 2 ? on : off);
            testenv::WriteBytes(inst.scenery() + name, ContentOf(base));
            if (roll == 2)  // held open by a running simulator: no delete sharing
                held.push_back(CreateFileA((inst.scenery() + name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                           OPEN_EXISTING, 0, nullptr));
            if (roll == 3) {  // a folder that bears the file's other name
                CreateDirectoryA((inst.scenery() + base + (name.back() == 'l' || name.back() == 'L' ? off : on)).c_str(), nullptr);
                shadowed.insert(base);
            }
        }
        const auto before = inst.SceneryState();
        const InstallContext ctx = ContextFor(inst);
        for (int a = 0; a < 4; ++a, ++applies) {
            const OptionChoices choices = Choose(random() % 2, random() % 2, random() % 2, random() % 2);
            testenv::RecordingMessages messages;
            ApplyServices services{registries, files, messages, system};
            const ApplyResult result = RunApply(choices, ctx, services);
            ASSERT_FALSE(result.error) << *result.error;
            const Report shown = ReportFor(result, ctx);
            messages.Show(shown.text, shown.kind);
            const auto state = inst.SceneryState();
            // Nothing lost or overwritten: the same contents, the same number of files.
            ASSERT_EQ(Contents(state), Contents(before)) << "round " << round << " apply " << a;
            // The report names exactly the files that are not as chosen.
            const std::set<std::string> wrong = MismatchNames(testenv::NetEffectMismatches(state, choices));
            ASSERT_EQ(messages.shown.size(), 1u);
            const std::string& report = messages.shown[0].text;
            if (wrong.empty())
                EXPECT_EQ(report, "Change settings successful!");
            else
                EXPECT_EQ(Named(result), wrong) << report;
            // Only held, shadowed, missing or doubled files may be wrong.
            for (const std::string& base : wrong) {
                int names = 0;
                for (const auto& entry : state)
                    names += EqualsNoCase(std::string_view(entry.first).substr(0, entry.first.rfind('.')), base);
                EXPECT_TRUE(names != 1 || shadowed.count(base) || !held.empty()) << base;
            }
        }
        for (HANDLE h : held) CloseHandle(h);
    }
    EXPECT_GE(applies, 8);
}

namespace {

// Lines with their endings, so that no byte is hidden by the split.
std::vector<std::string> Lines(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < s.size()) {
        const std::size_t nl = s.find('\n', start);
        const std::size_t end = nl == std::string::npos ? s.size() : nl + 1;
        out.push_back(s.substr(start, end - start));
        start = end;
    }
    return out;
}

bool IsLodLine(const std::string& line) {
    const std::string_view key = TrimBlanks(std::string_view(line).substr(0, line.find('=')));
    return EqualsNoCase(key, "LOD_RADIUS");
}

}  // namespace

// Every byte but the one LOD_RADIUS line stays, or the error names the path and the file is untouched.
TEST(Reliability, ConfigurationFileShapes) {
    std::string big;
    for (int i = 0; big.size() < (1 << 20); ++i) big += "[S" + std::to_string(i) + "]\r\nKey=" + std::string(60, 'x') + "\r\n";
    struct Case {
        const char* name;
        std::string content;
        bool writable;
    };
    const Case cases[] = {
        {"LF only", "[A]\nx=1\n\n[TERRAIN]\nLOD_RADIUS=4.500000\nMESH=1\n", true},
        {"CRLF", "[TERRAIN]\r\nMESH=1\r\n\r\n[B]\r\ny = 2\r\n", true},
        {"no trailing newline", "[A]\r\nx=1", true},
        {"UTF-8 byte-order mark", "\xEF\xBB\xBF[TERRAIN]\r\nLOD_RADIUS=4.5\r\n", true},
        {"1 MiB", big + "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n" + big, true},
        {"TERRAIN twice", "[TERRAIN]\nA=1\n[terrain]\nLOD_RADIUS=4.5\n", true},
        {"other letter case and blanks", "[Terrain]\n  Lod_Radius =  4.5  \n", true},
        {"read-only", "[TERRAIN]\nLOD_RADIUS=4.500000\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Installation inst("FSX");
        testenv::TempFolder appData("cfg");
        CreateDirectoryA((appData.path() + "FSX").c_str(), nullptr);
        InstallContext ctx = ContextFor(inst);
        ctx.editionText = "FSX";
        ctx.productKeyName = "Zorvanta - FSX";
        ctx.terrainRadiusWritten = true;
        ctx.simConfigPath = appData.path() + "FSX\\FSX.cfg";
        testenv::WriteBytes(ctx.simConfigPath, c.content);
        if (!c.writable) SetFileAttributesA(ctx.simConfigPath.c_str(), FILE_ATTRIBUTE_READONLY);
        win32::Win32RegistryFactory registries;
        win32::Win32FileSystem files;
        testenv::RecordingMessages messages;
        win32::Win32SystemState system;
        ApplyServices services{registries, files, messages, system};
        const std::string error = RunApply(Choose(true, true, true, true), ctx, services).error.value_or("");
        const std::string after = testenv::ReadBytes(ctx.simConfigPath);
        SetFileAttributesA(ctx.simConfigPath.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!c.writable) {
            EXPECT_EQ(error, "nach " + ctx.simConfigPath + " kann nicht geschrieben werden");
            EXPECT_EQ(after, c.content);
            continue;
        }
        ASSERT_EQ(error, "");
        // A file without a final line ending gains one before an added line.
        std::string before = c.content;
        if (!before.empty() && before.back() != '\n') before += before.find("\r\n") != std::string::npos ? "\r\n" : "\n";
        // Drop the first changed or added line; the rest must be the old bytes.
        std::vector<std::string> a = Lines(after), b = Lines(before);
        std::size_t i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
        ASSERT_LT(i, a.size());
        if (i == b.size() && EqualsNoCase(TrimBlanks(std::string_view(a[i]).substr(0, a[i].find_first_of("\r\n"))), "[TERRAIN]"))
            a.erase(a.begin() + i);  // the missing section, added at the end with its key
        ASSERT_LT(i, a.size());
        const std::string changed = a[i];
        EXPECT_TRUE(IsLodLine(changed)) << changed;
        EXPECT_NE(changed.find("=8.500000"), std::string::npos) << changed;
        a.erase(a.begin() + i);
        if (i < b.size() && IsLodLine(b[i])) b.erase(b.begin() + i);
        std::string rest, old;
        for (auto& l : a) rest += l;
        for (auto& l : b) old += l;
        EXPECT_EQ(rest, old);
        EXPECT_EQ(testenv::FileNames(appData.path() + "FSX\\"), std::vector<std::string>{"FSX.cfg"});
    }
}

// Random config.ini and registry contents never crash start-up; each group ends with one
// checked button; only values of a non-text type are reported.
TEST(Reliability, StartUpWithAnyInstallerLeftovers) {
    std::mt19937 random(42);
    const std::string versions[] = {"", "FSX", "fsx", " FSX ", "FSX STEAM EDITION", "prepar3d v4.x", "PREPAR3D V2.x",
                                    std::string(3000, 'V'), "FSX\xE9\xFC", "\"FSX\"", "FSX STEAM Edition"};
    const DWORD types[] = {REG_SZ, REG_EXPAND_SZ, REG_DWORD, REG_BINARY, REG_MULTI_SZ, REG_QWORD, REG_NONE};
    const std::string texts[] = {"early", "late", "true", "false", "", "TRUE", std::string(70000, 'e'), "%APPDATA%"};
    win32::Win32RegistryFactory registries;
    win32::Win32ProfileReader profile;
    for (int round = 0; round < 40; ++round) {
        testenv::TempFolder folder("start");
        const std::string version = versions[random() % std::size(versions)];
        const auto shape = random() % 4;
        if (shape == 1) testenv::WriteBytes(folder.path() + "config.ini", "");
        if (shape == 2) testenv::WriteBytes(folder.path() + "config.ini", "[General]\r\nVersion=" + version + "\r\n");
        if (shape == 3) testenv::WriteBytes(folder.path() + "config.ini", "[general]\nversion = " + version + "\n");
        // The profile read trims blanks and surrounding quotes.
        std::string edition = shape >= 2 ? std::string(TrimBlanks(version)) : "false";
        if (edition.size() >= 2 && edition.front() == '"' && edition.back() == '"') edition = edition.substr(1, edition.size() - 2);
        std::unique_ptr<testenv::TestKey> key;
        int nonText = 0;
        if (random() % 5 && edition.size() < 200) {
            key = std::make_unique<testenv::TestKey>(HKEY_LOCAL_MACHINE, testenv::ProductKey(edition));
            for (const char* name : {"Season", "Static", "Lights", "LOD85"}) {
                const DWORD type = types[random() % std::size(types)];
                const std::string text = texts[random() % std::size(texts)];
                key->SetRaw(name, type, type == REG_DWORD ? std::string(4, '\1') : text + std::string(1, '\0'));
                nonText += type != REG_SZ && type != REG_EXPAND_SZ;
            }
        }
        testenv::RecordingMessages messages;
        testenv::RecordingWindow window;
        InstallContext ctx;
        ASSERT_NO_THROW(ctx = RunShowStep(folder.path() + "ZorvantaConfig.exe", profile, registries, messages, window));
        SCOPED_TRACE("round " + std::to_string(round) + " version " + version.substr(0, 20));
        EXPECT_EQ(ctx.editionText, edition.substr(0, 2047));
        EXPECT_EQ(ctx.productKeyName, "Zorvanta - " + ctx.editionText);
        for (std::size_t r = 0; r < kRadioCount; r += 2)
            EXPECT_NE(window.choices.checked[r], window.choices.checked[r + 1]) << "group " << r / 2;
        EXPECT_EQ(static_cast<int>(messages.shown.size()), nonText);
        for (const auto& m : messages.shown) EXPECT_EQ(m.text.rfind("Ung\xFCltiger Datentyp f\xFCr '", 0), 0u) << m.text;
        EXPECT_EQ(window.lodGroupHidden, !EditionFromText(ctx.editionText).terrainRadiusOffered);
    }
}
