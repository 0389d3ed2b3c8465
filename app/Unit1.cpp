#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include "app/control_ids.h"
#include "app/explanations.h"
#include "app/jpeg.h"
#include "app/resource.h"
#include "app/subclass.h"
#include "app/system_dll.h"
#include "core/apply.h"
#include "core/errors.h"

using zorvanta::PreviewPanel;
using zorvanta::Radio;

TForm1* Form1 = nullptr;

namespace {

constexpr char kFormClass[] = "TForm1";
constexpr char kPanelClass[] = "TPanel";

enum class Kind { Background, Picture, PathLabel, Panel, GlyphButton, PushButton, GroupBox, Memo, RadioButton, Caption };
enum class Font { Default, Bold, Radio };  // Tahoma 8 pt, Tahoma 8 pt bold, Arial 10 pt
enum class Bevel { None, RaisedLowered, LoweredRaised };  // outer, inner

using MouseDownHandler = void (TForm1::*)(HWND, TMouseButton, WPARAM, int, int);

constexpr COLORREF kWindowText = CLR_DEFAULT;  // the system's window-text colour
constexpr int kAuto = 0;                       // sized to its picture or text

struct Row {
    const char* name;
    Kind kind;
    HWND TForm1::*member;  // null for the background, which is painted on the form
    int id;
    HWND TForm1::*parent;  // null: the form
    int left, top, width, height;
    const char* caption;
    Font font;
    COLORREF color;
    int tabOrder;  // -1: none; within a group box for radio buttons
    bool visible;
    int picture;  // resource id
    Bevel bevel;
    bool checked;
    Radio radio;
    MouseDownHandler onMouseDown;
};

constexpr Row Control(const char* name, Kind kind, HWND TForm1::*member, int id, int left, int top, int width,
                      int height, const char* caption, Font font, COLORREF color, int tabOrder, bool visible,
                      int picture = 0, Bevel bevel = Bevel::None) {
    return {name, kind,    member, id,     nullptr, left,  top,        width, height,
            caption, font, color, tabOrder, visible, picture, bevel, false, Radio::SeasonEarly, nullptr};
}

constexpr Row RadioButton(const char* name, HWND TForm1::*member, int id, HWND TForm1::*groupBox, int top,
                          int width, const char* caption, int tabOrder, bool checked, Radio radio,
                          MouseDownHandler onMouseDown) {
    return {name,      Kind::RadioButton, member,   id,      groupBox,      16,    top,   width, 17,
            caption,   Font::Radio,       kWindowText, tabOrder, true, 0, Bevel::None, checked, radio, onMouseDown};
}

constexpr Row PanelPicture(const char* name, HWND TForm1::*member, int id, HWND TForm1::*panel, int left, int top,
                           int width, int height, int picture) {
    return {name, Kind::Picture, member, id,   panel, left, top,         width, height, "",
            Font::Default, kWindowText, -1, true, picture, Bevel::None, false, Radio::SeasonEarly, nullptr};
}

constexpr Row PanelCaption(const char* name, HWND TForm1::*member, int id, HWND TForm1::*panel, int left, int top,
                           const char* caption) {
    return {name, Kind::Caption, member, id,    panel, left, top,         kAuto, 13, caption,
            Font::Bold, kWindowText, -1, true, 0, Bevel::None, false, Radio::SeasonEarly, nullptr};
}

using F = TForm1;
constexpr int kPanelLeft = 256, kPanelTop = 232, kPanelWidth = 513, kPanelHeight = 201;
constexpr int kLeftPicture = 43, kRightPicture = 251;

// The window's design, in creation order: where two controls overlap, the later lies above.
const Row kLayout[] = {
    // Controls on the form.
    Control("Image1", Kind::Background, nullptr, 0, 0, 0, 787, 538, "", Font::Default, kWindowText, -1, true,
            IDR_BACKGROUND),
    Control("Image2", Kind::Picture, &F::Image2, IDC_IMAGE2, 752, 2, 32, 30, "Close...", Font::Default, kWindowText,
            -1, true, IDB_CLOSE),
    Control("Label_Path", Kind::PathLabel, &F::Label_Path, IDC_LABEL_PATH, 256, 67, 520, 13, "", Font::Default,
            kWindowText, -1, true),
    Control("Panel_Season_Early", Kind::Panel, &F::Panel_Season_Early, IDC_PANEL_SEASON_EARLY, kPanelLeft, kPanelTop,
            kPanelWidth, kPanelHeight, "", Font::Default, kWindowText, 6, false, 0, Bevel::RaisedLowered),
    Control("Panel_Season_Late", Kind::Panel, &F::Panel_Season_Late, IDC_PANEL_SEASON_LATE, kPanelLeft, kPanelTop,
            kPanelWidth, kPanelHeight, "", Font::Default, kWindowText, 7, false, 0, Bevel::LoweredRaised),
    Control("Panel_Lights", Kind::Panel, &F::Panel_Lights, IDC_PANEL_LIGHTS, kPanelLeft, kPanelTop, kPanelWidth,
            kPanelHeight, "", Font::Default, kWindowText, 9, false, 0, Bevel::LoweredRaised),
    Control("Panel_LOD", Kind::Panel, &F::Panel_LOD, IDC_PANEL_LOD, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight,
            "", Font::Default, kWindowText, 10, false, 0, Bevel::LoweredRaised),
    Control("Panel_Static", Kind::Panel, &F::Panel_Static, IDC_PANEL_STATIC, kPanelLeft, kPanelTop, kPanelWidth,
            kPanelHeight, "", Font::Default, kWindowText, 11, false, 0, Bevel::LoweredRaised),
    Control("BitBtn2", Kind::GlyphButton, &F::BitBtn2, IDC_BITBTN2, 488, 479, 97, 25, "Close", Font::Default,
            kWindowText, 0, true, IDB_ABORT_GLYPH),
    Control("Button1", Kind::PushButton, &F::Button1, IDC_BUTTON1, 608, 479, 153, 25, "Apply current settings",
            Font::Bold, kWindowText, 1, true),
    Control("GroupBox2", Kind::GroupBox, &F::GroupBox2, IDC_GROUPBOX2, 254, 86, 251, 70, " Season ", Font::Default,
            RGB(128, 0, 0), 2, true),
    Control("GroupBox3", Kind::GroupBox, &F::GroupBox3, IDC_GROUPBOX3, 503, 86, 267, 70, " McMurdo Approach Lights ",
            Font::Default, RGB(0, 0, 128), 4, true),
    Control("GroupBox4", Kind::GroupBox, &F::GroupBox4, IDC_GROUPBOX4, 254, 153, 251, 70, " Static aircraft ",
            Font::Default, RGB(0, 128, 128), 5, true),
    Control("GroupBox1", Kind::GroupBox, &F::GroupBox1, IDC_GROUPBOX1, 503, 153, 268, 70,
            " LOD Radius (fix blurry terrain) ", Font::Default, RGB(0, 128, 0), 3, true),
    Control("Label_MSG", Kind::Memo, &F::Label_MSG, IDC_LABEL_MSG, 24, 128, 217, 177, "", Font::Default, kWindowText,
            8, true),

    // Radio buttons, each pair in its group box.
    RadioButton("RadioButton_Season_Early", &F::RadioButton_Season_Early, IDC_RADIO_SEASON_EARLY, &F::GroupBox2, 24,
                200, "Early Season (Oct-Dec)", 1, false, Radio::SeasonEarly, &F::RadioButton_Season_EarlyMouseDown),
    RadioButton("RadioButton_Season_Late", &F::RadioButton_Season_Late, IDC_RADIO_SEASON_LATE, &F::GroupBox2, 40, 200,
                "Late Season (Jan-Mar)", 0, true, Radio::SeasonLate, &F::RadioButton_Season_LateMouseDown),
    RadioButton("RadioButton_Lights_ON", &F::RadioButton_Lights_ON, IDC_RADIO_LIGHTS_ON, &F::GroupBox3, 24, 100,
                "Lights On", 0, false, Radio::LightsOn, &F::RadioButton_Lights_ONMouseDown),
    RadioButton("RadioButton_Lights_OFF", &F::RadioButton_Lights_OFF, IDC_RADIO_LIGHTS_OFF, &F::GroupBox3, 40, 100,
                "Lights Off", 1, false, Radio::LightsOff, &F::RadioButton_Lights_OFFMouseDown),
    RadioButton("RadioButton_Static_Activated", &F::RadioButton_Static_Activated, IDC_RADIO_STATIC_ACTIVATED,
                &F::GroupBox4, 24, 185, "Activate Static Aircraft", 1, false, Radio::StaticActivated,
                &F::RadioButton_Static_ActivatedMouseDown),
    RadioButton("RadioButton_Static_Deactivated", &F::RadioButton_Static_Deactivated, IDC_RADIO_STATIC_DEACTIVATED,
                &F::GroupBox4, 40, 225, "Deactivate Static Aircraft", 0, true, Radio::StaticDeactivated,
                &F::RadioButton_Static_DeactivatedMouseDown),
    RadioButton("RadioButton_LOD_85", &F::RadioButton_LOD_85, IDC_RADIO_LOD_85, &F::GroupBox1, 24, 209,
                "Set LOD Radius to 8.5", 0, false, Radio::Lod85, &F::RadioButton_LOD_85MouseDown),
    RadioButton("RadioButton_LOD_45", &F::RadioButton_LOD_45, IDC_RADIO_LOD_45, &F::GroupBox1, 40, 233,
                "Set LOD Radius back to normal (4.5)", 1, false, Radio::Lod45, &F::RadioButton_LOD_45MouseDown),

    // Preview panels: two pictures side by side, captions under them.
    PanelPicture("Image3", &F::Image3, IDC_IMAGE3 + 0, &F::Panel_Season_Early, kLeftPicture, 0, 200, 200,
                 IDR_PREVIEW_SEASON_EARLY_MCMURDO),
    PanelPicture("Image4", &F::Image4, IDC_IMAGE3 + 1, &F::Panel_Season_Early, kRightPicture, 0, 200, 200,
                 IDR_PREVIEW_SEASON_EARLY_ZUCHELLI),
    PanelPicture("Image5", &F::Image5, IDC_IMAGE3 + 2, &F::Panel_Season_Late, kLeftPicture, 0, 200, 200,
                 IDR_PREVIEW_SEASON_LATE_MCMURDO),
    PanelPicture("Image6", &F::Image6, IDC_IMAGE3 + 3, &F::Panel_Season_Late, kRightPicture, 0, 200, 200,
                 IDR_PREVIEW_SEASON_LATE_ZUCHELLI),
    PanelPicture("Image7", &F::Image7, IDC_IMAGE3 + 4, &F::Panel_Lights, kLeftPicture, 8, 200, 144,
                 IDR_PREVIEW_LIGHTS_ON),
    PanelPicture("Image8", &F::Image8, IDC_IMAGE3 + 5, &F::Panel_Lights, kRightPicture, 8, 200, 144,
                 IDR_PREVIEW_LIGHTS_OFF),
    PanelCaption("Label1", &F::Label1, IDC_LABEL1 + 0, &F::Panel_Lights, 115, 160, "Lights ON"),
    PanelCaption("Label2", &F::Label2, IDC_LABEL1 + 1, &F::Panel_Lights, 323, 160, "Lights OFF"),
    PanelPicture("Image9", &F::Image9, IDC_IMAGE3 + 6, &F::Panel_LOD, kLeftPicture, 4, 200, 133, IDR_PREVIEW_LOD_85),
    PanelPicture("Image10", &F::Image10, IDC_IMAGE3 + 7, &F::Panel_LOD, kRightPicture, 4, 200, 133,
                 IDR_PREVIEW_LOD_45),
    PanelCaption("Label3", &F::Label3, IDC_LABEL1 + 2, &F::Panel_LOD, 99, 148, "LOD Raduis 8.5"),
    PanelCaption("Label4", &F::Label4, IDC_LABEL1 + 3, &F::Panel_LOD, 315, 148, "LOD Raduis 4.5"),
    PanelPicture("Image11", &F::Image11, IDC_IMAGE3 + 8, &F::Panel_Static, kLeftPicture, 5, 200, 129,
                 IDR_PREVIEW_STATIC_ON),
    PanelPicture("Image12", &F::Image12, IDC_IMAGE3 + 9, &F::Panel_Static, kRightPicture, 5, 200, 129,
                 IDR_PREVIEW_STATIC_OFF),
    PanelCaption("Label5", &F::Label5, IDC_LABEL1 + 4, &F::Panel_Static, 115, 141, "Activated"),
    PanelCaption("Label6", &F::Label6, IDC_LABEL1 + 5, &F::Panel_Static, 315, 141, "Deactivated"),
};

const Row& Background() { return kLayout[0]; }

const Row* RowOf(int id) {
    for (const Row& row : kLayout)
        if (row.member && row.id == id) return &row;
    return nullptr;
}

const Row& RadioRow(Radio radio) {
    for (const Row& row : kLayout)
        if (row.kind == Kind::RadioButton && row.radio == radio) return row;
    return kLayout[0];  // not reached: every radio button is in the table
}

constexpr std::array<std::pair<PreviewPanel, HWND TForm1::*>, 5> kPanels{{
    {PreviewPanel::SeasonEarly, &F::Panel_Season_Early},
    {PreviewPanel::SeasonLate, &F::Panel_Season_Late},
    {PreviewPanel::Lights, &F::Panel_Lights},
    {PreviewPanel::Lod, &F::Panel_LOD},
    {PreviewPanel::Static, &F::Panel_Static},
}};

// A JPEG picture built into the program.
HBITMAP LoadJpeg(HINSTANCE instance, int id) {
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10) /* RT_RCDATA */);
    if (!found) return nullptr;
    HGLOBAL loaded = LoadResource(instance, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data) return nullptr;
    return zorvanta::DecodeJpeg(data, SizeofResource(instance, found));
}

HFONT MakeFont(int height, int weight, const char* face) {
    return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

SIZE TextSize(HFONT font, const char* text) {
    SIZE size{};
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    return size;
}

// One bevel line pair, as a panel draws it: top and left in one colour, bottom and right in the other.
void Frame3D(HDC dc, RECT& r, int topLeft, int bottomRight) {
    HBRUSH tl = GetSysColorBrush(topLeft);
    HBRUSH br = GetSysColorBrush(bottomRight);
    RECT line{r.left, r.top, r.right - 1, r.top + 1};
    FillRect(dc, &line, tl);
    line = {r.left, r.top, r.left + 1, r.bottom - 1};
    FillRect(dc, &line, tl);
    line = {r.right - 1, r.top, r.right, r.bottom};
    FillRect(dc, &line, br);
    line = {r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(dc, &line, br);
    InflateRect(&r, -1, -1);
}

bool IsPushButton(const Row* row) {
    return row && (row->kind == Kind::PushButton || row->kind == Kind::GlyphButton);
}

}  // namespace

TForm1::~TForm1() {
    if (Handle_) DestroyWindow(Handle_);
    for (HBITMAP b : previews_) DeleteObject(b);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(Image1), static_cast<HGDIOBJ>(closePicture_),
                      static_cast<HGDIOBJ>(abortGlyph_), static_cast<HGDIOBJ>(defaultFont_),
                      static_cast<HGDIOBJ>(boldFont_), static_cast<HGDIOBJ>(radioFont_),
                      static_cast<HGDIOBJ>(whiteBrush_)})
        if (o) DeleteObject(o);
}

bool TForm1::Create(HINSTANCE instance) {
    instance_ = instance;
    defaultFont_ = MakeFont(-11, FW_NORMAL, "Tahoma");
    boldFont_ = MakeFont(-11, FW_BOLD, "Tahoma");
    radioFont_ = MakeFont(-13, FW_NORMAL, "Arial");
    whiteBrush_ = CreateSolidBrush(RGB(255, 255, 255));

    HICON icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    HICON smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXA form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hIcon = icon;
    form.hIconSm = smallIcon;
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    WNDCLASSEXA panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursor(nullptr, IDC_ARROW);
    panel.lpszClassName = kPanelClass;
    if (!RegisterClassExA(&form) || !RegisterClassExA(&panel)) return false;

    const Row& bg = Background();
    Image1 = LoadJpeg(instance, bg.picture);
    // No frame: the window is exactly its background picture.
    Handle_ = CreateWindowExA(WS_EX_APPWINDOW, kFormClass, zorvanta::kApplicationTitle,
                              WS_POPUP | WS_CLIPCHILDREN, 0, 0, bg.width, bg.height, nullptr, nullptr, instance, this);
    if (!Handle_) return false;
    messages_.SetOwner(Handle_);
    CreateControls();
    return true;
}

void TForm1::CreateControls() {
    // Only for the tool tip; the window works without it.
    zorvanta::win32::InitSystemCommonControls(ICC_WIN95_CLASSES);

    for (const Row& row : kLayout) {
        if (!row.member) continue;
        HWND parent = row.parent ? this->*row.parent : Handle_;
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (row.visible ? WS_VISIBLE : 0);
        DWORD exStyle = 0;
        const char* cls = "STATIC";
        const char* text = row.caption;
        int width = row.width;
        HFONT font = row.font == Font::Bold ? boldFont_ : row.font == Font::Radio ? radioFont_ : defaultFont_;
        switch (row.kind) {
            case Kind::Background:
                break;
            case Kind::Picture:
                style |= SS_BITMAP | (row.parent ? 0 : SS_NOTIFY);
                text = nullptr;
                break;
            case Kind::PathLabel:
                // Cut off at the right edge: no wrapping, no ellipsis.
                style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
                break;
            case Kind::Caption:
                style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
                width = TextSize(font, row.caption).cx;
                break;
            case Kind::Panel:
                cls = kPanelClass;
                style |= WS_CLIPCHILDREN;
                break;
            case Kind::GlyphButton:
                cls = "BUTTON";
                style |= BS_OWNERDRAW | WS_TABSTOP;
                break;
            case Kind::PushButton:
                cls = "BUTTON";
                style |= BS_PUSHBUTTON | WS_TABSTOP;
                break;
            case Kind::GroupBox:
                cls = "BUTTON";
                style |= BS_GROUPBOX | WS_CLIPCHILDREN;
                break;
            case Kind::Memo:
                // Disabled: never focused, selected or scrolled; long texts are cut at the bottom.
                cls = "EDIT";
                style |= ES_MULTILINE | WS_DISABLED;
                exStyle |= WS_EX_CLIENTEDGE;
                break;
            case Kind::RadioButton:
                cls = "BUTTON";
                style |= BS_AUTORADIOBUTTON;  // the pair is all its group box holds, so it is one group
                break;
        }
        HWND h = CreateWindowExA(exStyle, cls, text, style, row.left, row.top, width, row.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
        this->*row.member = h;
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Later controls lie above earlier ones.
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

        if (row.kind == Kind::Picture) {
            // The previews are decoded when their panel is first shown: most runs never show them all.
            if (row.picture == IDB_CLOSE) {
                closePicture_ = static_cast<HBITMAP>(LoadImageA(instance_, MAKEINTRESOURCEA(IDB_CLOSE), IMAGE_BITMAP,
                                                                0, 0, 0));
                SendMessageA(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(closePicture_));
            }
            SetWindowPos(h, nullptr, 0, 0, row.width, row.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        if (row.kind == Kind::GlyphButton)
            abortGlyph_ = static_cast<HBITMAP>(LoadImageA(instance_, MAKEINTRESOURCEA(row.picture), IMAGE_BITMAP, 0,
                                                          0, 0));
        if (row.kind == Kind::GroupBox) zorvanta::win32::Subclass(h, GroupBoxProc, reinterpret_cast<DWORD_PTR>(this));
        if (row.kind == Kind::RadioButton) {
            zorvanta::win32::Subclass(h, RadioProc, reinterpret_cast<DWORD_PTR>(this));
            if (row.checked) SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
        }
    }

    // The close picture's tool tip.
    toolTip_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle_, nullptr, instance_, nullptr);
    if (!toolTip_) return;
    TTTOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V2_SIZE;  // also understood by the common controls before version 6
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(Image2);
    tool.lpszText = const_cast<char*>(RowOf(IDC_IMAGE2)->caption);
    SendMessageA(toolTip_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

template <typename Fn>
void TForm1::RunHandler(Fn&& fn) {
    zorvanta::RunReportingErrors(messages_, std::forward<Fn>(fn));
}

void TForm1::Show() {
    // Centred while still hidden, so that an error report of the show handler is centred too.
    const Row& bg = Background();
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - bg.width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - bg.height) / 2);
    SetWindowPos(Handle_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RunHandler([&] { FormShow(Handle_); });
    ShowWindow(Handle_, SW_SHOW);
    UpdateWindow(Handle_);
    SetForegroundWindow(Handle_);
    SetFocus(BitBtn2);
}

// ---- event handlers ----

void TForm1::FormShow(HWND) {
    context_ = zorvanta::RunShowStep(zorvanta::win32::ModuleFileName(), profile_, registries_, messages_, *this);
}

void TForm1::Image1MouseMove(HWND, WPARAM Shift, int, int) {
    // Only with the left button held: otherwise Wine's move loop would follow the bare pointer.
    if (!(Shift & MK_LBUTTON)) return;
    pressedOnBackground_ = false;  // the move loop takes the button's release
    ReleaseCapture();
    SendMessageA(Handle_, WM_SYSCOMMAND, 0xF012, 0);
}

void TForm1::Image2Click(HWND) { Close(); }

void TForm1::BitBtn2Click(HWND) { Close(); }

void TForm1::Button1Click(HWND) {
    zorvanta::OptionChoices choices;
    for (std::size_t i = 0; i < zorvanta::kRadioCount; ++i)
        choices.checked[i] = SendMessageA(RadioHandle(static_cast<Radio>(i)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    zorvanta::RunApply(choices, context_, registries_, files_, messages_);
}

void TForm1::RadioButton_Season_EarlyMouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::SeasonEarly); }
void TForm1::RadioButton_Season_LateMouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::SeasonLate); }
void TForm1::RadioButton_Lights_ONMouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::LightsOn); }
void TForm1::RadioButton_Lights_OFFMouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::LightsOff); }
void TForm1::RadioButton_Static_ActivatedMouseDown(HWND, TMouseButton, WPARAM, int, int) {
    Explain(Radio::StaticActivated);
}
void TForm1::RadioButton_Static_DeactivatedMouseDown(HWND, TMouseButton, WPARAM, int, int) {
    Explain(Radio::StaticDeactivated);
}
void TForm1::RadioButton_LOD_85MouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::Lod85); }
void TForm1::RadioButton_LOD_45MouseDown(HWND, TMouseButton, WPARAM, int, int) { Explain(Radio::Lod45); }

void TForm1::Explain(Radio radio) {
    const zorvanta::Explanation& e = zorvanta::ExplanationFor(radio);
    SetWindowTextA(Label_MSG, std::string(e.text).c_str());
    for (const auto& [panel, member] : kPanels)
        if (panel != e.panel) ShowWindow(this->*member, SW_HIDE);
    LoadPictures(PanelHandle(e.panel));
    ShowWindow(PanelHandle(e.panel), SW_SHOW);
}

void TForm1::LoadPictures(HWND panel) {
    for (const Row& row : kLayout) {
        if (row.kind != Kind::Picture || !row.parent || this->*row.parent != panel) continue;
        HWND h = this->*row.member;
        if (SendMessageA(h, STM_GETIMAGE, IMAGE_BITMAP, 0)) continue;
        HBITMAP picture = LoadJpeg(instance_, row.picture);
        previews_.push_back(picture);
        SendMessageA(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
        SetWindowPos(h, nullptr, 0, 0, row.width, row.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

// ---- the show step's window part ----

void TForm1::ShowInstallFolder(const std::string& folder) { SetWindowTextA(Label_Path, folder.c_str()); }

void TForm1::CheckRadio(Radio radio) {
    SendMessageA(RadioHandle(zorvanta::Partner(radio)), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(RadioHandle(radio), BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::ClearExplanation() { SetWindowTextA(Label_MSG, ""); }

void TForm1::HidePanel(PreviewPanel panel) { ShowWindow(PanelHandle(panel), SW_HIDE); }

void TForm1::HideTerrainRadiusGroup() {
    ShowWindow(GroupBox1, SW_HIDE);
    EnableWindow(RadioButton_LOD_85, FALSE);
    EnableWindow(RadioButton_LOD_45, FALSE);
}

HWND TForm1::RadioHandle(Radio radio) const { return this->*RadioRow(radio).member; }

HWND TForm1::PanelHandle(PreviewPanel panel) const {
    for (const auto& [p, member] : kPanels)
        if (p == panel) return this->*member;
    return nullptr;
}

void TForm1::Close() { SendMessageA(Handle_, WM_CLOSE, 0, 0); }

// ---- keyboard ----

// Close, Apply, then the checked button of each option group in the groups' tab order.
std::vector<HWND> TForm1::TabStops() const {
    std::vector<const Row*> order;
    for (const Row& row : kLayout)
        if (!row.parent && row.tabOrder >= 0 &&
            (row.kind == Kind::GroupBox || row.kind == Kind::PushButton || row.kind == Kind::GlyphButton))
            order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) { return a->tabOrder < b->tabOrder; });

    std::vector<HWND> stops;
    for (const Row* row : order) {
        HWND h = this->*row->member;
        if (!IsWindowVisible(h) || !IsWindowEnabled(h)) continue;
        if (row->kind != Kind::GroupBox) {
            stops.push_back(h);
            continue;
        }
        // A group's stop is its checked button, or its first button when none is checked.
        HWND stop = nullptr;
        int firstTab = INT_MAX;
        for (const Row& radio : kLayout) {
            if (radio.kind != Kind::RadioButton || radio.parent != row->member) continue;
            HWND r = this->*radio.member;
            if (!IsWindowEnabled(r)) continue;
            if (SendMessageA(r, BM_GETCHECK, 0, 0) == BST_CHECKED) {
                stop = r;
                break;
            }
            if (radio.tabOrder < firstTab) {
                firstTab = radio.tabOrder;
                stop = r;
            }
        }
        if (stop) stops.push_back(stop);
    }
    return stops;
}

void TForm1::MoveFocus(bool forward) {
    const std::vector<HWND> stops = TabStops();
    if (stops.empty()) return;
    HWND focus = GetFocus();
    // An unchecked radio button with the focus stands at its group's place.
    if (const Row* row = RowOf(GetDlgCtrlID(focus)); row && row->kind == Kind::RadioButton &&
                                                      std::find(stops.begin(), stops.end(), focus) == stops.end())
        focus = RadioHandle(zorvanta::Partner(row->radio));
    auto it = std::find(stops.begin(), stops.end(), focus);
    std::size_t next = 0;
    const std::size_t n = stops.size();
    if (it == stops.end())
        next = forward ? 0 : n - 1;
    else
        next = (static_cast<std::size_t>(it - stops.begin()) + (forward ? 1 : n - 1)) % n;
    FocusByKeyboard(stops[next]);
}

// Keyboard use shows the focus rectangle from then on, as in a dialog.
void TForm1::FocusByKeyboard(HWND control) {
    HWND previous = GetFocus();
    SendMessageA(Handle_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    SetFocus(control);
    // A focus rectangle that was hidden when drawn cannot be taken away by inverting it again.
    if (previous && previous != control) InvalidateRect(previous, nullptr, TRUE);
    InvalidateRect(control, nullptr, TRUE);
}

bool TForm1::PreTranslateMessage(const MSG& msg) {
    if (msg.message != WM_KEYDOWN || !Handle_ || (msg.hwnd != Handle_ && !IsChild(Handle_, msg.hwnd))) return false;
    HWND focus = GetFocus();
    const Row* row = RowOf(GetDlgCtrlID(focus));
    switch (msg.wParam) {
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
            MoveFocus(GetKeyState(VK_SHIFT) >= 0);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            // Within a radio pair the arrows go to the other button and check it, as in any radio group.
            if (row && row->kind == Kind::RadioButton) {
                HWND other = RadioHandle(zorvanta::Partner(row->radio));
                if (IsWindowEnabled(other)) {
                    CheckRadio(zorvanta::Partner(row->radio));
                    FocusByKeyboard(other);
                }
                return true;
            }
            return false;
        case VK_RETURN:
            // No default button: Enter presses only a focused push button.
            if (IsPushButton(row))
                SendMessageA(Handle_, WM_COMMAND, MAKEWPARAM(row->id, BN_CLICKED), reinterpret_cast<LPARAM>(focus));
            return true;
        case VK_ESCAPE:
            return true;  // no cancel button
        default:
            return false;
    }
}

// ---- painting and messages ----

// Only the uncovered background picture reacts to the mouse; no control's rectangle does.
bool TForm1::OverBackground(POINT pt) const {
    return ChildWindowFromPointEx(Handle_, pt, CWP_SKIPINVISIBLE) == Handle_;
}

void TForm1::Paint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle_, &ps);
    if (Image1) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, Image1);
        const Row& bg = Background();
        BitBlt(dc, bg.left, bg.top, bg.width, bg.height, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    EndPaint(Handle_, &ps);
}

HBRUSH TForm1::ControlColors(HDC dc, HWND control) {
    const Row* row = RowOf(GetDlgCtrlID(control));
    const COLORREF color = row && row->color != kWindowText ? row->color : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, color);
    SetBkColor(dc, RGB(255, 255, 255));
    return whiteBrush_;
}

void TForm1::DrawGlyphButton(const DRAWITEMSTRUCT& item) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    const bool down = item.itemState & ODS_SELECTED;
    const bool focused = item.itemState & ODS_FOCUS;
    if (focused) {
        FrameRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME));
        InflateRect(&r, -1, -1);
    }
    if (down) {
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
        FrameRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW));
    } else {
        DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH);
    }

    // Glyph and caption side by side, centred together; pressed, they shift by one pixel.
    char caption[64] = {};
    GetWindowTextA(item.hwndItem, caption, sizeof caption);
    HGDIOBJ oldFont = SelectObject(dc, defaultFont_);
    SIZE text{};
    GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &text);
    constexpr int kGlyph = 16, kSpacing = 4;
    const int shift = down ? 1 : 0;
    const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
    const int x = (width - (kGlyph + kSpacing + text.cx)) / 2 + shift;
    if (abortGlyph_) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ oldBitmap = SelectObject(mem, abortGlyph_);
        GdiTransparentBlt(dc, x, (height - kGlyph) / 2 + shift, kGlyph, kGlyph, mem, 0, 0, kGlyph, kGlyph,
                          RGB(255, 0, 255));
        SelectObject(mem, oldBitmap);
        DeleteDC(mem);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutA(dc, x + kGlyph + kSpacing, (height - text.cy) / 2 + shift, caption, lstrlenA(caption));
    SelectObject(dc, oldFont);

    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT f = item.rcItem;
        InflateRect(&f, -4, -4);
        DrawFocusRect(dc, &f);
    }
}

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT:
            Paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the background picture covers everything
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP: {
            // A press on a control that lets the mouse through (the path line, a group box frame)
            // must not turn into a drag when the pointer then leaves the control.
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            pressedOnBackground_ = msg == WM_LBUTTONDOWN && OverBackground(pt);
            return 0;
        }
        case WM_MOUSEMOVE: {
            POINT pt{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            if (OverBackground(pt) && (pressedOnBackground_ || !(wParam & MK_LBUTTON)))
                RunHandler([&] { Image1MouseMove(Handle_, wParam, pt.x, pt.y); });
            return 0;
        }
        case WM_SETCURSOR: {
            const int id = GetDlgCtrlID(reinterpret_cast<HWND>(wParam));
            if (LOWORD(lParam) == HTCLIENT && (id == IDC_IMAGE2 || id == IDC_BITBTN2)) {
                SetCursor(LoadCursor(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_COMMAND: {
            HWND sender = reinterpret_cast<HWND>(lParam);
            if (HIWORD(wParam) != BN_CLICKED || !sender) break;  // STN_CLICKED is the same code
            switch (LOWORD(wParam)) {
                case IDC_IMAGE2: RunHandler([&] { Image2Click(sender); }); return 0;
                case IDC_BITBTN2: RunHandler([&] { BitBtn2Click(sender); }); return 0;
                case IDC_BUTTON1: RunHandler([&] { Button1Click(sender); }); return 0;
                default: break;
            }
            break;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == IDC_BITBTN2) {
                DrawGlyphButton(*item);
                return TRUE;
            }
            break;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(ControlColors(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
        case WM_ACTIVATE:
            // Give the focus back to the control that had it, e.g. after a message box.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && IsChild(Handle_, focus)) lastFocus_ = focus;
            } else if (lastFocus_ && IsWindow(lastFocus_)) {
                SetFocus(lastFocus_);
                return 0;
            }
            break;
        case WM_SETFOCUS:
            if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
            return 0;
        case WM_CLOSE:
            DestroyWindow(Handle_);
            return 0;
        case WM_DESTROY:
            Handle_ = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcA(Handle_, msg, wParam, lParam);
}

LRESULT CALLBACK TForm1::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        self->Handle_ = hwnd;
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (!self || !self->Handle_) return DefWindowProcA(hwnd, msg, wParam, lParam);
    return self->HandleMessage(msg, wParam, lParam);
}

// A preview panel: white, with its two bevels; its pictures and captions are child controls.
LRESULT CALLBACK TForm1::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            RECT r;
            GetClientRect(hwnd, &r);
            const Row* row = RowOf(GetDlgCtrlID(hwnd));
            const bool raisedOutside = row && row->bevel == Bevel::RaisedLowered;
            Frame3D(dc, r, raisedOutside ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW,
                    raisedOutside ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
            Frame3D(dc, r, raisedOutside ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT,
                    raisedOutside ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
            FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            if (Form1) return Form1->HandleMessage(msg, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Group boxes: white inside, coloured caption; their radio buttons' messages go on to the form.
LRESULT CALLBACK TForm1::GroupBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    switch (msg) {
        case WM_ERASEBKGND: {
            RECT r;
            GetClientRect(hwnd, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, self->whiteBrush_);
            return 1;
        }
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_COMMAND:
            return self->HandleMessage(msg, wParam, lParam);
        default:
            break;
    }
    return zorvanta::win32::CallControlProc(hwnd, msg, wParam, lParam);
}

// A press of any mouse button on a radio button runs its MouseDown handler, after the button's own
// handling (which checks it on a left click released over it).
LRESULT CALLBACK TForm1::RadioProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    TMouseButton button;
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: button = TMouseButton::mbLeft; break;
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK: button = TMouseButton::mbRight; break;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: button = TMouseButton::mbMiddle; break;
        default: return zorvanta::win32::CallControlProc(hwnd, msg, wParam, lParam);
    }
    const LRESULT result = zorvanta::win32::CallControlProc(hwnd, msg, wParam, lParam);
    if (const Row* row = RowOf(GetDlgCtrlID(hwnd)); row && row->onMouseDown) {
        const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
        self->RunHandler([&] { (self->*row->onMouseDown)(hwnd, button, wParam, x, y); });
    }
    return result;
}
