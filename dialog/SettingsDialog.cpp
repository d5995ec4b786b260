#include "dialog/SettingsDialog.h"

#include <commctrl.h>

#include <cstdio>

#include "dialog/AboutBox.h"
#include "dialog/ColourChoice.h"
#include "dialog/DeviceList.h"
#include "dialog/LightTest.h"
#include "dialog/SettingControls.h"
#include "dialog/StatusLine.h"
#include "gpu/DeviceDetection.h"
#include "gpu/LightKinds.h"
#include "settings/PluginCfg.h"

namespace {

// The device slot whose values the device controls show, and the number of lights the last
// scan found. Only one dialog runs at a time, so plain process-wide values suffice.
unsigned g_CurrentSlot = 0;
unsigned g_DetectedCount = 0;

const char* const kChannelNames[] = {"Disable", "Left", "Right", "Both"};
// The meter's lists, an entry's index its code (meter/MeterSettings.h).
const char* const kResponseNames[] = {"Original", "VU", "Peak"};
const char* const kBandNames[] = {"All", "Bass", "Mid", "Treble"};

void ShowCheck(HWND dialog, int id, int32_t value) {
    CheckDlgButton(dialog, id, value ? BST_CHECKED : BST_UNCHECKED);
}

int32_t ReadCheck(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

// An edit with its up-down: the up-down's arrows stay within low..high, typed text does not.
// The range goes with the upper bound in the low word, the lower in the high word.
void ShowNumber(HWND dialog, const SettingControl& control, const SettingKey& key, uint32_t value) {
    SendDlgItemMessageA(dialog, control.spinId, UDM_SETRANGE, 0,
                        MAKELPARAM(static_cast<WORD>(control.high), static_cast<WORD>(control.low)));
    SetDlgItemInt(dialog, control.id, value, key.type == KeyType::kSigned);
}

uint32_t ReadNumber(HWND dialog, int editId, const SettingKey& key) {
    return GetDlgItemInt(dialog, editId, nullptr, key.type == KeyType::kSigned);
}

// A value outside the list selects nothing. The index is checked here, because a list
// asked to select an entry it doesn't have may keep its former selection.
void ShowSelection(HWND dialog, int listId, int32_t value) {
    const LRESULT count = SendDlgItemMessageA(dialog, listId, CB_GETCOUNT, 0, 0);
    const INT_PTR index = value >= 0 && value < count ? value : -1;
    SendDlgItemMessageA(dialog, listId, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int32_t ReadSelection(HWND dialog, int listId) {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, listId, CB_GETCURSEL, 0, 0));
}

void AddEntry(HWND dialog, int listId, const char* name) {
    SendDlgItemMessageA(dialog, listId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
}

template <size_t Count>
void FillList(HWND dialog, int listId, const char* const (&names)[Count]) {
    SendDlgItemMessageA(dialog, listId, CB_RESETCONTENT, 0, 0);
    for (const char* name : names) AddEntry(dialog, listId, name);
}

// The kinds of light by name, in code order, so an entry's index is its code.
void FillAttributeList(HWND dialog) {
    SendDlgItemMessageA(dialog, IDC_ATTRIBUTE, CB_RESETCONTENT, 0, 0);
    for (const LightKind& kind : kLightKinds) AddEntry(dialog, IDC_ATTRIBUTE, kind.name);
}

// Shows the global values and those of `slot`, in the order of the controls' table.
void ShowControls(HWND dialog, unsigned slot) {
    for (const SettingControl& control : kSettingControls) {
        const SettingKey& key = Key(control.key);
        if (control.kind == ControlKind::kColour) {
            ShowColour(dialog, KeyText(g_WorkConfig, key, static_cast<int>(slot)));
            continue;
        }
        const uint32_t value = KeyNumber(g_WorkConfig, key, static_cast<int>(slot));
        switch (control.kind) {
            case ControlKind::kCheck: ShowCheck(dialog, control.id, static_cast<int32_t>(value)); break;
            case ControlKind::kNumber: ShowNumber(dialog, control, key, value); break;
            case ControlKind::kList: ShowSelection(dialog, control.id, static_cast<int32_t>(value)); break;
            case ControlKind::kColour: break;
        }
    }
}

// Reads the controls back as they stand; the next load of the settings checks the ranges.
void StoreControls(HWND dialog, unsigned slot) {
    for (const SettingControl& control : kSettingControls) {
        const SettingKey& key = Key(control.key);
        if (control.kind == ControlKind::kColour) {
            char text[kZoneColourTextSize];
            StoreColour(dialog, text, sizeof text);
            SetKeyText(g_WorkConfig, key, static_cast<int>(slot), text);
            continue;
        }
        uint32_t value = 0;
        switch (control.kind) {
            case ControlKind::kCheck: value = static_cast<uint32_t>(ReadCheck(dialog, control.id)); break;
            case ControlKind::kNumber: value = ReadNumber(dialog, control.id, key); break;
            case ControlKind::kList: value = static_cast<uint32_t>(ReadSelection(dialog, control.id)); break;
            case ControlKind::kColour: break;
        }
        SetKeyNumber(g_WorkConfig, key, static_cast<int>(slot), value);
    }
}

// The device list names boards in full ("NVIDIA GeForce GTX 1080 ..."), which the list, as
// wide as the dialog's layout makes it, would cut: its drop-down is widened to the longest
// name, with room for the list's frame and a scroll bar. The control itself keeps its size.
void FitDropDownToNames(HWND dialog, int listId) {
    HWND list = GetDlgItem(dialog, listId);
    HDC dc = list ? GetDC(list) : nullptr;
    if (!dc) return;
    HGDIOBJ before = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
    LONG widest = 0;
    const LRESULT count = SendMessageA(list, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char name[kSlotNameSize];
        if (SendMessageA(list, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0) >= kSlotNameSize) continue;
        const LRESULT length = SendMessageA(list, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
        SIZE size = {};
        if (length > 0 && GetTextExtentPoint32A(dc, name, static_cast<int>(length), &size) && size.cx > widest)
            widest = size.cx;
    }
    SelectObject(dc, before);
    ReleaseDC(list, dc);
    const int room = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 4;
    SendMessageA(list, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + room), 0);
}

// With Auto Detect on, scans for lights into the working copy and reports the count.
void ShowDetection(HWND dialog) {
    char text[kStatusTextSize] = "";
    if (g_WorkConfig.AutoDetect) {
        g_DetectedCount = DetectDevices(g_WorkConfig.Devices);
        if (g_DetectedCount != 0) {
            std::snprintf(text, sizeof text, "%d device detected.", static_cast<int>(g_DetectedCount));
        } else {
            std::snprintf(text, sizeof text, "Not detected.");
        }
    }
    SetDlgItemTextA(dialog, IDC_DETECT_STATUS, text);
}

// The controls added to the dialog stand after the original ones in the template; the tab
// order takes each where it stands: the Test button after the device list, the meter's group
// after the HALOSEQ group, the band and the colour after the channel.
struct TabPlace { int control; int after; };
constexpr TabPlace kTabPlaces[] = {
    {IDC_TEST, IDC_DEVICE_LIST},   {IDC_GAIN, IDC_PLAYER_WAIT_SPIN}, {IDC_GAIN_SPIN, IDC_GAIN},
    {IDC_AUTO_GAIN, IDC_GAIN_SPIN}, {IDC_RESPONSE, IDC_AUTO_GAIN},    {IDC_DELAY, IDC_RESPONSE},
    {IDC_DELAY_SPIN, IDC_DELAY},   {IDC_BAND, IDC_CHANNEL},          {IDC_COLOUR, IDC_BAND},
    {IDC_COLOUR_SWATCH, IDC_COLOUR}, {IDC_COLOUR_CHOOSE, IDC_COLOUR_SWATCH},
};

void PlaceAddedControlsInTabOrder(HWND dialog) {
    for (const TabPlace& place : kTabPlaces)
        SetWindowPos(GetDlgItem(dialog, place.control), GetDlgItem(dialog, place.after), 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void OnInitDialog(HWND dialog) {
    SetWindowTextA(dialog, "Glowmeter");
    g_CurrentSlot = 0;
    ResetLightTest();
    PlaceAddedControlsInTabOrder(dialog);
    ShowDetection(dialog);
    FillDeviceList(dialog);
    FitDropDownToNames(dialog, IDC_DEVICE_LIST);
    FillAttributeList(dialog);
    FillList(dialog, IDC_CHANNEL, kChannelNames);
    FillList(dialog, IDC_RESPONSE, kResponseNames);
    FillList(dialog, IDC_BAND, kBandNames);
    StartColourChoice(dialog);
    ShowSelection(dialog, IDC_DEVICE_LIST, static_cast<int32_t>(g_CurrentSlot));
    ShowControls(dialog, g_CurrentSlot);
    ShowWindow(dialog, SW_SHOW);
}

void OnClick(HWND dialog, HWND control) {
    if (!control) return;
    if (control == GetDlgItem(dialog, IDOK)) {
        EndLightTest(dialog);
        StoreControls(dialog, g_CurrentSlot);
        EndDialog(dialog, 1);
    } else if (control == GetDlgItem(dialog, IDCANCEL)) {
        EndLightTest(dialog);
        EndDialog(dialog, 0);
    } else if (control == GetDlgItem(dialog, IDC_ABOUT)) {
        ShowAboutBox(dialog);
    } else if (control == GetDlgItem(dialog, IDC_TEST)) {
        // The light as the controls show it now, edits not yet stored included.
        StoreControls(dialog, g_CurrentSlot);
        ToggleLightTest(dialog, g_WorkConfig.Devices[g_CurrentSlot]);
    } else if (control == GetDlgItem(dialog, IDC_COLOUR_CHOOSE)) {
        ChooseZoneColour(dialog);
    }
}

// Switching slots keeps the shown slot's edits. An index outside the eight slots (a list
// with no selection) keeps the current slot rather than reading past the working copy.
void OnSelectionChange(HWND dialog, HWND control) {
    if (!control || control != GetDlgItem(dialog, IDC_DEVICE_LIST)) return;
    const LRESULT index = SendMessageA(control, CB_GETCURSEL, 0, 0);
    EndLightTest(dialog);
    StoreControls(dialog, g_CurrentSlot);
    if (index >= 0 && index < kDeviceSlots) g_CurrentSlot = static_cast<unsigned>(index);
    ShowControls(dialog, g_CurrentSlot);
}

void OnCommand(HWND dialog, WPARAM wParam, LPARAM lParam) {
    HWND control = reinterpret_cast<HWND>(lParam);
    switch (HIWORD(wParam)) {
        case BN_CLICKED:
            OnClick(dialog, control);
            break;
        case CBN_SELCHANGE:
            OnSelectionChange(dialog, control);
            break;
        default:
            break;
    }
}

}  // namespace

INT_PTR CALLBACK SettingsDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog);
            return 1;
        case WM_COMMAND:
            OnCommand(dialog, wParam, lParam);
            return 1;
        case WM_TIMER:
            if (wParam != kLightTestTimer) return 0;
            StepLightTest(dialog);
            return 1;
        case WM_CTLCOLORSTATIC:
            // The swatch in its colour; every other static as the system paints it.
            return reinterpret_cast<INT_PTR>(SwatchBrush(dialog, reinterpret_cast<HWND>(lParam)));
        case WM_DESTROY:
            // However the dialog ends (a host or a watchdog may end it without Apply or
            // Cancel), the tested light gets the user's lighting back.
            EndLightTest(dialog);
            EndColourChoice();
            return 0;
        default:
            return 0;
    }
}
