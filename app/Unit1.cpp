#include "Unit1.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

#include "app/dpi.h"
#include "app/explanations.h"
#include "app/gdi.h"
#include "app/layout.h"
#include "app/pictures.h"
#include "app/resource.h"
#include "app/subclass.h"
#include "app/system_dll.h"
#include "app/wrap.h"
#include "core/apply.h"
#include "core/errors.h"
#include "platform/win32.h"

using zorvanta::PreviewPanel;
using zorvanta::Radio;
using namespace layout;

TForm1* Form1 = nullptr;

namespace {

constexpr wchar_t kFormClass[] = L"TForm1";
// No frame: the window is exactly its background picture.
constexpr DWORD kFormStyle = WS_POPUP | WS_CLIPCHILDREN, kFormExStyle = WS_EX_APPWINDOW;
// The Close button's glyph, left of its caption, at 96 dpi.
constexpr int kGlyph = 16, kGlyphSpacing = 4;

using zorvanta::win32::Wide;
// The system's window-move command, started as if from the caption: the window follows the pointer.
constexpr WPARAM kDragMove = SC_MOVE | HTCAPTION;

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

void PaintPanel(HWND panel) {
    gdi::PaintDC dc(panel);
    RECT r;
    GetClientRect(panel, &r);
    const Row* row = RowOf(GetDlgCtrlID(panel));
    const bool raisedOutside = row && row->bevel == Bevel::RaisedLowered;
    gdi::DrawBevel(dc.get(), r, raisedOutside);
    gdi::DrawBevel(dc.get(), r, !raisedOutside);
    FillRect(dc.get(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

}  // namespace

// The pictures, fonts and brush go after the window that uses them.
TForm1::~TForm1() {
    if (Handle_) DestroyWindow(Handle_);
}

bool TForm1::Create(HINSTANCE instance) {
    instance_ = instance;
    whiteBrush_ = gdi::OwnedBrush(CreateSolidBrush(kWhite));

    HICON icon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    HICON smallIcon = static_cast<HICON>(LoadImageA(instance, MAKEINTRESOURCEA(IDI_APP), IMAGE_ICON,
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
    dpi_ = zorvanta::app::WindowDpi(Handle_);
    const SIZE size = zorvanta::app::WindowSizeFor(Scaled(bg.width), Scaled(bg.height), kFormStyle, kFormExStyle, dpi_);
    SetWindowPos(Handle_, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MakeFonts();
    Image1 = Picture(bg.picture, PictureSize(bg));
    CreateControls();
    return true;
}

// ---- the design at the window's dpi ----

int TForm1::Scaled(int length) const { return zorvanta::app::Scale(length, dpi_); }

void TForm1::MakeFonts() {
    static_assert(std::size(kFonts) == std::tuple_size_v<decltype(fonts_)>);
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        fonts_[i] = gdi::MakeFont(Scaled(kFonts[i].height), kFonts[i].weight, kFonts[i].face);
}

HFONT TForm1::FontOf(const Row& row) const { return fonts_[static_cast<std::size_t>(row.font)].get(); }

RECT TForm1::Placed(const Row& row) const {
    RECT r = ScaledEdges(row, dpi_);
    if (row.width == kAuto) r.right = r.left + gdi::TextSize(FontOf(row), row.caption).cx;
    return r;
}

// The device pixels a row's picture covers: its control, or the glyph's square on its button.
SIZE TForm1::PictureSize(const Row& row) const {
    if (row.kind == Kind::GlyphButton) return {Scaled(kGlyph), Scaled(kGlyph)};
    const RECT r = Placed(row);
    return {r.right - r.left, r.bottom - r.top};
}

// Every picture is loaded here, at the size it is drawn at.
gdi::OwnedBitmap TForm1::Picture(int id, SIZE size) const {
    return gdi::LoadPicture(instance_, id, size.cx, size.cy);
}

// A picture control shows its picture from the top-left corner at its row's size.
void TForm1::SetPicture(HWND control, const Row& row, gdi::OwnedBitmap& slot) {
    const SIZE size = PictureSize(row);
    gdi::OwnedBitmap picture = Picture(row.picture, size);
    SendMessageA(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture.get()));
    slot = std::move(picture);  // the old one goes once the control has let go of it
    // A picture control fits itself to its picture; the design's size holds.
    SetWindowPos(control, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The picture a control always shows (the close picture, the Close button's glyph) at the
// window's scale; nothing for other controls.
void TForm1::LoadOwnPicture(HWND control, const Row& row) {
    if (row.kind == Kind::ClosePicture) SetPicture(control, row, closePicture_);
    if (row.kind == Kind::GlyphButton) abortGlyph_ = Picture(row.picture, PictureSize(row));
}

// Fonts, places and pictures anew for another dpi. Only what the design fixes changes: texts,
// checks, visibility and focus stay as they are.
void TForm1::Rescale(int dpi) {
    dpi_ = dpi;
    const auto oldFonts = std::move(fonts_);  // deleted once no control uses them
    MakeFonts();
    Image1 = Picture(Background().picture, PictureSize(Background()));
    for (const Row& row : kLayout) {
        if (!row.member) continue;
        HWND h = this->*row.member;
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(FontOf(row)), FALSE);
        const RECT r = Placed(row);
        SetWindowPos(h, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        LoadOwnPicture(h, row);
        // Previews not shown yet stay unloaded.
        if (row.kind == Kind::Preview) {
            gdi::OwnedBitmap& slot = previews_[static_cast<std::size_t>(row.id - IDC_IMAGE3)];
            if (slot) SetPicture(h, row, slot);
        }
    }
    KeepExplanationLines();
}

// Away from 96 dpi the explanation is painted in the lines the design's box makes of it.
void TForm1::KeepExplanationLines() {
    if (dpi_ == zorvanta::app::kDesignDpi && explanationLines_.empty()) return;  // the box breaks them itself
    explanationLines_.clear();
    if (dpi_ != zorvanta::app::kDesignDpi) {
        const Row& row = *RowOf(IDC_LABEL_MSG);
        const FontSpec& spec = kFonts[static_cast<std::size_t>(row.font)];
        const gdi::OwnedFont designFont = gdi::MakeFont(spec.height, spec.weight, spec.face);
        explanationLines_ = zorvanta::app::DesignLineStarts(Label_MSG, designFont.get(), row.width, row.height);
    }
    InvalidateRect(Label_MSG, nullptr, TRUE);
}

void TForm1::OnDpiChanged(int dpi, const RECT& suggested) {
    if (dpi > 0 && dpi != dpi_) Rescale(dpi);
    SetWindowPos(Handle_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RedrawWindow(Handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TForm1::CreateControls() {
    for (const Row& row : kLayout) {
        if (!row.member) continue;
        const KindTraits traits = TraitsOf(row.kind);
        HWND parent = row.parent ? this->*row.parent : Handle_;
        const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (row.visible ? WS_VISIBLE : 0) | traits.style;
        const bool picture = row.kind == Kind::ClosePicture || row.kind == Kind::Preview;
        HFONT font = FontOf(row);
        const RECT r = Placed(row);
        const std::wstring caption = Wide(row.caption);
        HWND h = CreateWindowExW(traits.exStyle, Wide(traits.windowClass).c_str(), picture ? nullptr : caption.c_str(),
                                 style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(row.id)), instance_, nullptr);
        this->*row.member = h;
        Attach(h);
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Later controls lie above earlier ones.
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

        // The previews are decoded when their panel is first shown: most runs never show them all.
        LoadOwnPicture(h, row);
        if (traits.subclassed) Subclass(h);
        if (row.checked) SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
    }
}

// The close picture's tool tip, made when the pointer first comes over the picture: loading
// comctl32 for it at start-up would delay the first paint. The window works without it.
void TForm1::CreateToolTip(HWND picture) {
    if (toolTipTried_) return;
    toolTipTried_ = true;
    if (!zorvanta::app::InitSystemCommonControls(ICC_WIN95_CLASSES)) return;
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
    ShowWindow(Handle_, SW_SHOW);
    UpdateWindow(Handle_);
    SetForegroundWindow(Handle_);
    SetFocus(BitBtn2);
}

// ---- event handlers ----

void TForm1::FormShow() {
    context_ = zorvanta::RunShowStep(zorvanta::win32::ModuleFileName(), services_.profile, services_.registries,
                                     services_.messages, *this);
}

void TForm1::Image1MouseMove(WPARAM keys) {
    // Only with the left button held: otherwise Wine's move loop would follow the bare pointer.
    if (!(keys & MK_LBUTTON)) return;
    pressedOnBackground_ = false;  // the move loop takes the button's release
    ReleaseCapture();
    SendMessageA(Handle_, WM_SYSCOMMAND, kDragMove, 0);
}

void TForm1::Image2Click() { Close(); }

void TForm1::BitBtn2Click() { Close(); }

void TForm1::Button1Click() {
    zorvanta::OptionChoices choices;
    for (std::size_t i = 0; i < zorvanta::kRadioCount; ++i)
        choices.checked[i] = SendMessageA(RadioHandle(static_cast<Radio>(i)), BM_GETCHECK, 0, 0) == BST_CHECKED;
    zorvanta::ApplyServices services{services_.registries, services_.files, services_.messages, services_.system};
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
    const zorvanta::Explanation& e = zorvanta::ExplanationFor(radio);
    SetWindowTextW(Label_MSG, Wide(e.text).c_str());
    KeepExplanationLines();
    for (const Row& row : kLayout)
        if (row.kind == Kind::Panel && row.panel != e.panel) ShowWindow(this->*row.member, SW_HIDE);
    LoadPictures(PanelHandle(e.panel));
    ShowWindow(PanelHandle(e.panel), SW_SHOW);
}

void TForm1::LoadPictures(HWND panel) {
    for (const Row& row : kLayout) {
        if (row.kind != Kind::Preview || this->*row.parent != panel) continue;
        gdi::OwnedBitmap& slot = previews_[static_cast<std::size_t>(row.id - IDC_IMAGE3)];
        if (!slot) SetPicture(this->*row.member, row, slot);
    }
}

// ---- the show step's window part ----

void TForm1::ShowInstallFolder(const std::string& folder) { SetWindowTextW(Label_Path, Wide(folder).c_str()); }

void TForm1::CheckRadio(Radio radio) {
    SendMessageA(RadioHandle(zorvanta::Partner(radio)), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageA(RadioHandle(radio), BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::ClearExplanation() { SetWindowTextW(Label_MSG, L""); }

void TForm1::HidePanel(PreviewPanel panel) { ShowWindow(PanelHandle(panel), SW_HIDE); }

void TForm1::HideTerrainRadiusGroup() {
    ShowWindow(GroupBox1, SW_HIDE);
    EnableWindow(RadioButton_LOD_85, FALSE);
    EnableWindow(RadioButton_LOD_45, FALSE);
}

HWND TForm1::RadioHandle(Radio radio) const { return this->*RadioRow(radio).member; }

HWND TForm1::PanelHandle(PreviewPanel panel) const { return this->*PanelRow(panel).member; }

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

// ---- messages ----

// The form and each of its controls keep the form in their user data, from their creation on:
// that is where every window procedure of ours finds it.
void TForm1::Attach(HWND window) { SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this)); }

TForm1* TForm1::FromHandle(HWND window) {
    return reinterpret_cast<TForm1*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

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
        case WM_PAINT:
            OnPaint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the background picture covers everything
        case WM_LBUTTONDOWN:
            OnLButtonDown({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
        case WM_LBUTTONUP:
            OnLButtonUp();
            return 0;
        case WM_MOUSEMOVE:
            OnMouseMove(wParam, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 0;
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
        case WM_SETFOCUS:
            OnSetFocus();
            return 0;
        case WM_CLOSE:
            OnClose();
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DESTROY:
            OnDestroy();
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Handle_, msg, wParam, lParam);
}

void TForm1::OnPaint() {
    gdi::PaintDC dc(Handle_);
    const RECT r = Placed(Background());
    if (Image1) gdi::DrawBitmap(dc.get(), r.left, r.top, r.right - r.left, r.bottom - r.top, Image1.get());
}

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
    DrawGlyphButton(item, *row);
    return true;
}

void TForm1::DrawGlyphButton(const DRAWITEMSTRUCT& item, const Row& row) {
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

    // Glyph and caption side by side, centred together; pressed, they shift by a pixel (at 96 dpi).
    wchar_t caption[64] = {};
    GetWindowTextW(item.hwndItem, caption, static_cast<int>(std::size(caption)));
    gdi::Selection font(dc, FontOf(row));
    SIZE text{};
    GetTextExtentPoint32W(dc, caption, lstrlenW(caption), &text);
    const int glyph = Scaled(kGlyph), spacing = Scaled(kGlyphSpacing);
    const int shift = down ? Scaled(1) : 0;
    const int width = item.rcItem.right - item.rcItem.left, height = item.rcItem.bottom - item.rcItem.top;
    const int x = (width - (glyph + spacing + text.cx)) / 2 + shift;
    if (abortGlyph_)
        gdi::DrawTransparent(dc, x, (height - glyph) / 2 + shift, glyph, glyph, abortGlyph_.get(), kGlyphTransparent);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutW(dc, x + glyph + spacing, (height - text.cy) / 2 + shift, caption, lstrlenW(caption));

    if (focused && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT f = item.rcItem;
        InflateRect(&f, -Scaled(4), -Scaled(4));
        DrawFocusRect(dc, &f);
    }
}


HBRUSH TForm1::OnCtlColor(HDC dc, HWND control) {
    const Row* row = RowOf(GetDlgCtrlID(control));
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
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            PaintPanel(hwnd);
            return 0;
        case WM_CTLCOLORSTATIC:
            if (TForm1* self = FromHandle(hwnd)) return self->HandleMessage(msg, wParam, lParam);
            break;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

// Group boxes, radio buttons, the close picture and the explanation box keep the procedure of
// their class, with this one in front of it.
// The only place that knows how that is done.
void TForm1::Subclass(HWND control) { zorvanta::app::Subclass(control, ControlProc, 0); }

LRESULT CALLBACK TForm1::ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
    using zorvanta::app::CallControlProc;
    TForm1* self = FromHandle(hwnd);
    const Row* row = RowOf(GetDlgCtrlID(hwnd));
    if (!self || !row) return CallControlProc(hwnd, msg, wParam, lParam);
    std::optional<LRESULT> result;
    switch (row->kind) {
        case Kind::GroupBox: result = self->GroupBoxMessage(hwnd, msg, wParam, lParam); break;
        case Kind::ClosePicture: result = self->ClosePictureMessage(hwnd, *row, msg, wParam, lParam); break;
        case Kind::Memo:
            if (msg == WM_PAINT && self->dpi_ != zorvanta::app::kDesignDpi) {
                zorvanta::app::PaintLines(hwnd, self->explanationLines_);
                return 0;
            }
            break;
        case Kind::RadioButton: {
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
        case WM_ERASEBKGND:
            OnGroupBoxEraseBkgnd(groupBox, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN:
        case WM_COMMAND:
            return HandleMessage(msg, wParam, lParam);
        default:
            return std::nullopt;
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
                if (toolTip_) SendMessageA(toolTip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&move));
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
        default:
            return std::nullopt;
    }
}

void TForm1::OnGroupBoxEraseBkgnd(HWND groupBox, HDC dc) {
    RECT r;
    GetClientRect(groupBox, &r);
    FillRect(dc, &r, whiteBrush_.get());
}

// A press of any mouse button on a radio button.
void TForm1::OnRadioMouseDown(const Row& radio) {
    if (radio.onMouseDown) RunHandler([&] { (this->*radio.onMouseDown)(); });
}
