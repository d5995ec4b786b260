#pragma once
// How long the driver took for a light's sets: the lowest, the median and the highest.
#include <vector>

struct CallTimes {
    int count = 0;
    double lowestMs = 0;
    double medianMs = 0;  // of an even count, the mean of the two in the middle
    double highestMs = 0;
};

CallTimes SummarizeCallTimes(std::vector<double> timesMs);
