// The apply report in the real message box: scenery files grouped by state keep it well
// inside a 768-pixel-high screen, whatever the Scenery folder holds.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "app/control_ids.h"
#include "driver.h"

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
        std::cout << "[ box      ] " << c.name << ": " << r.right - r.left << " x " << r.bottom - r.top
                  << " px on a " << GetSystemMetrics(SM_CXSCREEN) << " x " << GetSystemMetrics(SM_CYSCREEN)
                  << " screen\n";
        EXPECT_LE(r.bottom - r.top, kHighest) << contents.text;
        EXPECT_LE(r.right - r.left, 1024) << contents.text;
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
        EXPECT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
    }
}

// A visible top-level window of a class in a process.
HWND TopLevelOf(DWORD pid, const char* className) {
    for (HWND h : testenv::TopLevelWindows(pid)) {
        char cls[64] = {};
        GetClassNameA(h, cls, sizeof cls);
        if (IsWindowVisible(h) && std::string(cls) == className) return h;
    }
    return nullptr;
}

std::wstring Wide(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

// Started from a folder whose ANSI form is a look-alike of another installation's folder: the
// program says so before anything is touched and Apply stays off.
TEST(StartupPaths, AFolderNameOutsideTheCodePageSwitchesApplyOff) {
    // Wine takes the ANSI code page from the locale, which scripts/lib.sh sets (LC_ALL).
    ASSERT_EQ(GetACP(), 1252u) << "the names here are chosen for the Western code page";
    gui::MouseMove(0, 0);
    Installation source("FSX");
    testenv::TempFolder parent("paths");
    const std::wstring polish = Wide(parent.path()) + L"\x141\xF3" L"d\x17A\\";  // best fit "L\xF3dz"
    ASSERT_TRUE(CreateDirectoryW(polish.c_str(), nullptr));
    const std::wstring program = polish + L"ZorvantaConfig.exe";
    ASSERT_TRUE(CopyFileW(Wide(source.Program()).c_str(), program.c_str(), FALSE));
    const std::string lookAlike = parent.path() + "L\xF3" "dz\\";
    ASSERT_TRUE(CreateDirectoryA(lookAlike.c_str(), nullptr));
    testenv::WriteBytes(lookAlike + "config.ini", "[General]\r\nVersion=FSX\r\n");

    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::wstring cmdline = L"\"" + program + L"\"";
    ASSERT_TRUE(CreateProcessW(program.c_str(), cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               Wide(parent.path()).c_str(), &si, &pi));
    zorvanta::win32::OwnedHandle process = testenv::OwnProcess(pi);
    HWND box = nullptr;
    EXPECT_TRUE(gui::WaitUntil([&] { return (box = TopLevelOf(pi.dwProcessId, "#32770")) != nullptr; }, 10000));
    if (box) {
        const gui::BoxContents contents = gui::ReadBox(box);
        EXPECT_EQ(contents.text.rfind("The name of the add-on's folder holds characters that this program cannot use", 0),
                  0u)
            << contents.text;
        EXPECT_NE(contents.text.find("Apply is switched off"), std::string::npos);
        EXPECT_TRUE(gui::ShowsStopIcon(contents));
        PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    }
    HWND main = nullptr;
    EXPECT_TRUE(gui::WaitUntil([&] { return (main = TopLevelOf(pi.dwProcessId, "TForm1")) != nullptr; }, 10000));
    if (main) {
        const HWND apply = testenv::DescendantById(main, IDC_BUTTON1);
        ASSERT_TRUE(apply);
        EXPECT_FALSE(IsWindowEnabled(apply)) << "Apply must stay off";
    }
    TerminateProcess(process.get(), 1);
    WaitForSingleObject(process.get(), 5000);
    process.reset();
    // The look-alike installation was only read.
    EXPECT_EQ(testenv::FileNames(lookAlike), std::vector<std::string>{"config.ini"});
    DeleteFileW(program.c_str());
    RemoveDirectoryW(polish.c_str());
}

}  // namespace
