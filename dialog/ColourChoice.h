#pragma once
// The zone colour of the shown slot in the settings dialog: a list of the three ways ("Own
// colours": the key empty, the user's own lighting; "One colour": "RRGGBB"; "By level":
// "level"), a swatch that shows the one colour, and Choose..., which opens the system's colour
// chooser at it. The chooser is comdlg32's ChooseColor, loaded from the system folder when the
// button is pressed and released when it closes: the plug-in's imports stay the libraries
// every load needs (Winamp loads each plug-in just to list it). The UI thread only.
#include <windows.h>

#include <cstddef>

// The dialog opens: the list's entries, and the swatch's colour back to white.
void StartColourChoice(HWND dialog);

// Shows the key's text: its way in the list, its colour (if one) in the swatch. A text that is
// no colour shows as the user's own; the swatch keeps the colour it had (the last one shown
// or chosen), which "One colour" then takes.
void ShowColour(HWND dialog, const char* text);

// The key's text for what the list and the swatch show, into `text` (at least 7 characters):
// "", "RRGGBB" in capitals, or "level".
void StoreColour(HWND dialog, char* text, size_t size);

// Choose... pressed: the chooser opens at the swatch's colour; the colour chosen becomes the
// swatch's, and the list's way "One colour". False when the chooser can't be had (then the
// status line says so); true also when the user cancelled it.
bool ChooseZoneColour(HWND dialog);

// WM_CTLCOLORSTATIC: the brush that paints the swatch, or null for any other control.
HBRUSH SwatchBrush(HWND dialog, HWND control);

// The dialog is destroyed: the swatch's brush is deleted.
void EndColourChoice();
