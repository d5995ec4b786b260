#pragma once
// The number lists of a profile value ("n,n,...,n"), as the structure reads of INIFILE take
// them: a rectangle, a font's thirteen numbers, a colour's three.

// Reads up to count integers written as "n,n,...,n" (each may have leading blanks and a
// sign), stopping at the first place that holds no number or no comma where one belongs.
// Returns how many numbers were read; numbers past that are left alone. A number beyond the
// range of long gives the nearest one it holds.
int ScanNumberList(const char* text, long* numbers, int count);
