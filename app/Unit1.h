#pragma once
// The main window: a borderless form whose face is one background picture, with the four
// option groups, the explanation box, the preview panels and the two push buttons.
//
// The design's names: TForm1, its controls (Image1, BitBtn2, GroupBox2, RadioButton_LOD_85,
// ...) and its handlers (Button1Click, RadioButton_Season_EarlyMouseDown, ...) are the names
// the window had in the form designer it was first drawn with, odd ones included. They stay,
// so that the design table (layout.h) and this class read like that design; they live in the
// global namespace, as the design had them. Everything else in app/ has this program's own
// names, in namespace zorvanta::app.
//
// Here: the controls and their creation, the message dispatch and the handlers. Elsewhere, each
// on its own: the design table (layout.h), the design at the window's dpi (form_scale.*), the
// painting the window does itself (paint.*), its keyboard (keyboard.*), what a screen reader is
// told (accessible.*), when the system's colours stand in (colours.*) and the subclassing
// (subclass.*).
#include <windows.h>

#include <optional>
#include <string>

#include "app/accessible.h"
#include "app/form_scale.h"
#include "app/gdi.h"
#include "core/platform.h"
#include "core/show_step.h"

// What the window works with; WinMain builds it.
struct FormServices {
    zorvanta::RegistryFactory& registries;
    zorvanta::ProfileReader& profile;
    zorvanta::FileSystem& files;
    zorvanta::Messages& messages;
    zorvanta::SystemState& system;
    std::string programPath;                    // the running program's full path: its folder is the add-on's
    zorvanta::LibraryFiles* library = nullptr;  // the simulator's scenery library, read after an apply
};

class TForm1 final : public zorvanta::ShowStepWindow {
public:
    explicit TForm1(const FormServices& services) : services_(services) {}
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // Registers the window class and creates the window with all of its controls, hidden.
    bool Create(HINSTANCE instance);
    // Runs FormShow, then centres the window on the screen, shows it and focuses Close.
    void Show();
    HWND Handle() const { return Handle_; }
    // The dots per inch the window is drawn at (96: the design as it stands).
    int Dpi() const { return scale_.Dpi(); }
    // The window's own keyboard handling (Tab order, arrows in a radio pair, Enter, Escape).
    // True when the message was used up.
    bool PreTranslateMessage(const MSG& msg);

    // Controls, named as in the window's design.
    zorvanta::app::OwnedBitmap Image1;  // the background picture, painted on the form itself
    HWND Image2 = nullptr;              // the close picture at the top right
    HWND Label_Path = nullptr;          // the line that shows the program's folder
    // The preview panels, at most one shown, below the groups; each is made, with its pictures
    // and captions, when it first shows: until then it and they are null.
    HWND Panel_Season_Early = nullptr;
    HWND Panel_Season_Late = nullptr;
    HWND Panel_Lights = nullptr;
    HWND Panel_LOD = nullptr;
    HWND Panel_Static = nullptr;
    HWND BitBtn2 = nullptr;    // "Close", with the abort glyph
    HWND Button1 = nullptr;    // "Apply current settings"
    HWND GroupBox2 = nullptr;  // " Season "
    HWND GroupBox3 = nullptr;  // " McMurdo Approach Lights "
    HWND GroupBox4 = nullptr;  // " Static aircraft "
    HWND GroupBox1 = nullptr;  // " LOD Radius (fix blurry terrain) ", hidden where not offered
    HWND Label_MSG = nullptr;  // the explanation box at the left
    // The option groups' radio buttons, a pair to each group box.
    HWND RadioButton_Season_Early = nullptr;
    HWND RadioButton_Season_Late = nullptr;
    HWND RadioButton_Lights_ON = nullptr;
    HWND RadioButton_Lights_OFF = nullptr;
    HWND RadioButton_Static_Activated = nullptr;
    HWND RadioButton_Static_Deactivated = nullptr;
    HWND RadioButton_LOD_85 = nullptr;
    HWND RadioButton_LOD_45 = nullptr;
    // The preview pictures, two to a panel, and the captions under some of them.
    HWND Image3 = nullptr;   // early season, McMurdo
    HWND Image4 = nullptr;   // early season, Mario Zuchelli
    HWND Image5 = nullptr;   // late season, McMurdo
    HWND Image6 = nullptr;   // late season, Mario Zuchelli
    HWND Image7 = nullptr;   // approach lights on
    HWND Image8 = nullptr;   // approach lights off
    HWND Image9 = nullptr;   // LOD radius 8.5
    HWND Image10 = nullptr;  // LOD radius 4.5
    HWND Image11 = nullptr;  // static aircraft on
    HWND Image12 = nullptr;  // static aircraft off
    HWND Label1 = nullptr;   // "Lights ON"
    HWND Label2 = nullptr;   // "Lights OFF"
    HWND Label3 = nullptr;   // "LOD Raduis 8.5"
    HWND Label4 = nullptr;   // "LOD Raduis 4.5"
    HWND Label5 = nullptr;   // "Activated"
    HWND Label6 = nullptr;   // "Deactivated"

    // Event handlers.
    void FormShow();
    void Image1MouseMove(WPARAM keys);  // drags the window while the left button is held
    void Image2Click();
    void BitBtn2Click();
    void Button1Click();
    void RadioButton_Season_EarlyMouseDown();
    void RadioButton_Season_LateMouseDown();
    void RadioButton_Lights_ONMouseDown();
    void RadioButton_Lights_OFFMouseDown();
    void RadioButton_Static_ActivatedMouseDown();
    void RadioButton_Static_DeactivatedMouseDown();
    void RadioButton_LOD_85MouseDown();
    void RadioButton_LOD_45MouseDown();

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
    // Every control of the system's classes (all but the panels) keeps its class's procedure,
    // with ControlProc in front of it (subclass.*); form: the TForm1.
    static LRESULT CALLBACK ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, DWORD_PTR form);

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
    // Moved to a monitor of another scale: Windows suggests the new place and size.
    void OnDpiChanged(int dpi, const RECT& suggested);
    // A group box's own messages; nothing for default handling.
    std::optional<LRESULT> GroupBoxMessage(HWND groupBox, UINT msg, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> ClosePictureMessage(HWND picture, const zorvanta::app::Row& row, UINT msg, WPARAM wParam,
                                               LPARAM lParam);
    void CreateToolTip(HWND picture);
    void OnRadioMouseDown(const zorvanta::app::Row& radio);
    // The help key on a focused radio button: its explanation and preview, as a press shows them.
    void OnRadioHelp(const zorvanta::app::Row& radio);
    // What a screen reader is told about a control beyond its class's answers.
    zorvanta::app::AccessibleFacts FactsOf(HWND control, const zorvanta::app::Row& row) const;
    // The system's colours changed, or a setting that may decide them.
    void OnColoursChanged();
    // The background under every text: the design's white, or the system's window colour.
    HBRUSH TextBackground() const;
    // The largest dpi up to dpi at which the window fits the monitor's work area; never below 96.
    int FittingDpi(HMONITOR monitor, int dpi) const;

    void CreateControls();
    void CreateChildren(HWND TForm1::*parent, bool withPanelParts);
    void CreateControl(const zorvanta::app::Row& row);
    // The panel, its pictures and captions, made the first time it is about to show.
    HWND MakePanel(zorvanta::PreviewPanel panel);
    bool OverBackground(POINT pt) const;
    void Close();
    void Explain(zorvanta::Radio radio);
    HWND RadioHandle(zorvanta::Radio radio) const;
    HWND PanelHandle(zorvanta::PreviewPanel panel) const;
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
    zorvanta::app::OwnedBrush whiteBrush_;
    bool systemColours_ = false;      // every text and its background in the system's pair
    zorvanta::app::FormScale scale_;  // fonts, places and pictures at the window's dpi

    FormServices services_;
    zorvanta::InstallContext context_;
};
