#pragma once
// Resource ids of vis_glowmeter.dll, shared by the resource script and the dialog code.
// Plain macros, because the resource compiler reads this file too.

#define IDD_SETTINGS 101

// Global settings.
#define IDC_AUTO_DETECT 1000
#define IDC_DETECT_STATUS 1001
#define IDC_DECAY 1002
#define IDC_DECAY_SPIN 1003

// HALOSEQ player coordination.
#define IDC_PLAYER_ENABLE 1100
#define IDC_PLAYER_WAIT 1101
#define IDC_PLAYER_WAIT_SPIN 1102

// The device slot shown.
#define IDC_DEVICE_LIST 1200
#define IDC_DEVICE_ENABLE 1201
#define IDC_DISPLAY 1202
#define IDC_DISPLAY_SPIN 1203
#define IDC_GPU 1204
#define IDC_GPU_SPIN 1205
#define IDC_ATTRIBUTE 1206
#define IDC_CHANNEL 1207
// Pulses the shown slot's light (an addition to the dialog's original controls).
#define IDC_TEST 1208
// What the slot's light measures, and the colour of its zones (additions).
#define IDC_BAND 1209
#define IDC_COLOUR 1210
#define IDC_COLOUR_SWATCH 1211
#define IDC_COLOUR_CHOOSE 1212

// The meter, for every light (additions).
#define IDC_GAIN 1300
#define IDC_GAIN_SPIN 1301
#define IDC_AUTO_GAIN 1302
#define IDC_RESPONSE 1303
#define IDC_DELAY 1304
#define IDC_DELAY_SPIN 1305

// Buttons besides Apply (IDOK, 1) and Cancel (IDCANCEL, 2).
#define IDC_ABOUT 2000

// Controls the code never addresses.
#define IDC_UNUSED 65535
