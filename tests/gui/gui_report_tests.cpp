// The apply report in the real message box: scenery files grouped by state keep it well
// inside a 768-pixel-high screen, whatever the Scenery folder holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <iostream>
#include <list>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "common/longest_reports.h"
#include "common/net_effect_table.h"
#include "driver.h"
#include "platform/handles.h"
#include "platform/messages.h"
#include "platform/wide.h"

namespace {

using gui::App;
using gui::Installation;
using gui::ProductKey;

std::string OtherName(const std::string& name) {
    const std::string ext = name.substr(name.rfind('.'));
    return name.substr(0, name.rfind('.')) + (ext == ".bgl" || ext == ".BGL" ? ".off" : ".bgl");
}

// Wine's message box wraps its text at a fixed width of about 330 pixels whatever the screen
// (Windows widens it with the screen, so its boxes are lower): this bound holds on a 768-pixel
// screen with room for the taskbar. All 47 names in one group need about 520 pixels here.
constexpr int kHighest = 560;

TEST(Report, GroupedSceneryReportStaysWellInsideA768PixelScreen) {
    using Setup = std::function<void(const std::string& folder, const std::vector<std::string>& names)>;
    struct Case {
        const char* name;
        Setup setup;
        const char* second;  // how the line after the first starts
    };
    const Case cases[] = {
        {"empty Scenery folder",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) DeleteFileA((folder + n).c_str());
         },
         "None of the add-on's 47 scenery files is in "},
        {"one file left",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (std::size_t i = 1; i < names.size(); ++i) DeleteFileA((folder + names[i]).c_str());
         },
         "46 files missing: "},
        {"every file twice",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) testenv::WriteBytes(folder + OtherName(n), "copy");
         },
         "47 files present as both .bgl and .off: "},
        // A folder under the other name stops every rename: files stay active or inactive.
        {"no rename possible",
         [](const std::string& folder, const std::vector<std::string>& names) {
             for (const std::string& n : names) CreateDirectoryA((folder + OtherName(n)).c_str(), nullptr);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gui::MouseMove(0, 0);
        Installation install("FSX");
        // Stored choices opposite to the folder's state, so that many files must change.
        ProductKey key("FSX", {{"Season", REG_SZ, "early"},
                               {"Static", REG_SZ, "true"},
                               {"Lights", REG_SZ, "true"},
                               {"LOD85", REG_SZ, "false"}});
        gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
        c.setup(install.SceneryFolder(), install.SceneryNames());
        App app(install.Program());
        ASSERT_TRUE(app.Main());
        const HWND box = app.Apply();
        ASSERT_TRUE(box) << "no report after apply";
        const gui::BoxContents contents = gui::ReadBox(box);
        const std::string first = "Some scenery files could not be switched:\n";
        EXPECT_EQ(contents.text.substr(0, first.size()), first) << contents.text;
        if (c.second) {
            EXPECT_EQ(contents.text.substr(first.size()).rfind(c.second, 0), 0u) << contents.text;
        }
        RECT r{};
        GetWindowRect(box, &r);
        std::cout << "[ box      ] " << c.name << ": " << r.right - r.left << " x " << r.bottom - r.top << " px on a "
                  << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN) << " screen\n";
        EXPECT_LE(r.bottom - r.top, kHighest) << contents.text;
        EXPECT_LE(r.right - r.left, 1024) << contents.text;
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
    }
}

// Prepar3D v4 with 25 add-on packages, none naming the add-on, after an apply that leaves
// every file under both names: the real program's box stays inside the bound (it grew with
// every add-on.xml it named).
TEST(Report, TwentyFivePackagesAndEveryFileTwiceStayWellInsideA768PixelScreen) {
    gui::MouseMove(0, 0);
    const std::string edition = "PREPAR3D V4.x";
    Installation install(edition);
    ProductKey key(edition, {});
    const std::string common = "C:\\ProgramData\\Lockheed Martin\\Prepar3D v4\\";
    testenv::SimulatorFile areas(common + "scenery.cfg",
                                 "[Area.001]\r\nTitle=Default Terrain\r\nLocal=Scenery\\World\r\nActive=TRUE\r\n");
    testenv::TempFolder packages("packages");
    std::string addOnsCfg;
    std::list<testenv::SimulatorFile> xmls;
    for (int n = 0; n < 25; ++n) {
        const std::string folder = packages.path() + "Package " + std::to_string(n);
        addOnsCfg += "[Package." + std::to_string(n) + "]\r\nPATH=" + folder + "\r\nTITLE=Package " +
                     std::to_string(n) + "\r\nACTIVE=true\r\nREQUIRED=false\r\n";
        xmls.emplace_back(folder + "\\add-on.xml",
                          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SimBase.Document Type=\"AddOnXml\" "
                          "version=\"4,0\" id=\"add-on\">\r\n  <AddOn.Name>Package</AddOn.Name>\r\n"
                          "  <AddOn.Component>\r\n    <Category>Scenery</Category>\r\n    <Path>" +
                              folder + "\\Scenery</Path>\r\n  </AddOn.Component>\r\n</SimBase.Document>\r\n");
    }
    testenv::SimulatorFile listed(common + "add-ons.cfg", addOnsCfg);
    for (const std::string& n : install.SceneryNames())
        testenv::WriteBytes(install.SceneryFolder() + OtherName(n), "copy");
    App app(install.Program());
    ASSERT_TRUE(app.Main());
    const HWND box = app.Apply();
    ASSERT_TRUE(box) << "no report after apply";
    const std::string text = gui::ReadBox(box).text;
    EXPECT_NE(text.find("(looked in scenery.cfg, add-ons.cfg and 25 add-on.xml files)"), std::string::npos) << text;
    RECT r{};
    GetWindowRect(box, &r);
    std::cout << "[ box      ] 25 packages, every file twice: " << r.right - r.left << " x " << r.bottom - r.top
              << " px\n";
    EXPECT_LE(r.bottom - r.top, kHighest) << text;
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
}

// A visible message box of this process, or nothing.
HWND OwnMessageBox() {
    struct Search {
        DWORD pid;
        HWND found;
    } search{GetCurrentProcessId(), nullptr};
    EnumWindows(
        [](HWND w, LPARAM param) -> BOOL {
            Search& s = *reinterpret_cast<Search*>(param);
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            char cls[16] = {};
            GetClassNameA(w, cls, sizeof cls);
            if (pid != s.pid || std::string(cls) != "#32770" || !IsWindowVisible(w)) return TRUE;
            s.found = w;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The longest report of each edition, shown by the program's own message-box adapter in this
// process: the box's height is Wine's, for texts that an apply under Wine cannot all produce
// (another account, a refused and a held-open rename at once).
TEST(Report, TheLongestReportOfEachEditionStaysWellInsideA768PixelScreen) {
    gui::MouseMove(0, 0);
    for (const testenv::LongestReport& r : testenv::LongestReports()) {
        SCOPED_TRACE(r.name);
        const zorvanta::Report report = zorvanta::ReportFor(r.result, r.ctx);
        zorvanta::win32::Win32Messages messages;
        std::thread shown([&] { messages.Show(report.text, report.kind); });
        HWND box = nullptr;
        gui::WaitUntil([&] { return (box = OwnMessageBox()) != nullptr; });
        if (!box) {
            shown.detach();  // no box to close: its thread cannot be waited for
            FAIL() << "no box shown";
        }
        RECT rect{};
        GetWindowRect(box, &rect);
        std::cout << "[ box      ] " << r.name << ": " << rect.right - rect.left << " x " << rect.bottom - rect.top
                  << " px\n";
        EXPECT_LE(rect.bottom - rect.top, kHighest) << report.text;
        EXPECT_LE(rect.right - rect.left, 1024) << report.text;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        shown.join();
    }
}

using testenv::WideOf;

std::string Utf8(const std::wstring& text) { return zorvanta::win32::Utf8(text); }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Each of the 47 files as the written table says, in a folder of any name and depth (letter
// case aside: the start's).
void ExpectSceneryAsChosen(const std::wstring& scenery, const zorvanta::OptionChoices& choices) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    const HANDLE h = FindFirstFileW((L"\\\\?\\" + scenery + L"*").c_str(), &found);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(Lower(Utf8(found.cFileName)));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    EXPECT_EQ(names.size(), 47u);
    for (std::string_view base : testenv::TableBaseNames()) {
        const auto active = testenv::TableActiveAfter(base, choices);
        if (!active) continue;
        const std::string name = Lower(std::string(base) + (*active ? ".bgl" : ".off"));
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
}

// Started from a folder whose name mixes letters of the code page and beyond it, and whose
// ANSI form is a look-alike of another installation's folder: the program shows the folder as
// it is named, applies there, and leaves the look-alike alone.
TEST(StartupPaths, AFolderNameOutsideTheCodePageIsUsedAsItIs) {
    // Wine takes the ANSI code page from the locale, which scripts/lib.sh sets (LC_ALL).
    ASSERT_EQ(GetACP(), 1252u) << "the look-alike is chosen for the Western code page";
    gui::MouseMove(0, 0);
    Installation inst("FSX");
    ProductKey key(inst.EditionText(), {});
    testenv::TempFolder parent("paths");
    // u umlaut and e acute are in code page 1252; o double acute, L stroke and z acute are not.
    const std::wstring mixed = WideOf(parent.path()) + L"Z\xFCrich \xE9t\xE9 \x151\\";
    ASSERT_TRUE(CreateDirectoryW(mixed.c_str(), nullptr));
    const std::wstring polish = mixed +
                                L"\x141\xF3"
                                L"d\x17A\\";  // best fit "L\xF3" "dz"
    std::wstring from = WideOf(inst.Folder());
    from.pop_back();
    const testenv::MovedFolder renamed(from, polish.substr(0, polish.size() - 1));
    ASSERT_TRUE(renamed.moved()) << GetLastError();
    const std::string lookAlike = parent.path() +
                                  "Z\xFCrich \xE9t\xE9 o\\L\xF3"
                                  "dz\\";
    char ansi[MAX_PATH] = {};
    WideCharToMultiByte(CP_ACP, 0, polish.c_str(), -1, ansi, sizeof ansi, nullptr, nullptr);
    ASSERT_EQ(std::string(ansi), lookAlike) << "the ANSI calls would name the look-alike";
    ASSERT_TRUE(CreateDirectoryA((parent.path() + "Z\xFCrich \xE9t\xE9 o").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA(lookAlike.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((lookAlike + "Scenery").c_str(), nullptr));
    testenv::WriteBytes(lookAlike + "config.ini", "[General]\r\nVersion=FSX\r\n");
    testenv::WriteBytes(lookAlike + "Scenery\\AF2_NZWD.bgl", "look-alike");

    App app(Utf8(polish) + "ZorvantaConfig.exe");
    ASSERT_TRUE(app.Main(10000));
    EXPECT_FALSE(app.HasMessageBox());
    EXPECT_EQ(app.Text(IDC_LABEL_PATH), Utf8(polish));
    EXPECT_TRUE(app.Enabled(IDC_BUTTON1));
    const zorvanta::OptionChoices choices = app.Choices();
    const HWND box = app.Apply();
    ASSERT_TRUE(box);
    EXPECT_EQ(gui::ReadBox(box).text, "Change settings successful!");
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));

    ExpectSceneryAsChosen(polish + L"Scenery\\", choices);
    EXPECT_EQ(testenv::ReadValue(HKEY_LOCAL_MACHINE, testenv::ProductKey("FSX"), "Season"),
              std::make_pair(DWORD{REG_SZ}, std::string("early\0", 6)));  // no stored value: the default
    // The look-alike installation was not touched.
    EXPECT_EQ(testenv::FileNames(lookAlike), (std::vector<std::string>{"config.ini"}));
    EXPECT_EQ(testenv::FileNames(lookAlike + "Scenery\\"), std::vector<std::string>{"AF2_NZWD.bgl"});
    EXPECT_EQ(testenv::ReadBytes(lookAlike + "Scenery\\AF2_NZWD.bgl"), "look-alike");
}

// A pilot's deep folder: the program's own path stays under 260 characters (Windows and Wine
// start it), while the scenery files' paths and FSX.cfg's temporary file's pass that.
TEST(StartupPaths, ADeepFolderIsAppliedEndToEnd) {
    gui::MouseMove(0, 0);
    Installation inst("FSX");
    ProductKey key(inst.EditionText(), {});
    testenv::TempFolder parent("deep");
    const std::wstring name =
        L"\x141\xF3"
        L"d\x17A \x6771\x4EAC\\";
    const std::wstring exe = L"ZorvantaConfig.exe";
    const std::wstring addOn =
        testenv::DeepFolder(WideOf(parent.path()) + L"a\\", 256 - exe.size() - name.size()) + name;
    const std::wstring program = addOn + exe;
    std::size_t longest = 0;
    for (std::string_view base : testenv::TableBaseNames()) longest = std::max(longest, base.size());
    ASSERT_LT(program.size(), 260u);
    ASSERT_GT(addOn.size() + std::string("Scenery\\").size() + longest + 4, 260u);
    std::wstring from = WideOf(inst.Folder());
    from.pop_back();
    const testenv::MovedFolder renamed(from, addOn.substr(0, addOn.size() - 1));
    ASSERT_TRUE(renamed.moved()) << GetLastError();

    const std::wstring roaming = testenv::DeepFolder(WideOf(parent.path()) + L"r\\", 220) + L"J\xFCrgen \x151";
    const std::wstring cfgFolder = roaming + L"\\Microsoft\\FSX\\";
    ASSERT_GT(cfgFolder.size() + std::string("FSX.cfg.ZorvantaConfig-4242.tmp").size(), 260u);
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + roaming).c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + roaming + L"\\Microsoft").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + cfgFolder).c_str(), nullptr));
    const std::string cfg = "[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n";
    {
        const zorvanta::win32::OwnedFile f(CreateFileW((L"\\\\?\\" + cfgFolder + L"FSX.cfg").c_str(), GENERIC_WRITE, 0,
                                                       nullptr, CREATE_ALWAYS, 0, nullptr));
        ASSERT_TRUE(f);
        DWORD written = 0;
        ASSERT_TRUE(WriteFile(f.get(), cfg.data(), static_cast<DWORD>(cfg.size()), &written, nullptr));
    }
    testenv::AppDataOverride appData(std::nullopt);  // put back afterwards
    {
        zorvanta::win32::OwnedKey env;
        ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, L"Volatile Environment", 0, KEY_SET_VALUE, env.put()),
                  ERROR_SUCCESS);
        ASSERT_EQ(RegSetValueExW(env.get(), L"APPDATA", 0, REG_SZ, reinterpret_cast<const BYTE*>(roaming.c_str()),
                                 static_cast<DWORD>((roaming.size() + 1) * sizeof(wchar_t))),
                  ERROR_SUCCESS);
    }

    App app(Utf8(program));
    ASSERT_TRUE(app.Main(10000));
    EXPECT_FALSE(app.HasMessageBox());
    EXPECT_EQ(app.Text(IDC_LABEL_PATH), Utf8(addOn));
    app.PostPress(IDC_RADIO_LOD_85, 1);
    app.Settle();
    const zorvanta::OptionChoices choices = app.Choices();
    ASSERT_TRUE(choices.checked[static_cast<std::size_t>(zorvanta::Radio::Lod85)]);
    const HWND box = app.Apply();
    ASSERT_TRUE(box);
    EXPECT_EQ(gui::ReadBox(box).text, "Change settings successful!");
    PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));

    ExpectSceneryAsChosen(addOn + L"Scenery\\", choices);
    EXPECT_EQ(testenv::ReadValue(HKEY_LOCAL_MACHINE, testenv::ProductKey("FSX"), "LOD85"),
              std::make_pair(DWORD{REG_SZ}, std::string("true\0", 5)));
    const zorvanta::win32::OwnedFile f(CreateFileW((L"\\\\?\\" + cfgFolder + L"FSX.cfg").c_str(), GENERIC_READ, 0,
                                                   nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(f);
    char bytes[256] = {};
    DWORD got = 0;
    ReadFile(f.get(), bytes, sizeof bytes, &got, nullptr);
    EXPECT_EQ(std::string(bytes, got), "[TERRAIN]\r\nLOD_RADIUS=8.500000\r\n");
}

}  // namespace
