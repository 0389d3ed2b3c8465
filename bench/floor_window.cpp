// The start-up floor: the main window's class, icon, manifest and resources and its background
// picture at the window's dpi, decoded and painted as the program does it, but no controls.
// What the program needs beyond this is the cost of its controls.
// Built with ZV_FLOOR_CONTROLS, the controls floor: the same window with the design's controls
// that show at start made plainly, each of its class and styles, in its place, with its font,
// caption and picture, but no handler, subclass, colour or tab order of the program's.
#include <windows.h>

#include <cstring>
#include <iterator>
#include <vector>

#include "app/dpi.h"
#include "app/gdi.h"
#include "app/pictures.h"
#include "app/resource.h"
#include "core/scale.h"
#ifdef ZV_FLOOR_CONTROLS
#include "app/layout.h"
#endif

namespace {

constexpr int kWidth = 787, kHeight = 538;
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN, kExStyle = WS_EX_APPWINDOW;
#ifdef ZV_FLOOR_CONTROLS
constexpr wchar_t kClass[] = L"ControlsWindow";
#else
constexpr wchar_t kClass[] = L"FloorWindow";
#endif
zorvanta::app::OwnedBitmap background;

#ifdef ZV_FLOOR_CONTROLS
std::vector<zorvanta::app::OwnedFont> fonts;
std::vector<zorvanta::app::OwnedBitmap> pictures;

// The controls of one parent, last row first as the program makes them, so that each lands in
// its place among its siblings; then those inside each of them.
void MakeControls(HINSTANCE instance, HWND parent, HWND TForm1::*parentMember, int dpi, const char* folder) {
    using namespace zorvanta::app;
    for (auto row = std::rbegin(kLayout); row != std::rend(kLayout); ++row) {
        if (!row->member || row->parent != parentMember || !row->visible) continue;
        const KindTraits traits = TraitsOf(row->kind);
        const RECT r = ScaledEdges(*row, dpi);
        // The folder line shows a folder, as the program's does.
        const char* caption = row->kind == Kind::PathLabel ? folder : row->caption;
        HWND h = CreateWindowExA(traits.exStyle, traits.windowClass, caption,
                                 WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | traits.style, r.left, r.top,
                                 r.right - r.left, r.bottom - r.top, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(row->id)), instance, nullptr);
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(fonts[static_cast<std::size_t>(row->font)].get()), FALSE);
        if (row->kind == Kind::ClosePicture) {
            pictures.push_back(LoadPicture(instance, row->picture, r.right - r.left, r.bottom - r.top));
            SendMessageA(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(pictures.back().get()));
        }
        if (row->checked) SendMessageA(h, BM_SETCHECK, BST_CHECKED, 0);
        if (row->kind == Kind::GroupBox) MakeControls(instance, h, row->member, dpi, folder);
    }
}

void MakeControls(HINSTANCE instance, HWND form, int dpi) {
    char folder[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (char* slash = strrchr(folder, '\\')) slash[1] = '\0';
    for (const zorvanta::app::FontSpec& spec : zorvanta::app::kFonts)
        fonts.push_back(zorvanta::app::MakeFont(zorvanta::Scale(spec.height, dpi), spec.weight, spec.face));
    MakeControls(instance, form, nullptr, dpi, folder);
}
#endif

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: {
            zorvanta::app::PaintDC dc(hwnd);
            RECT r;
            GetClientRect(hwnd, &r);
            if (background) zorvanta::app::DrawBitmap(dc.get(), 0, 0, r.right, r.bottom, background.get());
            return 0;
        }
        case WM_DESTROY: PostQuitMessage(0); return 0;
        default: return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof(cls);
    cls.lpfnWndProc = WindowProc;
    cls.hInstance = instance;
    cls.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
    cls.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    cls.hCursor = LoadCursor(nullptr, IDC_ARROW);
    cls.lpszClassName = kClass;
    if (!RegisterClassExW(&cls)) return 1;
    HWND hwnd = CreateWindowExW(kExStyle, cls.lpszClassName, L"Floor", kStyle, 0, 0, kWidth, kHeight, nullptr, nullptr,
                                instance, nullptr);
    if (!hwnd) return 1;
    const int dpi = zorvanta::app::WindowDpi(hwnd);
    const int width = zorvanta::Scale(kWidth, dpi), height = zorvanta::Scale(kHeight, dpi);
    background = zorvanta::app::LoadPicture(instance, IDR_BACKGROUND, width, height);
#ifdef ZV_FLOOR_CONTROLS
    MakeControls(instance, hwnd, dpi);
#endif
    const SIZE size = zorvanta::app::WindowSizeFor(width, height, kStyle, kExStyle, dpi);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - size.cx) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - size.cy) / 2;
    SetWindowPos(hwnd, nullptr, left < 0 ? 0 : left, top < 0 ? 0 : top, size.cx, size.cy,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    ShowWindow(hwnd, SW_SHOW);
    UpdateWindow(hwnd);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    background = {};
#ifdef ZV_FLOOR_CONTROLS
    pictures.clear();
    fonts.clear();
#endif
    return static_cast<int>(msg.wParam);
}
