// DLLs planted beside the program and in its working folder never run inside it. The probe DLL
// leaves a marker file whenever a process loads it; copies of it carry the names of the system
// DLLs that the program (or Windows on its behalf) loads by name. Wine, told to prefer native
// DLLs for those names, then searches for them as Windows does: the program's folder first.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/accessible.h"
#include "app/control_ids.h"
#include "driver.h"

namespace {

using gui::App;
using gui::Installation;

// The names the probe is planted under, comma-separated (ZV_PLANTED_DLLS). ctest runs this test
// with WINEDLLOVERRIDES naming them native-first: set from inside, Wine would not pass it on.
std::vector<std::string> PlantedNames() {
    std::vector<std::string> names;
    std::string list = ZV_PLANTED_DLLS;
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(',', start), list.size());
        names.push_back(list.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string ProbePath() {
    std::string path = ZV_DLLPROBE;
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// An environment variable of this process, and so of the programs it starts, for one test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::string& value) : name_(name) {
        char buf[4096];
        const DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
        if (n > 0 && n < sizeof buf) saved_ = std::string(buf, n);
        SetEnvironmentVariableA(name, value.c_str());
    }
    ~ScopedEnvironment() { SetEnvironmentVariableA(name_, saved_ ? saved_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    const char* name_;
    std::optional<std::string> saved_;
};

// A planted DLL may crash the program; Wine's crash dialog would then stay on the screen for the
// tests after this one. Off while it lives.
class NoCrashDialog {
public:
    NoCrashDialog() {
        if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\WineDbg", 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key_.put(), nullptr) != ERROR_SUCCESS) {
            key_.release();
            return;
        }
        DWORD size = sizeof saved_;
        hadValue_ = RegQueryValueExA(key_.get(), kValue, nullptr, nullptr, reinterpret_cast<BYTE*>(&saved_), &size) ==
                    ERROR_SUCCESS;
        const DWORD off = 0;
        RegSetValueExA(key_.get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&off), sizeof off);
    }
    ~NoCrashDialog() {
        if (!key_) return;
        if (hadValue_)
            RegSetValueExA(key_.get(), kValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&saved_), sizeof saved_);
        else
            RegDeleteValueA(key_.get(), kValue);
    }
    NoCrashDialog(const NoCrashDialog&) = delete;
    NoCrashDialog& operator=(const NoCrashDialog&) = delete;

private:
    static constexpr char kValue[] = "ShowCrashDialog";
    zorvanta::win32::OwnedKey key_;
    DWORD saved_ = 0;
    bool hadValue_ = false;
};

// "<marker file>: <content>" for each marker the probe left.
std::vector<std::string> Markers(const std::string& folder) {
    std::vector<std::string> found;
    for (const std::string& name : testenv::FileNames(folder))
        found.push_back(name + ": " + testenv::TryReadBytes(folder + name).value_or(""));
    return found;
}

std::string Join(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& line : lines) s += line + "\n";
    return s;
}

HWND ToolTipOf(DWORD pid) {
    for (HWND h = FindWindowExA(nullptr, nullptr, "tooltips_class32", nullptr); h;
         h = FindWindowExA(nullptr, h, "tooltips_class32", nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(h, &owner);
        if (owner == pid) return h;
    }
    return nullptr;
}

// Without this the other test proves nothing: the probe must leave its marker when loaded.
TEST(PlantedDll, ProbeLeavesAMarkerWhenLoaded) {
    testenv::TempFolder markers("dllprobe-markers"), folder("dllprobe-self");
    ScopedEnvironment dir("ZV_DLLPROBE_DIR", markers.path());
    const std::string copy = folder.path() + "probe-check.dll";
    ASSERT_TRUE(CopyFileA(ProbePath().c_str(), copy.c_str(), FALSE)) << ProbePath();
    zorvanta::win32::OwnedModule probe(LoadLibraryA(copy.c_str()));
    ASSERT_TRUE(probe) << "error " << GetLastError();
    probe.reset();
    const auto found = Markers(markers.path());
    ASSERT_EQ(found.size(), 1u) << Join(found);
    EXPECT_EQ(found[0].rfind("probe-check.dll.loaded: " + copy + " loaded by ", 0), 0u) << found[0];
}

// Where the search for DLLs cannot be kept to the system folder (Windows 7 without the update
// that brought the search flags), the program's own folder comes first for a DLL loaded by name.
// This test's process has that search: oleacc, which Windows does not protect, must come from
// the system folder even so, when the window is first asked for an accessible object.
TEST(PlantedDll, OleaccComesFromTheSystemFolderWhateverTheSearch) {
    ASSERT_EQ(GetModuleHandleA("oleacc.dll"), nullptr) << "loaded before the window asks for it";
    testenv::TempFolder markers("dllprobe-markers");
    ScopedEnvironment dir("ZV_DLLPROBE_DIR", markers.path());
    char own[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    std::string beside(own);
    beside = beside.substr(0, beside.find_last_of('\\') + 1) + "oleacc.dll";
    ASSERT_TRUE(CopyFileA(ProbePath().c_str(), beside.c_str(), FALSE)) << beside;
    HWND control = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(control);
    const auto answer =
        zorvanta::app::AnswerGetObject(control, 0, static_cast<LPARAM>(OBJID_CLIENT), zorvanta::app::AccessibleFacts{});
    DestroyWindow(control);
    DeleteFileA(beside.c_str());
    EXPECT_TRUE(answer && *answer != 0) << "no accessible object";
    const auto found = Markers(markers.path());
    EXPECT_TRUE(found.empty()) << "planted DLLs ran:\n" << Join(found);
    char path[MAX_PATH] = {}, system[MAX_PATH] = {};
    GetModuleFileNameA(GetModuleHandleA("oleacc.dll"), path, MAX_PATH);
    GetSystemDirectoryA(system, MAX_PATH);
    EXPECT_EQ(
        CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path, -1, (std::string(system) + "\\oleacc.dll").c_str(), -1),
        CSTR_EQUAL)
        << path;
}

TEST(PlantedDll, NeverRunsFromTheProgramsFolderOrTheWorkingFolder) {
    gui::MouseMove(0, 0);
    testenv::TempFolder markers("dllprobe-markers"), working("dllprobe-working");
    Installation install("FSX");
    gui::ProductKey key("FSX", {});
    gui::FsxCfg cfg("[TERRAIN]\r\nLOD_RADIUS=4.500000\r\n");
    char overrides[4096] = {};
    GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
    ASSERT_NE(std::string(overrides).find(std::string(ZV_PLANTED_DLLS) + "=n,b"), std::string::npos)
        << "without native-first overrides for the planted names this test proves nothing: " << overrides;
    for (const std::string& name : PlantedNames())
        for (const std::string& folder : {install.Folder(), working.path()}) {
            const std::string copy = folder + name + ".dll";
            ASSERT_TRUE(CopyFileA(ProbePath().c_str(), copy.c_str(), FALSE)) << copy;
        }
    ScopedEnvironment dir("ZV_DLLPROBE_DIR", markers.path());

    {
        const NoCrashDialog noDialog;
        App app(install.Program(), working.path());
        // The window comes up and works: a press explains and shows the decoded previews, the
        // close picture has its tool tip, and an apply goes through to its report.
        [&] {
            ASSERT_TRUE(app.Main()) << "the main window did not appear";
            gui::Screenshot("planted-dlls-started");
            // The tool tip is made when the pointer first comes over the close picture.
            const POINT close = app.ScreenCenter(IDC_IMAGE2);
            gui::MouseMove(close.x - 3, close.y);
            gui::MouseMove(close.x, close.y);
            EXPECT_TRUE(gui::WaitUntil([&] { return ToolTipOf(app.Pid()) != nullptr; }, 3000)) << "no tool tip window";
            gui::MouseMove(0, 0);
            // oleacc is loaded when a screen reader first asks for a control's object.
            EXPECT_NE(SendMessageA(app.Control(IDC_IMAGE2), WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
            app.PostPress(IDC_RADIO_SEASON_LATE, 1);
            EXPECT_TRUE(app.Checked(IDC_RADIO_SEASON_LATE));
            EXPECT_FALSE(app.Text(IDC_LABEL_MSG).empty());
            EXPECT_TRUE(app.Visible(IDC_PANEL_SEASON_LATE));
            const HWND box = app.Apply();
            ASSERT_TRUE(box) << "no report after apply";
            EXPECT_EQ(gui::ReadBox(box).text, "Change settings successful!");
            PostMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            ASSERT_TRUE(gui::WaitUntil([&] { return !app.HasMessageBox(); }, 3000));
            EXPECT_EQ(gui::ReadProductValue("FSX", "Season").value_or(gui::RegValue{}).data, "late");
            app.PostClick(IDC_BITBTN2);
            const auto code = app.WaitExit(5000);
            ASSERT_TRUE(code) << "the program did not end";
            EXPECT_EQ(*code, 0u);
        }();
    }
    // Checked whatever happened above: a planted DLL that ran is the worse fault.
    const auto found = Markers(markers.path());
    EXPECT_TRUE(found.empty()) << "planted DLLs ran:\n" << Join(found);
}

}  // namespace
