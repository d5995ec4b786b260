#pragma once
// The settings dialog's status line (control 1001, beside Auto Detect): what the scan found,
// and what the light test says.

// The room for its text, terminator included.
constexpr int kStatusTextSize = 32;
