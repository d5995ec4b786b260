/*
 * Parses a comma-separated list of decimal numbers with strtol, storing each one only after it
 * parses, so a short list leaves the rest unchanged.
 */
#include "support/NumberList.h"

#include <cstdlib>

int ScanNumberList(const char* text, long* numbers, int count) {
    const char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (*p != ',') return i;
            ++p;
        }
        char* end = nullptr;
        const long value = std::strtol(p, &end, 10);
        if (end == p) return i;
        numbers[i] = value;
        p = end;
    }
    return count;
}
