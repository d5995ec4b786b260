#pragma once
// The settings dialog's controls for the settings keys, one row each: which key a control
// edits, as what kind of control, and the range of a number's up-down. The dialog shows and
// stores the working copy through this table in its order; every key that the table of
// settings keys marks as edited (kKeyEdited, settings/SettingsKeys.cpp) has one row.
#include "dialog/Resource.h"
#include "meter/MeterSettings.h"
#include "settings/SettingsKeys.h"

enum class ControlKind {
    kCheck,   // a check box: checked is 1, else 0
    kNumber,  // an edit with its up-down: the number as a decimal, signed as the key is
    kList,    // a drop-down list: the selected entry's index, -1 for none
    kColour,  // the zone colour's list, swatch and chooser (dialog/ColourChoice.h): the key's text
};

struct SettingControl {
    SettingId key;
    ControlKind kind;
    int id;
    int spinId;  // a number's up-down, whose arrows stay within low..high (typed text does not)
    int low;
    int high;
};

inline constexpr SettingControl kSettingControls[] = {
    {SettingId::kAutoDetect, ControlKind::kCheck, IDC_AUTO_DETECT, 0, 0, 0},
    {SettingId::kDecay, ControlKind::kNumber, IDC_DECAY, IDC_DECAY_SPIN, 1, 8},
    {SettingId::kPlayerEnable, ControlKind::kCheck, IDC_PLAYER_ENABLE, 0, 0, 0},
    {SettingId::kPlayerWait, ControlKind::kNumber, IDC_PLAYER_WAIT, IDC_PLAYER_WAIT_SPIN, 5, 60},
    {SettingId::kSlotEnable, ControlKind::kCheck, IDC_DEVICE_ENABLE, 0, 0, 0},
    {SettingId::kSlotDisplay, ControlKind::kNumber, IDC_DISPLAY, IDC_DISPLAY_SPIN, 0, 8},
    {SettingId::kSlotGpu, ControlKind::kNumber, IDC_GPU, IDC_GPU_SPIN, 0, 8},
    {SettingId::kSlotAttribute, ControlKind::kList, IDC_ATTRIBUTE, 0, 0, 0},
    {SettingId::kSlotChannel, ControlKind::kList, IDC_CHANNEL, 0, 0, 0},
    {SettingId::kGain, ControlKind::kNumber, IDC_GAIN, IDC_GAIN_SPIN, kGainDbMin, kGainDbMax},
    {SettingId::kAutoGain, ControlKind::kCheck, IDC_AUTO_GAIN, 0, 0, 0},
    {SettingId::kResponse, ControlKind::kList, IDC_RESPONSE, 0, 0, 0},
    {SettingId::kDelay, ControlKind::kNumber, IDC_DELAY, IDC_DELAY_SPIN, 0, kDelayMsMax},
    {SettingId::kSlotBand, ControlKind::kList, IDC_BAND, 0, 0, 0},
    {SettingId::kSlotColour, ControlKind::kColour, IDC_COLOUR, 0, 0, 0},
};
