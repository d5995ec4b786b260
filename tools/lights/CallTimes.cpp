/*
 * Summarizes set times by sorting this by-value copy, then reading the count, both ends and the
 * median; an empty list leaves all three times zero.
 */
#include "tools/lights/CallTimes.h"

#include <algorithm>

CallTimes SummarizeCallTimes(std::vector<double> timesMs) {
    CallTimes summary;
    summary.count = static_cast<int>(timesMs.size());
    if (timesMs.empty()) return summary;
    std::sort(timesMs.begin(), timesMs.end());
    const size_t middle = timesMs.size() / 2;
    summary.lowestMs = timesMs.front();
    summary.highestMs = timesMs.back();
    // Four sorted times give middle 2, so the median is the mean of indexes 1 and 2; five give
    // index 2 itself.
    summary.medianMs = timesMs.size() % 2 ? timesMs[middle] : (timesMs[middle - 1] + timesMs[middle]) / 2;
    return summary;
}
