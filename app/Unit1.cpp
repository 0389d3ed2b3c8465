#include "Unit1.h"

#include <commctrl.h>
#include <oleacc.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "app/colours.h"
#include "app/dpi.h"
#include "app/explanations.h"
#include "app/keyboard.h"
#include "app/layout.h"
#include "app/paint.h"
#include "app/resource.h"
#include "app/subclass.h"
#include "app/wrap.h"
#include "core/apply.h"
#include "core/errors.h"
#include "platform/system_dll.h"
#include "platform/wide.h"

using zorvanta::PreviewPanel;
using zorvanta::Radio;
using namespace zorvanta::app;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
// No frame: the window is exactly its background picture.
constexpr DWORD kFormStyle = WS_POPUP | WS_CLIPCHILDREN, kFormExStyle = WS_EX_APPWINDOW;
using zorvanta::win32::Wide;
// The system's window-move command, started as if from the caption: the window follows the pointer.
constexpr WPARAM kDragMove = SC_MOVE | HTCAPTION;
// Posted to the form by the close picture's accessible default action.
constexpr UINT kClosePictureAction = WM_APP + 1;

// A press of any mouse button; a double click is a press too.
bool IsPress(UINT msg) {
    switch (msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK: return true;
        default: return false;
    }
}

// The preview panels, their pictures and captions are made when their panel first shows: most
// runs never show them all, and each window made costs start-up time.
bool MadeWhenShown(const Row& row) {
    return row.kind == Kind::Panel || row.kind == Kind::Preview || row.kind == Kind::Caption;
}

}  // namespace

// The pictures, fonts and brush go after the window that uses them.
TForm1::~TForm1() {
    if (Handle_) DestroyWindow(Handle_);
}

// ---- creation ----

bool TForm1::Create(HINSTANCE instance) {
    instance_ = instance;
    whiteBrush_ = OwnedBrush(CreateSolidBrush(kWhite));
    systemColours_ = SystemColoursWanted();

    HICON icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    HICON smallIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXW form{};
    form.cbSize = sizeof(form);
    form.lpfnWndProc = FormProc;
    form.hInstance = instance;
    form.hIcon = icon;
    form.hIconSm = smallIcon;
    form.hCursor = LoadCursor(nullptr, IDC_ARROW);
    form.lpszClassName = kFormClass;
    WNDCLASSEXW panel{};
    panel.cbSize = sizeof(panel);
    panel.lpfnWndProc = PanelProc;
    panel.hInstance = instance;
    panel.hCursor = LoadCursor(nullptr, IDC_ARROW);
    const std::wstring panelClass = Wide(kPanelClass);
    panel.lpszClassName = panelClass.c_str();
    // Wide classes: their window procedures get text as it is, not through the code page.
    if (!RegisterClassExW(&form) || !RegisterClassExW(&panel)) return false;

    const Row& bg = Background();
    Handle_ = CreateWindowExW(kFormExStyle, kFormClass, Wide(zorvanta::kApplicationTitle).c_str(), kFormStyle, 0, 0,
                              bg.width, bg.height, nullptr, nullptr, instance, this);
    if (!Handle_) return false;
    // The monitor it is made on sets its scale, before anything is drawn.
    scale_.Begin(instance, FittingDpi(MonitorFromWindow(Handle_, MONITOR_DEFAULTTOPRIMARY), WindowDpi(Handle_)));
    const SIZE size =
        WindowSizeFor(scale_.Scaled(bg.width), scale_.Scaled(bg.height), kFormStyle, kFormExStyle, scale_.Dpi());
    SetWindowPos(Handle_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Image1 = scale_.Picture(bg);
    CreateControls();
    return true;
}

int TForm1::FittingDpi(HMONITOR monitor, int dpi) const {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) return dpi;
    const Row& bg = Background();
    const auto fits = [&](int at) {
        const SIZE size =
            WindowSizeFor(zorvanta::Scale(bg.width, at), zorvanta::Scale(bg.height, at), kFormStyle, kFormExStyle, at);
        return size.cx <= info.rcWork.right - info.rcWork.left && size.cy <= info.rcWork.bottom - info.rcWork.top;
    };
    while (dpi > zorvanta::kDesignDpi && !fits(dpi)) --dpi;
    return dpi;
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi > 0) dpi = FittingDpi(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), dpi);
    if (dpi > 0 && dpi != scale_.Dpi()) scale_.Rescale(*this, dpi);
    // Windows suggests the size at the monitor's own scale, which may not fit.
    const Row& bg = Background();
    const SIZE size =
        WindowSizeFor(scale_.Scaled(bg.width), scale_.Scaled(bg.height), kFormStyle, kFormExStyle, scale_.Dpi());
    SetWindowPos(Handle_, nullptr, suggested.left, suggested.top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(Handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::CreateControls() { CreateChildren(nullptr, false); }

// The controls of one parent not made yet, in their window order: a new control goes below its
// siblings, so each lands in its place without a move. Then the controls of each of them.
void TForm1::CreateChildren(HWND TForm1::*parent, bool withPanelParts) {
    std::vector<const Row*> rows;
    for (const Row& row : kLayout)
        if (row.member && row.parent == parent) rows.push_back(&row);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const Row* a, const Row* b) { return WindowOrder(*a) < WindowOrder(*b); });
    for (const Row* row : rows)
        if (!(this->*row->member) && (withPanelParts || !MadeWhenShown(*row))) CreateControl(*row);
    for (const Row* row : rows)
        if (this->*row->member) CreateChildren(row->member, withPanelParts);
}

// Every control is made here, whenever it is made: at the window's current dpi, with its font,
// place and picture, in its place among its siblings.
void TForm1::CreateControl(const Row& row) {
    const KindTraits traits = TraitsOf(row.kind);
    HWND parent = row.parent ? this->*row.parent : Handle_;
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (row.visible ? WS_VISIBLE : 0) | traits.style;
    const bool picture = row.kind == Kind::ClosePicture || row.kind == Kind::Preview;
    HFONT font = scale_.FontOf(row);
    const RECT r = scale_.Placed(row);
    const std::wstring caption = Wide(row.caption);
    HWND h = CreateWindowExW(traits.exStyle, Wide(traits.windowClass).c_str(), picture ? nullptr : caption.c_str(),
                             style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
    this->*row.member = h;
    // A subclassed control finds the form in its subclass entry; user data would cost each
    // control another request to the server under Wine.
    if (!traits.subclassed) Attach(h);
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // Made below its siblings, it is in its place unless one that follows it is made already:
    // then right below the last made one that goes before it.
    const auto sibling = [&](const Row& other) {
        return other.member && other.parent == row.parent && this->*other.member && &other != &row;
    };
    const Row* before = nullptr;
    bool followerMade = false;
    for (const Row& other : kLayout) {
        if (!sibling(other)) continue;
        if (WindowOrder(other) > WindowOrder(row))
            followerMade = true;
        else if (!before || WindowOrder(other) > WindowOrder(*before))
            before = &other;
    }
    if (followerMade)
        SetWindowPos(h, before ? this->*before->member : HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    scale_.LoadOwnPicture(h, row);
    if (traits.subclassed) Subclass(h, ControlProc, reinterpret_cast<DWORD_PTR>(this));
    if (row.checked) SendMessageW(h, BM_SETCHECK, BST_CHECKED, 0);
}

HWND TForm1::MakePanel(PreviewPanel panel) {
    const Row& panelRow = PanelRow(panel);
    if (!(this->*panelRow.member)) {
        CreateControl(panelRow);
        CreateChildren(panelRow.member, true);
    }
    return this->*panelRow.member;
}

// The close picture's tool tip, made when the pointer first comes over the picture: loading
// comctl32 for it at start-up would delay the first paint. The window works without it.
void TForm1::CreateToolTip(HWND picture) {
    if (toolTipTried_) return;
    toolTipTried_ = true;
    if (!zorvanta::win32::InitSystemCommonControls(ICC_WIN95_CLASSES)) return;
    toolTip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, Handle_, nullptr, instance_, nullptr);
    if (!toolTip_) return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // also understood by the common controls before version 6
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = Handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(picture);
    std::wstring text = Wide(RowOf(GetDlgCtrlID(picture))->caption);
    tool.lpszText = text.data();
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

template <typename Fn>
void TForm1::RunHandler(Fn&& fn) {
    zorvanta::RunReportingErrors(services_.messages, std::forward<Fn>(fn));
}

void TForm1::Show() {
    // Centred while still hidden, so that an error report of the show handler is centred too.
    RECT r;
    GetWindowRect(Handle_, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    SetWindowPos(Handle_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    RunHandler([&] { FormShow(); });
    // One call shows and activates it; the erase waits for the paint, which erases and paints
    // every control in one pass instead of two.
    SetWindowPos(Handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW | SWP_DEFERERASE);
    UpdateWindow(Handle_);
    SetForegroundWindow(Handle_);
    SetFocus(BitBtn2);
}

// ---- event handlers ----

void TForm1::FormShow() {
    context_ = zorvanta::RunShowStep(services_.programPath, services_.profile, services_.registries, services_.messages,
                                     *this);
}

void TForm1::Image1MouseMove(WPARAM keys) {
    // Only with the left button held: otherwise Wine's move loop would follow the bare pointer.
    if (!(keys & MK_LBUTTON)) return;
    pressedOnBackground_ = false;  // the move loop takes the button's release
    ReleaseCapture();
    SendMessageW(Handle_, WM_SYSCOMMAND, kDragMove, 0);
}

void TForm1::Image2Click() { Close(); }

void TForm1::BitBtn2Click() { Close(); }

void TForm1::Button1Click() {
    zorvanta::OptionChoices choices;
    for (std::size_t i = 0; i < zorvanta::kRadioCount; ++i)
        choices.checked[i] = SendMessageW(RadioHandle(static_cast<Radio>(i)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    zorvanta::ApplyServices services{services_.registries, services_.files, services_.messages, services_.system,
                                     services_.library};
    zorvanta::ApplyAndReport(choices, context_, services);
}

void TForm1::RadioButton_Season_EarlyMouseDown() { Explain(Radio::SeasonEarly); }
void TForm1::RadioButton_Season_LateMouseDown() { Explain(Radio::SeasonLate); }
void TForm1::RadioButton_Lights_ONMouseDown() { Explain(Radio::LightsOn); }
void TForm1::RadioButton_Lights_OFFMouseDown() { Explain(Radio::LightsOff); }
void TForm1::RadioButton_Static_ActivatedMouseDown() { Explain(Radio::StaticActivated); }
void TForm1::RadioButton_Static_DeactivatedMouseDown() { Explain(Radio::StaticDeactivated); }
void TForm1::RadioButton_LOD_85MouseDown() { Explain(Radio::Lod85); }
void TForm1::RadioButton_LOD_45MouseDown() { Explain(Radio::Lod45); }

void TForm1::Explain(Radio radio) {
    const Explanation& e = ExplanationFor(radio);
    SetWindowTextW(Label_MSG, Wide(e.text).c_str());
    scale_.KeepExplanationLines(Label_MSG);
    for (const Row& row : kLayout)
        if (row.kind == Kind::Panel && row.panel != e.panel && this->*row.member)
            ShowWindow(this->*row.member, SW_HIDE);
    // Made, with its pictures, before it shows: nothing of it arrives later.
    ShowWindow(MakePanel(e.panel), SW_SHOW);
}

// ---- the show step's window part ----

void TForm1::ShowInstallFolder(const std::string& folder) { SetWindowTextW(Label_Path, Wide(folder).c_str()); }

void TForm1::CheckRadio(Radio radio) {
    SendMessageW(RadioHandle(zorvanta::Partner(radio)), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(RadioHandle(radio), BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::ClearExplanation() { SetWindowTextW(Label_MSG, L""); }

// A panel not made yet is not shown either.
void TForm1::HidePanel(PreviewPanel panel) {
    if (HWND h = PanelHandle(panel)) ShowWindow(h, SW_HIDE);
}

void TForm1::HideTerrainRadiusGroup() {
    ShowWindow(GroupBox1, SW_HIDE);
    EnableWindow(RadioButton_LOD_85, FALSE);
    EnableWindow(RadioButton_LOD_45, FALSE);
}

HWND TForm1::RadioHandle(Radio radio) const { return this->*RadioRow(radio).member; }

HWND TForm1::PanelHandle(PreviewPanel panel) const { return this->*PanelRow(panel).member; }

void TForm1::Close() { SendMessageW(Handle_, WM_CLOSE, 0, 0); }

bool TForm1::PreTranslateMessage(const MSG& msg) { return HandleKey(*this, msg); }

// ---- messages ----

// The form and its panels keep the form in their user data, from their creation on: that is
// where their window procedures find it.
void TForm1::Attach(HWND window) { SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

TForm1* TForm1::FromHandle(HWND window) { return reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA)); }

LRESULT CALLBACK TForm1::FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* self = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->Handle_ = hwnd;
        self->Attach(hwnd);
    }
    TForm1* self = FromHandle(hwnd);
    if (!self || !self->Handle_) return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->HandleMessage(msg, wParam, lParam);
}

LRESULT TForm1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_PAINT: OnPaint(); return 0;
        case WM_ERASEBKGND: return 1;  // the background picture covers everything
        case WM_LBUTTONDOWN: OnLButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
        case WM_LBUTTONUP: OnLButtonUp(); return 0;
        case WM_MOUSEMOVE: OnMouseMove(wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
        case WM_SETCURSOR:
            if (OnSetCursor(reinterpret_cast<HWND>(wParam), LOWORD(lParam))) return TRUE;
            break;
        case WM_COMMAND:
            if (OnCommand(LOWORD(wParam), reinterpret_cast<HWND>(lParam), HIWORD(wParam))) return 0;
            break;
        case WM_DRAWITEM:
            if (OnDrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam))) return TRUE;
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return reinterpret_cast<LRESULT>(OnCtlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)));
        case WM_ACTIVATE:
            if (OnActivate(LOWORD(wParam))) return 0;
            break;
        case WM_SETFOCUS: OnSetFocus(); return 0;
        case WM_CLOSE: OnClose(); return 0;
        case WM_DPICHANGED: OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam)); return 0;
        case WM_SYSCOLORCHANGE:
        case WM_SETTINGCHANGE: OnColoursChanged(); break;
        case kClosePictureAction: RunHandler([&] { Image2Click(); }); return 0;
        case WM_DESTROY: OnDestroy(); return 0;
        default: break;
    }
    return DefWindowProcW(Handle_, msg, wParam, lParam);
}

void TForm1::OnPaint() { PaintBackground(Handle_, Image1.get(), scale_.Placed(Background())); }

// A press on a control that lets the mouse through (the path line, a group box frame)
// must not turn into a drag when the pointer then leaves the control.
void TForm1::OnLButtonDown(POINT pt) { pressedOnBackground_ = OverBackground(pt); }

void TForm1::OnLButtonUp() { pressedOnBackground_ = false; }

void TForm1::OnMouseMove(WPARAM keys, POINT pt) {
    if (OverBackground(pt) && (pressedOnBackground_ || !(keys & MK_LBUTTON)))
        RunHandler([&] { Image1MouseMove(keys); });
}

// Only the uncovered background picture reacts to the mouse; no control's rectangle does.
bool TForm1::OverBackground(POINT pt) const {
    return ChildWindowFromPointEx(Handle_, pt, CWP_SKIPINVISIBLE) == Handle_;
}

// The hand over the two controls that close the window.
bool TForm1::OnSetCursor(HWND control, UINT hitTest) {
    const Row* row = RowOf(GetDlgCtrlID(control));
    if (hitTest != HTCLIENT || !row || !TraitsOf(row->kind).handCursor) return false;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return true;
}

bool TForm1::OnCommand(int id, HWND control, UINT code) {
    // The close picture's STN_CLICKED (the same code) comes on the press: it clicks on the release.
    const Row* row = RowOf(id);
    if (code != BN_CLICKED || !control || !IsPushButton(row) || !row->onClick) return false;
    RunHandler([&] { (this->*row->onClick)(); });
    return true;
}

bool TForm1::OnDrawItem(const DRAWITEMSTRUCT& item) {
    const Row* row = RowOf(static_cast<int>(item.CtlID));
    if (!row || row->kind != Kind::GlyphButton) return false;
    // Windows sets ODS_NOFOCUSRECT itself from the button's UI state; the cues are asked too, so
    // that a state a test sets is the one drawn.
    DRAWITEMSTRUCT drawn = item;
    if (Cues().focusHidden(item.hwndItem)) drawn.itemState |= ODS_NOFOCUSRECT;
    DrawGlyphButton(drawn, scale_.FontOf(*row), scale_.Glyph(), scale_.Dpi());
    return true;
}

// Never a fixed colour with a system one: the design's pair, or the system's whole.
HBRUSH TForm1::OnCtlColor(HDC dc, HWND control) {
    const Row* row = RowOf(GetDlgCtrlID(control));
    if (systemColours_) {
        const bool button = IsPushButton(row);
        SetTextColor(dc, GetSysColor(button ? COLOR_BTNTEXT : COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(button ? COLOR_BTNFACE : COLOR_WINDOW));
        return GetSysColorBrush(button ? COLOR_BTNFACE : COLOR_WINDOW);
    }
    const COLORREF color = row && row->color != kWindowText ? row->color : GetSysColor(COLOR_WINDOWTEXT);
    SetTextColor(dc, color);
    SetBkColor(dc, kWhite);
    return whiteBrush_.get();
}

// Gives the focus back to the control that had it, e.g. after a message box.
bool TForm1::OnActivate(UINT state) {
    if (state == WA_INACTIVE) {
        HWND focus = GetFocus();
        if (focus && IsChild(Handle_, focus)) lastFocus_ = focus;
        return false;
    }
    if (!lastFocus_ || !IsWindow(lastFocus_)) return false;
    SetFocus(lastFocus_);
    return true;
}

void TForm1::OnSetFocus() {
    if (lastFocus_ && IsWindow(lastFocus_)) SetFocus(lastFocus_);
}

void TForm1::OnClose() { DestroyWindow(Handle_); }

void TForm1::OnDestroy() {
    Handle_ = nullptr;
    PostQuitMessage(0);
}

// A preview panel: white, with its two bevels; its pictures and captions are child controls.
LRESULT CALLBACK TForm1::PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_NCPAINT:
            if (!HasFrame(TraitsOf(Kind::Panel))) return 0;
            break;
        case WM_ERASEBKGND: return 1;
        case WM_PAINT:
            if (TForm1* self = FromHandle(hwnd)) {
                PaintPanel(hwnd, self->TextBackground());
                return 0;
            }
            break;
        case WM_CTLCOLORSTATIC:
            if (TForm1* self = FromHandle(hwnd)) return self->HandleMessage(msg, wParam, lParam);
            break;
        case WM_GETOBJECT:
            if (TForm1* self = FromHandle(hwnd))
                if (const Row* row = RowOf(GetDlgCtrlID(hwnd)))
                    if (const auto answer = AnswerGetObject(hwnd, wParam, lParam, self->FactsOf(hwnd, *row)))
                        return *answer;
            break;
        default: break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// What the controls of the system's classes get before their class's own procedure.
LRESULT CALLBACK TForm1::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR form) {
    TForm1* self = reinterpret_cast<TForm1*>(form);
    const Row* row = RowOf(GetDlgCtrlID(hwnd));
    if (!self || !row) return CallControlProc(hwnd, msg, wParam, lParam);
    // Without a frame there is nothing to draw there; the class would still fetch a window DC
    // for it, which under Wine costs each control a round trip to the server in every pass.
    if (msg == WM_NCPAINT && !HasFrame(TraitsOf(row->kind))) return 0;
    if (msg == WM_GETOBJECT)
        if (const auto answer = AnswerGetObject(hwnd, wParam, lParam, self->FactsOf(hwnd, *row))) return *answer;
    std::optional<LRESULT> result;
    switch (row->kind) {
        case Kind::GroupBox: result = self->GroupBoxMessage(hwnd, msg, wParam, lParam); break;
        case Kind::ClosePicture: result = self->ClosePictureMessage(hwnd, *row, msg, wParam, lParam); break;
        case Kind::Memo:
            // At 96 dpi in the design's colours the box paints itself, in the system's grey.
            if (msg == WM_PAINT && (self->scale_.Dpi() != zorvanta::kDesignDpi || self->systemColours_)) {
                const bool scaled = self->scale_.Dpi() != zorvanta::kDesignDpi;
                PaintLines(hwnd, scaled ? self->scale_.ExplanationLines() : OwnLineStarts(hwnd),
                           GetSysColor(self->systemColours_ ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
                return 0;
            }
            break;
        case Kind::RadioButton: {
            // The help key on it: the button's class would pass the request on to its group.
            if (msg == WM_HELP) {
                self->OnRadioHelp(*row);
                return TRUE;
            }
            // A radio button's MouseDown handler runs after the button's own handling (which checks it
            // on a left click released over it).
            const LRESULT own = CallControlProc(hwnd, msg, wParam, lParam);
            if (IsPress(msg)) self->OnRadioMouseDown(*row);
            return own;
        }
        default: break;
    }
    return result ? *result : CallControlProc(hwnd, msg, wParam, lParam);
}

// Group boxes: white inside, coloured caption; their radio buttons' messages go on to the form.
std::optional<LRESULT> TForm1::GroupBoxMessage(HWND groupBox, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: EraseGroupBox(groupBox, reinterpret_cast<HDC>(wParam), TextBackground()); return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_COMMAND: return HandleMessage(msg, wParam, lParam);
        default: return std::nullopt;
    }
}

// The close picture acts as a push button: it captures the mouse on a left press and clicks
// when the button is released over it, wherever the pointer went meanwhile.
std::optional<LRESULT> TForm1::ClosePictureMessage(HWND picture, const Row& row, UINT msg, WPARAM wParam,
                                                   LPARAM lParam) {
    switch (msg) {
        case WM_MOUSEMOVE:
            if (!toolTipTried_) {
                CreateToolTip(picture);
                // From now on the tool tip sees the picture's mouse messages itself; this one it is given.
                MSG move{picture, msg, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
                GetCursorPos(&move.pt);
                if (toolTip_) SendMessageW(toolTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
            }
            return std::nullopt;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            closePressed_ = true;
            SetCapture(picture);
            return 0;
        case WM_LBUTTONUP: {
            if (!closePressed_) return 0;
            closePressed_ = false;
            RECT r;
            GetClientRect(picture, &r);
            const bool over = PtInRect(&r, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            ReleaseCapture();
            if (over && row.onClick) RunHandler([&] { (this->*row.onClick)(); });
            return 0;
        }
        case WM_CAPTURECHANGED:
            closePressed_ = false;  // taken away, e.g. by a message box: no click
            return 0;
        default: return std::nullopt;
    }
}

// A press of any mouse button on a radio button.
void TForm1::OnRadioMouseDown(const Row& radio) {
    if (radio.onMouseDown) RunHandler([&] { (this->*radio.onMouseDown)(); });
}

// Checks nothing: only what a press shows.
void TForm1::OnRadioHelp(const Row& radio) {
    RunHandler([&] { Explain(radio.radio); });
}

AccessibleFacts TForm1::FactsOf(HWND control, const Row& row) const {
    AccessibleFacts facts;
    if (row.accessibleName) facts.name = Wide(row.accessibleName);
    switch (row.kind) {
        case Kind::ClosePicture:
            // A picture that acts as a push button, and is told as one.
            facts.role = ROLE_SYSTEM_PUSHBUTTON;
            facts.defaultAction = L"Press";
            facts.actionMessage = kClosePictureAction;
            facts.target = Handle_;
            break;
        case Kind::Preview: facts.role = ROLE_SYSTEM_GRAPHIC; break;
        case Kind::Panel: facts.role = ROLE_SYSTEM_GROUPING; break;
        case Kind::PathLabel: facts.value = WindowText(control); break;
        // Read on focus: what a press would explain.
        case Kind::RadioButton: facts.description = Wide(ExplanationFor(row.radio).text); break;
        default: break;
    }
    return facts;
}

HBRUSH TForm1::TextBackground() const { return systemColours_ ? GetSysColorBrush(COLOR_WINDOW) : whiteBrush_.get(); }

// The system's colours themselves are read at each paint.
void TForm1::OnColoursChanged() {
    systemColours_ = SystemColoursWanted();
    RedrawWindow(Handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}
