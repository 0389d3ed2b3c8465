#include "driver.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "app/control_ids.h"
#include "platform/wide.h"

namespace gui {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSendTimeoutMs = 2000;

LRESULT SendTimeout(HWND h, UINT msg, WPARAM w, LPARAM l) {
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(h, msg, w, l, SMTO_ABORTIFHUNG, static_cast<UINT>(Scaled(kSendTimeoutMs)), &result))
        return 0;
    return static_cast<LRESULT>(result);
}

// Wine maps the Linux root to drive Z:.
std::string WindowsPathOf(const std::string& unixPath) {
    std::string p = "Z:" + unixPath;
    std::replace(p.begin(), p.end(), '/', '\\');
    return p;
}

std::string ClassName(HWND h) {
    char buf[256] = {};
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

// Read wide, as the program shows it, and given as UTF-8: the code page does not come in between.
std::string WindowText(HWND h) {
    std::vector<wchar_t> buf(8192);
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(h, WM_GETTEXT, buf.size(), reinterpret_cast<LPARAM>(buf.data()), SMTO_ABORTIFHUNG,
                             static_cast<UINT>(Scaled(kSendTimeoutMs)), &n))
        n = 0;
    return zorvanta::win32::Utf8(std::wstring_view(buf.data(), static_cast<std::size_t>(n)));
}

// The first visible top-level window of the process with this class, or null.
HWND VisibleTopLevel(DWORD pid, const char* className) {
    for (HWND h : testenv::TopLevelWindows(pid))
        if (ClassName(h) == className && IsWindowVisible(h)) return h;
    return nullptr;
}

int g_unixCalls = 0;

}  // namespace

int WaitScale() {
    static const int scale = [] {
        const char* v = std::getenv("ZORVANTA_WAIT_SCALE");
        const int n = v ? std::atoi(v) : 1;
        return n >= 1 ? n : 1;
    }();
    return scale;
}

int Scaled(int ms) { return ms * WaitScale(); }

bool WaitUntil(const std::function<bool()>& pred, int timeoutMs, int stepMs) {
    const auto end = Clock::now() + std::chrono::milliseconds(Scaled(timeoutMs));
    for (;;) {
        if (pred()) return true;
        if (Clock::now() >= end) return false;
        Sleep(stepMs);
    }
}

// ---- Linux side ----

bool RunUnix(const std::string& command, int timeoutMs) {
    // A Linux program started from Wine gives no process handle to wait on: the script
    // reports its end through a marker file.
    const std::string base =
        "/tmp/zvgui-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++g_unixCalls);
    const std::string script = base + ".sh", marker = base + ".done";
    const std::string body =
        "(" + command + ") >/dev/null 2>&1\necho $? >" + marker + ".tmp\nmv " + marker + ".tmp " + marker + "\n";
    if (!testenv::TryWriteBytes(WindowsPathOf(script), body)) return false;
    std::string cmdline = "Z:\\bin\\sh " + script;
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    // Neither handle is wanted: the marker file tells when the script has ended.
    testenv::OwnProcess(pi).reset();
    const std::string winMarker = WindowsPathOf(marker);
    const bool done = WaitUntil([&] { return testenv::Exists(winMarker); }, timeoutMs, 5);
    const auto rc = testenv::TryReadBytes(winMarker);
    DeleteFileA(winMarker.c_str());
    DeleteFileA(WindowsPathOf(script).c_str());
    return done && rc && rc->rfind("0", 0) == 0;
}

bool MouseMove(int x, int y) { return RunUnix("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y)); }
bool MouseDown(int button) { return RunUnix("xdotool mousedown " + std::to_string(button)); }
bool MouseUp(int button) { return RunUnix("xdotool mouseup " + std::to_string(button)); }
bool MouseClick(int x, int y, int button) {
    return RunUnix("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " click " +
                   std::to_string(button));
}
bool Key(const std::string& keys) { return RunUnix("xdotool key " + keys); }

void Screenshot(const std::string& name) {
    std::string file;
    for (char c : name) file += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? c : '-';
    const std::string dir = ZV_SCREENSHOT_DIR;
    RunUnix("mkdir -p '" + dir + "' && import -window root '" + dir + "/" + file + ".png'", 20000);
}

COLORREF Pixels::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 3;
    return RGB(rgb[i], rgb[i + 1], rgb[i + 2]);
}

std::optional<Pixels> CaptureScreen() {
    const std::string file = "/tmp/zvgui-" + std::to_string(GetCurrentProcessId()) + "-screen.ppm";
    if (!RunUnix("import -window root -depth 8 'ppm:" + file + "'", 20000)) return std::nullopt;
    const auto bytes = testenv::TryReadBytes(WindowsPathOf(file));
    DeleteFileA(WindowsPathOf(file).c_str());
    if (!bytes) return std::nullopt;
    // P6 header: magic, width, height, maximum, each separated by white space.
    Pixels p;
    int maxval = 0, consumed = 0;
    if (std::sscanf(bytes->c_str(), "P6 %d %d %d%n", &p.width, &p.height, &maxval, &consumed) != 3 || maxval != 255)
        return std::nullopt;
    const std::size_t start = static_cast<std::size_t>(consumed) + 1;
    const std::size_t size = static_cast<std::size_t>(p.width) * p.height * 3;
    if (bytes->size() < start + size) return std::nullopt;
    p.rgb.assign(bytes->begin() + start, bytes->begin() + start + size);
    return p;
}

// ---- Display scale ----

namespace {
constexpr char kDesktopKey[] = "Control Panel\\Desktop";
constexpr char kLogPixels[] = "LogPixels";
}  // namespace

DisplayScale::DisplayScale(DWORD dpi) {
    RegCreateKeyExA(HKEY_CURRENT_USER, kDesktopKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key_.put(), nullptr);
    DWORD value = 0, size = sizeof value, type = 0;
    if (RegQueryValueExA(key_.get(), kLogPixels, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD)
        before_ = value;
    set_ = RegSetValueExA(key_.get(), kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&dpi), sizeof dpi) ==
           ERROR_SUCCESS;
}

DisplayScale::~DisplayScale() {
    if (before_)
        RegSetValueExA(key_.get(), kLogPixels, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&*before_), sizeof *before_);
    else
        RegDeleteValueA(key_.get(), kLogPixels);
}

// ---- Registry and files ----

void DeleteProductKey(const std::string& editionText) {
    testenv::DeleteKeyTree(HKEY_LOCAL_MACHINE, testenv::ProductKey(editionText));
}

std::optional<RegValue> ReadProductValue(const std::string& editionText, const std::string& name) {
    const auto value = testenv::ReadValue(HKEY_LOCAL_MACHINE, testenv::ProductKey(editionText), name);
    if (!value) return std::nullopt;
    RegValue result{name, value->first, value->second};
    if ((result.type == REG_SZ || result.type == REG_EXPAND_SZ) && !result.data.empty() && result.data.back() == '\0')
        result.data.pop_back();
    return result;
}

std::string StoredText(const std::string& editionText, const std::string& name) {
    const auto v = ReadProductValue(editionText, name);
    if (!v) return "<absent>";
    return (v->type == REG_SZ ? "" : "<type " + std::to_string(v->type) + ">") + v->data;
}

// ---- Installation ----

namespace {

// Scenery as an apply of late season with all extras off leaves it, beside a copy of the
// program; no product key.
testenv::InstallationSetup GuiInstallation(std::optional<std::string> edition, const std::string& folderName) {
    testenv::InstallationSetup setup;
    setup.edition = std::move(edition);
    setup.scenery = testenv::HealthySceneryNames(
        ChoicesOf({zorvanta::Radio::SeasonLate, zorvanta::Radio::StaticDeactivated, zorvanta::Radio::LightsOff}));
    setup.productKey.reset();
    setup.program = ZV_PROGRAM;
    std::replace(setup.program.begin(), setup.program.end(), '/', '\\');
    setup.tag = folderName.empty() ? "gui" : "gui-" + folderName;
    return setup;
}

}  // namespace

Installation::Installation(std::optional<std::string> edition, const std::string& folderName)
    : testenv::Installation(GuiInstallation(std::move(edition), folderName)) {}

// ---- App ----

App::App(const std::string& program, const std::string& workingFolder) {
    // Paths in UTF-8: a folder name may hold any letter.
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    const std::wstring path = zorvanta::win32::Wide(program);
    std::wstring cmdline = L"\"" + path + L"\"";
    // Started from another folder: the program must find its files by its own path.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = workingFolder.empty() ? std::wstring(temp) : zorvanta::win32::Wide(workingFolder);
    if (!CreateProcessW(path.c_str(), cmdline.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &si, &pi))
        return;
    process_ = testenv::OwnProcess(pi);
    pid_ = pi.dwProcessId;
    tid_ = pi.dwThreadId;
    WaitForInputIdle(process_.get(), static_cast<DWORD>(Scaled(10000)));
    WaitUntil([&] { return main_ != nullptr || HasMessageBox(); }, 10000);
}

App::~App() {
    if (!process_) return;
    if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
        TerminateProcess(process_.get(), 1);
        WaitForSingleObject(process_.get(), static_cast<DWORD>(Scaled(5000)));
    }
}

HWND App::Main(int timeoutMs) {
    WaitUntil(
        [&] {
            const HWND h = VisibleTopLevel(pid_, "TForm1");
            if (h) main_ = h;
            return h != nullptr;
        },
        timeoutMs);
    return main_;
}

HWND App::MessageBoxWindow(int timeoutMs) {
    HWND box = nullptr;
    WaitUntil([&] { return (box = VisibleTopLevel(pid_, "#32770")) != nullptr; }, timeoutMs);
    return box;
}

bool App::HasMessageBox() {
    if (VisibleTopLevel(pid_, "#32770")) return true;
    // Remember the main window on the way.
    if (const HWND h = VisibleTopLevel(pid_, "TForm1")) main_ = h;
    return false;
}

std::optional<DWORD> App::WaitExit(int timeoutMs) {
    if (!process_ || WaitForSingleObject(process_.get(), static_cast<DWORD>(Scaled(timeoutMs))) != WAIT_OBJECT_0)
        return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_.get(), &code);
    return code;
}

bool App::Running() { return process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT; }

HWND App::Control(int id) {
    if (!main_) Main();
    return testenv::DescendantById(main_, id);
}

Rect App::ClientRect(int id) {
    RECT r{};
    GetWindowRect(Control(id), &r);
    POINT origin{0, 0};
    ClientToScreen(main_, &origin);
    return {r.left - origin.x, r.top - origin.y, r.right - r.left, r.bottom - r.top};
}

Rect App::ParentRect(int id) {
    HWND h = Control(id);
    RECT r{}, pr{};
    GetWindowRect(h, &r);
    GetWindowRect(GetAncestor(h, GA_PARENT), &pr);
    return {r.left - pr.left, r.top - pr.top, r.right - r.left, r.bottom - r.top};
}

POINT App::ScreenCenter(int id) {
    RECT r{};
    GetWindowRect(Control(id), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

std::string App::Text(int id) { return WindowText(Control(id)); }
bool App::Visible(int id) { return IsWindowVisible(Control(id)) != FALSE; }
bool App::StyleVisible(int id) { return (Style(id) & WS_VISIBLE) != 0; }
bool App::Enabled(int id) { return IsWindowEnabled(Control(id)) != FALSE; }
bool App::Checked(int id) { return SendTimeout(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
LONG App::Style(int id) { return GetWindowLongA(Control(id), GWL_STYLE); }
std::string App::ClassOf(int id) { return ClassName(Control(id)); }

HWND App::Focus() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(tid_, &info)) return nullptr;
    return info.hwndFocus;
}

RECT App::MainScreenRect() {
    RECT r{};
    GetWindowRect(Main(), &r);
    return r;
}

zorvanta::OptionChoices App::Choices() {
    zorvanta::OptionChoices c;
    for (std::size_t i = 0; i < zorvanta::kRadioCount; ++i)
        c.checked[i] = Checked(RadioId(static_cast<zorvanta::Radio>(i)));
    return c;
}

void App::PostPress(int id, int button, std::optional<POINT> releaseAt) {
    HWND h = Control(id);
    RECT r{};
    GetClientRect(h, &r);
    const POINT at{r.right / 2, r.bottom / 2};
    const POINT up = releaseAt.value_or(at);
    UINT down = WM_LBUTTONDOWN, release = WM_LBUTTONUP;
    WPARAM keys = MK_LBUTTON;
    if (button == 2) down = WM_MBUTTONDOWN, release = WM_MBUTTONUP, keys = MK_MBUTTON;
    if (button == 3) down = WM_RBUTTONDOWN, release = WM_RBUTTONUP, keys = MK_RBUTTON;
    PostMessageA(h, down, keys, MAKELPARAM(at.x, at.y));
    PostMessageA(h, release, 0, MAKELPARAM(static_cast<WORD>(up.x), static_cast<WORD>(up.y)));
    Settle();
}

void App::PostClick(int id) { PostMessageA(Control(id), BM_CLICK, 0, 0); }

HWND App::Apply() {
    PostClick(IDC_BUTTON1);  // posted: the handler ends in a modal box
    return MessageBoxWindow();
}

void App::Settle() {
    // A sent message is handled before posted ones, so one round trip is not enough: each
    // round trip after the first lets the program take at least one more posted message.
    for (int i = 0; i < 4; ++i) SendTimeout(main_, WM_NULL, 0, 0);
    Sleep(static_cast<DWORD>(Scaled(30)));
    for (int i = 0; i < 2; ++i) SendTimeout(main_, WM_NULL, 0, 0);
}

bool App::FocusMovesOn(const std::function<bool()>& tab) {
    const HWND before = Focus();
    if (!tab()) return false;
    return WaitUntil([&] {
        const HWND now = Focus();
        return now && now != before && IsChild(main_, now);
    });
}

bool App::PostedHandled() {
    return FocusMovesOn([&] { return Main() && PostMessageA(main_, WM_KEYDOWN, VK_TAB, 1) != FALSE; });
}

bool App::InputHandled() {
    return FocusMovesOn([] { return Key("Tab"); });
}

int RadioId(zorvanta::Radio r) {
    switch (r) {
        case zorvanta::Radio::SeasonEarly: return IDC_RADIO_SEASON_EARLY;
        case zorvanta::Radio::SeasonLate: return IDC_RADIO_SEASON_LATE;
        case zorvanta::Radio::StaticActivated: return IDC_RADIO_STATIC_ACTIVATED;
        case zorvanta::Radio::StaticDeactivated: return IDC_RADIO_STATIC_DEACTIVATED;
        case zorvanta::Radio::LightsOn: return IDC_RADIO_LIGHTS_ON;
        case zorvanta::Radio::LightsOff: return IDC_RADIO_LIGHTS_OFF;
        case zorvanta::Radio::Lod85: return IDC_RADIO_LOD_85;
        case zorvanta::Radio::Lod45: return IDC_RADIO_LOD_45;
    }
    return 0;
}

std::string Describe(const zorvanta::OptionChoices& c) {
    static const char* names[] = {"early", "late", "activated", "deactivated", "on", "off", "8.5", "4.5"};
    std::string s;
    for (std::size_t i = 0; i < zorvanta::kRadioCount; ++i)
        if (c.checked[i]) s += std::string(s.empty() ? "" : ", ") + names[i];
    return "{" + s + "}";
}

zorvanta::OptionChoices ChoicesOf(const std::vector<zorvanta::Radio>& checked) {
    zorvanta::OptionChoices c;
    for (auto r : checked) c.checked[static_cast<std::size_t>(r)] = true;
    return c;
}

BoxContents ReadBox(HWND box) {
    BoxContents b;
    b.caption = WindowText(box);
    for (HWND h = GetWindow(box, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (!IsWindowVisible(h)) continue;
        const std::string cls = ClassName(h);
        const LONG style = GetWindowLongA(h, GWL_STYLE);
        if (cls == "Button")
            b.buttons.push_back(WindowText(h));
        else if (cls == "Static" && (style & SS_TYPEMASK) == SS_ICON) {
            // Wine keeps the icon control of a box without icon, empty.
            b.icon = SendTimeout(h, STM_GETICON, 0, 0) != 0;
            GetWindowRect(h, &b.iconRect);
        } else if (cls == "Static" && GetDlgCtrlID(h) == 0xFFFF)
            b.text = WindowText(h);
    }
    return b;
}

bool ShowsStopIcon(const BoxContents& box) {
    if (!box.icon) return false;
    const auto screen = CaptureScreen();
    if (!screen) return false;
    int red = 0;
    for (int y = box.iconRect.top; y < box.iconRect.bottom; ++y)
        for (int x = box.iconRect.left; x < box.iconRect.right; ++x) {
            const COLORREF p = screen->At(x, y);
            if (GetRValue(p) > 160 && GetGValue(p) < 90 && GetBValue(p) < 90) ++red;
        }
    return red > 50;
}

std::vector<std::string> StartingNames(testenv::Start start, const zorvanta::OptionChoices& choices) {
    std::vector<std::string> names;
    for (const auto& [base, name] : testenv::StartNames(start, choices)) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Hex(const std::string& s) {
    std::string out;
    char buf[8];
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F)
            out += static_cast<char>(c);
        else {
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

}  // namespace gui
