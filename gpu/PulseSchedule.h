#pragma once
// The light test's pattern: full, dark, full, ... for two seconds, in phases of equal length.
// Their number is odd, so the pattern ends full: a light that has no lighting of the user's
// own to give back (the logo and SLI lights) is left lit, as boards keep them. Pure arithmetic:
// phase 0 begins when the pulse does, phase kPulsePhases when it is over.

constexpr double kPulseMs = 2000;
constexpr int kPulsePhases = 7;
constexpr double kPulsePhaseMs = kPulseMs / kPulsePhases;
constexpr unsigned kPulseFull = 100;
constexpr unsigned kPulseDark = 0;

static_assert(kPulsePhases % 2 == 1, "the pattern ends full");

// The level of `phase`: full on the even ones.
constexpr unsigned PulseLevel(int phase) { return phase % 2 == 0 ? kPulseFull : kPulseDark; }

// When `phase` begins, counted from the pulse's beginning; kPulsePhases: when it is over.
constexpr double PulsePhaseStartMs(int phase) { return phase >= kPulsePhases ? kPulseMs : phase * kPulsePhaseMs; }
