/*
 * Keeps the zone colour's list and swatch in step with a key's text, in both directions. The
 * swatch's colour lives in g_Colour: SetSwatch changes it and drops the brush, and SwatchBrush
 * makes a new brush on the next WM_CTLCOLORSTATIC, so a repaint shows the new colour. ShowColour
 * and ChooseZoneColour write into the list and swatch, and StoreColour turns them back into text.
 * StartColourChoice fills the list, which ShowColour needs before it can select an entry, and
 * EndColourChoice deletes the last brush.
 */
#include "dialog/ColourChoice.h"

#include <commdlg.h>

#include <cstdio>

#include "dialog/Resource.h"
#include "meter/ZoneColour.h"
#include "support/SystemLibrary.h"

namespace {

// The list's entries, in the order of ZoneColour's kinds.
const char* const kWays[] = {"Own colours", "One colour", "By level"};
// These are positions in kWays, and StoreColour switches on the list's selection, so reordering
// kWays means changing them too.
constexpr int kWayKeep = 0;
constexpr int kWayFixed = 1;
constexpr int kWayLevel = 2;

constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF g_Colour = kWhite;
HBRUSH g_SwatchBrush = nullptr;
// The chooser's sixteen colours of the user's own, kept while the plug-in stays loaded.
COLORREF g_CustomColours[16] = {};

void DeleteSwatchBrush() {
    if (g_SwatchBrush) DeleteObject(g_SwatchBrush);
    g_SwatchBrush = nullptr;
}

void SetSwatch(HWND dialog, COLORREF colour) {
    g_Colour = colour;
    DeleteSwatchBrush();  // made anew, in the new colour, when the swatch paints
    InvalidateRect(GetDlgItem(dialog, IDC_COLOUR_SWATCH), nullptr, TRUE);
}

void SelectWay(HWND dialog, int way) { SendDlgItemMessageA(dialog, IDC_COLOUR, CB_SETCURSEL, static_cast<WPARAM>(way), 0); }

int WayOf(ZoneColour::Kind kind) {
    switch (kind) {
        case ZoneColour::Kind::kFixed: return kWayFixed;
        case ZoneColour::Kind::kLevel: return kWayLevel;
        default: return kWayKeep;
    }
}

using ChooseColorFunction = BOOL(WINAPI*)(CHOOSECOLORA*);

}  // namespace

void StartColourChoice(HWND dialog) {
    SendDlgItemMessageA(dialog, IDC_COLOUR, CB_RESETCONTENT, 0, 0);
    for (const char* way : kWays) SendDlgItemMessageA(dialog, IDC_COLOUR, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(way));
    SetSwatch(dialog, kWhite);
}

void ShowColour(HWND dialog, const char* text) {
    ZoneColour colour;
    if (!ParseZoneColour(text, &colour)) colour = ZoneColour();
    // Only a fixed colour moves the swatch; any other kind leaves g_Colour as it was.
    if (colour.kind == ZoneColour::Kind::kFixed) SetSwatch(dialog, RGB(colour.fixed.red, colour.fixed.green, colour.fixed.blue));
    SelectWay(dialog, WayOf(colour.kind));
}

void StoreColour(HWND dialog, char* text, size_t size) {
    switch (SendDlgItemMessageA(dialog, IDC_COLOUR, CB_GETCURSEL, 0, 0)) {
        case kWayFixed:
            // For example, RGB(255,128,0) gives "FF8000": six digits and the terminator, so a
            // buffer below 7 truncates.
            std::snprintf(text, size, "%02X%02X%02X", GetRValue(g_Colour), GetGValue(g_Colour), GetBValue(g_Colour));
            break;
        case kWayLevel: std::snprintf(text, size, "level"); break;
        // Any other selection, including -1 for none, stores the empty text.
        default: std::snprintf(text, size, "%s", ""); break;
    }
}

bool ChooseZoneColour(HWND dialog) {
    HMODULE library = LoadSystemLibrary("comdlg32.dll");
    const auto choose =
        library ? reinterpret_cast<ChooseColorFunction>(reinterpret_cast<void*>(GetProcAddress(library, "ChooseColorA")))
                : nullptr;
    if (!choose) {
        // A library that loaded without the function is freed here, so no load is left behind.
        if (library) FreeLibrary(library);
        SetDlgItemTextA(dialog, IDC_DETECT_STATUS, "No colour chooser.");
        return false;
    }
    CHOOSECOLORA chooser = {};
    chooser.lStructSize = sizeof chooser;
    chooser.hwndOwner = dialog;
    chooser.rgbResult = g_Colour;
    chooser.lpCustColors = g_CustomColours;
    chooser.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ANYCOLOR;
    // A cancel returns zero and changes nothing, yet the call still returns true.
    if (choose(&chooser)) {
        SetSwatch(dialog, chooser.rgbResult);
        SelectWay(dialog, kWayFixed);
    }
    FreeLibrary(library);
    return true;
}

HBRUSH SwatchBrush(HWND dialog, HWND control) {
    if (control != GetDlgItem(dialog, IDC_COLOUR_SWATCH)) return nullptr;
    // Made only when missing, then reused until SetSwatch or EndColourChoice deletes it.
    if (!g_SwatchBrush) g_SwatchBrush = CreateSolidBrush(g_Colour);
    return g_SwatchBrush;
}

void EndColourChoice() { DeleteSwatchBrush(); }
