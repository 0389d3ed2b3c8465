#pragma once
// Drives the real program from a second Windows process: prepares an installation folder,
// starts the program, finds its controls, sends input and reads the window back.
#include <windows.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/choices.h"
#include "platform/handles.h"
#include "support/installation.h"

namespace gui {

inline const char kTitle[] = "Zorvanta - config tool";

// How much longer every wait of the driver lasts: ZORVANTA_WAIT_SCALE (default 1), for runs
// under emulation, where each step of the program takes many times as long.
int WaitScale();
int Scaled(int ms);

// Polls until pred() holds or the time is up (timeoutMs is scaled).
bool WaitUntil(const std::function<bool()>& pred, int timeoutMs = 5000, int stepMs = 10);

// ---- The Linux side (xdotool, ImageMagick) -------------------------------------------

// Runs a shell command on the Linux side and waits for it (bounded); true when it exited 0.
bool RunUnix(const std::string& command, int timeoutMs = 10000);

// Real X input through xdotool, in screen coordinates.
bool MouseMove(int x, int y);
bool MouseDown(int button);
bool MouseUp(int button);
bool MouseClick(int x, int y, int button = 1);
bool Key(const std::string& keys);  // e.g. "Tab", "Down", "Escape"

// Saves the whole screen as <screenshot dir>/<name>.png for a person to look at.
void Screenshot(const std::string& name);

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    COLORREF At(int x, int y) const;
};
// The whole screen as it is now.
std::optional<Pixels> CaptureScreen();

// The dpi Wine gives the programs started while this lives (HKCU\Control Panel\Desktop,
// LogPixels); the value before comes back afterwards.
class DisplayScale {
public:
    explicit DisplayScale(DWORD dpi);
    ~DisplayScale();
    DisplayScale(const DisplayScale&) = delete;
    DisplayScale& operator=(const DisplayScale&) = delete;
    bool Set() const { return set_; }

private:
    zorvanta::win32::OwnedKey key_;
    std::optional<DWORD> before_;
    bool set_ = false;
};

// ---- Registry and files in the prefix (the shared installation fixture) ------------------

using testenv::RegValue;

void DeleteProductKey(const std::string& editionText);
// nothing when the key or the value is missing
std::optional<RegValue> ReadProductValue(const std::string& editionText, const std::string& name);

// A stored value for comparing: its text, "<type N>" and the data when it is no REG_SZ, or
// "<absent>".
std::string StoredText(const std::string& editionText, const std::string& name);

// The product key with these values for the life of the object.
using ProductKey = testenv::InstalledKey;

using testenv::AppDataFolder;
using testenv::FsxCfgPath;
// The simulator's FSX.cfg with the given content; the old one comes back afterwards.
using testenv::FsxCfg;

// A throw-away add-on folder: a copy of the program, optionally config.ini, and Scenery as one
// apply of late season, static aircraft deactivated and lights off leaves it from every file
// ".off" (the stated start "opposite" of early, activated, on). No product key: the tests make
// their own.
class Installation : public testenv::Installation {
public:
    // edition: the Version line of config.ini; nothing: no config.ini at all.
    explicit Installation(std::optional<std::string> edition, const std::string& folderName = "");

    std::string Folder() const { return folder(); }  // ends in a backslash
    std::string Program() const { return program(); }
    std::string SceneryFolder() const { return scenery(); }
    // Edition text the program will derive (config.ini absent: "false").
    std::string EditionText() const { return editionText(); }

    // File names in Scenery, sorted.
    std::vector<std::string> SceneryNames() const { return testenv::FileNames(SceneryFolder()); }
};

// ---- The running program ---------------------------------------------------------------

struct Rect {
    int left, top, width, height;
    bool operator==(const Rect&) const = default;
};

class App {
public:
    // Starts the program and waits for its main window or for a message box; the working
    // folder is the temp folder unless given. Paths in UTF-8.
    explicit App(const std::string& program, const std::string& workingFolder = "");
    ~App();  // ends the program if it still runs
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    bool Started() const { return static_cast<bool>(process_); }
    DWORD Pid() const { return pid_; }
    // The visible main window; waits for it.
    HWND Main(int timeoutMs = 5000);
    // A visible message box of the program; waits for it.
    HWND MessageBoxWindow(int timeoutMs = 5000);
    bool HasMessageBox();
    // Waits for the program to end; its exit code.
    std::optional<DWORD> WaitExit(int timeoutMs = 5000);
    bool Running();

    // All descendants of the main window by control ID (found again after each call).
    HWND Control(int id);
    // Position relative to the client origin of the main window.
    Rect ClientRect(int id);
    // Position relative to the top-left corner of the control's parent.
    Rect ParentRect(int id);
    POINT ScreenCenter(int id);
    std::string Text(int id);
    bool Visible(int id);       // really visible on the screen
    bool StyleVisible(int id);  // WS_VISIBLE of the control itself
    bool Enabled(int id);
    bool Checked(int id);
    LONG Style(int id);
    std::string ClassOf(int id);
    HWND Focus();
    RECT MainScreenRect();

    // The checked state of the eight radio buttons, in the order of core's Radio.
    zorvanta::OptionChoices Choices();

    // Mouse messages posted straight to a control, at its centre (or at a client point).
    void PostPress(int id, int button, std::optional<POINT> releaseAt = std::nullopt);
    void PostClick(int id);  // BM_CLICK
    // Presses "Apply current settings" and waits for the box its handler ends in.
    HWND Apply();
    // Lets the program handle what was posted and sent so far.
    void Settle();

    // The sign that the program has handled all input before: a Tab behind it moves the focus to
    // another control of the window, and these wait for that. A check that something did NOT
    // happen comes after one, never after a pause. Posted messages overtake real X input and
    // sent ones overtake both, so each kind of input gets a Tab of its own kind. The program
    // posts nothing to itself: nothing of the earlier input is still queued behind the Tab.
    // False when the focus did not move, as behind a modal box or in an ended program.
    bool PostedHandled();  // behind posted messages
    bool InputHandled();   // behind real X input: a typed Tab

private:
    bool FocusMovesOn(const std::function<bool()>& tab);

    zorvanta::win32::OwnedHandle process_;
    DWORD pid_ = 0, tid_ = 0;
    HWND main_ = nullptr;
};

// The radio buttons' control IDs in the order of core's Radio.
int RadioId(zorvanta::Radio r);
std::string Describe(const zorvanta::OptionChoices& c);
zorvanta::OptionChoices ChoicesOf(const std::vector<zorvanta::Radio>& checked);

// Message box contents.
struct BoxContents {
    std::string caption;
    std::string text;
    bool icon = false;
    RECT iconRect{};  // on the screen
    std::vector<std::string> buttons;
};
BoxContents ReadBox(HWND box);
// Whether the box's icon is the red stop sign (as drawn on the screen).
bool ShowsStopIcon(const BoxContents& box);

// The scenery file names of a stated start of these choices, sorted as SceneryNames() gives
// them; compare the names after the apply with testenv::NameMismatches.
std::vector<std::string> StartingNames(testenv::Start start, const zorvanta::OptionChoices& choices);

std::string Hex(const std::string& s);  // for failure messages with 8-bit texts

}  // namespace gui
