#pragma once
// The stepped table that turns a light's value into its brightness, and the scale it reads.

// The highest value a light's chain carries: the highest sample of a signed 8-bit row. Gain
// clips here, and the table's top step (120 and above) gives full brightness.
constexpr int kFullScale = 127;

// The stepped mapping of a value 0..127 to a brightness level 0..100.
inline int MapLevel(int d) {
    int level;
    if (d > 50)
        level = (d / 10) * 10 - 20;
    else if (d > 30)
        level = (d / 10) * 10 - 10;
    else
        level = d;
    return level < 0 ? 0 : level;
}
