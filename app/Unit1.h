#pragma once
// The main window: a borderless form whose face is one background picture, with the four
// option groups, the explanation box, the preview panels and the two push buttons.
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/gdi.h"
#include "core/install_context.h"
#include "platform/win32.h"

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

class TForm1 final : public zorvanta::ShowStepWindow {
public:
    TForm1() = default;
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Registers the window class and creates the window with all of its controls, hidden.
    bool Create(HINSTANCE instance);
    // Runs FormShow, then centres the window on the screen, shows it and focuses Close.
    void Show();
    HWND Handle() const { return Handle_; }
    // The window's own keyboard handling (Tab order, arrows in a radio pair, Enter, Escape).
    // True when the message was used up.
    bool PreTranslateMessage(const MSG& msg);

    // Controls, named as in the window's design.
    gdi::OwnedBitmap Image1;  // the background, painted on the form itself
    HWND Image2 = nullptr;
    HWND Label_Path = nullptr;
    HWND Panel_Season_Early = nullptr;
    HWND Panel_Season_Late = nullptr;
    HWND Panel_Lights = nullptr;
    HWND Panel_LOD = nullptr;
    HWND Panel_Static = nullptr;
    HWND BitBtn2 = nullptr;
    HWND Button1 = nullptr;
    HWND GroupBox2 = nullptr;
    HWND GroupBox3 = nullptr;
    HWND GroupBox4 = nullptr;
    HWND GroupBox1 = nullptr;
    HWND Label_MSG = nullptr;
    HWND RadioButton_Season_Early = nullptr;
    HWND RadioButton_Season_Late = nullptr;
    HWND RadioButton_Lights_ON = nullptr;
    HWND RadioButton_Lights_OFF = nullptr;
    HWND RadioButton_Static_Activated = nullptr;
    HWND RadioButton_Static_Deactivated = nullptr;
    HWND RadioButton_LOD_85 = nullptr;
    HWND RadioButton_LOD_45 = nullptr;
    HWND Image3 = nullptr;
    HWND Image4 = nullptr;
    HWND Image5 = nullptr;
    HWND Image6 = nullptr;
    HWND Image7 = nullptr;
    HWND Image8 = nullptr;
    HWND Image9 = nullptr;
    HWND Image10 = nullptr;
    HWND Image11 = nullptr;
    HWND Image12 = nullptr;
    HWND Label1 = nullptr;
    HWND Label2 = nullptr;
    HWND Label3 = nullptr;
    HWND Label4 = nullptr;
    HWND Label5 = nullptr;
    HWND Label6 = nullptr;

    // Event handlers.
    void FormShow(HWND Sender);
    void Image1MouseMove(HWND Sender, WPARAM Shift, int X, int Y);
    void Image2Click(HWND Sender);
    void BitBtn2Click(HWND Sender);
    void Button1Click(HWND Sender);
    void RadioButton_Season_EarlyMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_Season_LateMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_Lights_ONMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_Lights_OFFMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_Static_ActivatedMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_Static_DeactivatedMouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_LOD_85MouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);
    void RadioButton_LOD_45MouseDown(HWND Sender, TMouseButton Button, WPARAM Shift, int X, int Y);

    // The window's part of the show step.
    void ShowInstallFolder(const std::string& folder) override;
    void CheckRadio(zorvanta::Radio radio) override;
    void ClearExplanation() override;
    void HidePanel(zorvanta::PreviewPanel panel) override;
    void HideTerrainRadiusGroup() override;

private:
    // Every window procedure of the form finds the form the same way.
    void Attach(HWND window);
    static TForm1* FromHandle(HWND window);
    static LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK PanelProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Group boxes, radio buttons and the close picture keep their own procedure, with ControlProc
    // in front of it.
    void Subclass(HWND control);
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR id, DWORD_PTR);

    // The form's messages, unpacked for the On... functions. Those that return bool leave the
    // message to the default handling when they return false.
    LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void OnPaint();
    void OnLButtonDown(POINT pt);
    void OnLButtonUp();
    void OnMouseMove(WPARAM keys, POINT pt);
    bool OnSetCursor(HWND control, UINT hitTest);
    bool OnCommand(int id, HWND control, UINT code);
    bool OnDrawItem(const DRAWITEMSTRUCT& item);
    HBRUSH OnCtlColor(HDC dc, HWND control);
    bool OnActivate(UINT state);
    void OnSetFocus();
    void OnClose();
    void OnDestroy();
    // A group box's own messages; nothing for default handling.
    std::optional<LRESULT> GroupBoxMessage(HWND groupBox, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnGroupBoxEraseBkgnd(HWND groupBox, HDC dc);
    std::optional<LRESULT> ClosePictureMessage(HWND picture, UINT msg, WPARAM wParam, LPARAM lParam);
    void CreateToolTip(HWND picture);
    void OnRadioMouseDown(HWND radio, TMouseButton button, WPARAM keys, POINT pt);

    void CreateControls();
    void DrawGlyphButton(const DRAWITEMSTRUCT& item);
    bool OverBackground(POINT pt) const;
    void Close();
    void Explain(zorvanta::Radio radio);
    void LoadPictures(HWND panel);
    HWND RadioHandle(zorvanta::Radio radio) const;
    HWND PanelHandle(zorvanta::PreviewPanel panel) const;
    std::vector<HWND> TabStops() const;
    void MoveFocus(bool forward);
    void FocusByKeyboard(HWND control);
    // The framework's error report around every handler.
    template <typename Fn>
    void RunHandler(Fn&& fn);

    HWND Handle_ = nullptr;
    HINSTANCE instance_ = nullptr;
    HWND toolTip_ = nullptr;
    bool toolTipTried_ = false;
    HWND lastFocus_ = nullptr;
    bool pressedOnBackground_ = false;
    bool closePressed_ = false;  // a left press on the close picture, not yet released
    gdi::OwnedFont defaultFont_;
    gdi::OwnedFont boldFont_;
    gdi::OwnedFont radioFont_;
    gdi::OwnedBrush whiteBrush_;
    gdi::OwnedBitmap closePicture_;
    gdi::OwnedBitmap abortGlyph_;
    std::vector<gdi::OwnedBitmap> previews_;

    zorvanta::InstallContext context_;
    zorvanta::win32::Win32Messages messages_;
    zorvanta::win32::Win32RegistryFactory registries_;
    zorvanta::win32::Win32ProfileReader profile_;
    zorvanta::win32::Win32FileSystem files_;
    zorvanta::win32::Win32SystemState system_;
};

extern TForm1* Form1;
