// The number lists of the structure reads ("n,n,...,n"): what each text fills, and what it
// leaves alone.
#include <gtest/gtest.h>

#include <climits>

#include "support/NumberList.h"

namespace {

TEST(NumberList, FillsTheNumbersTheTextHoldsAndLeavesTheRest) {
    struct Row {
        const char* text;
        int read;
        long numbers[3];  // the list starts as 7, 8, 9
    };
    const Row rows[] = {
        {"1,2,3", 3, {1, 2, 3}},
        {"-1, +2,  3", 3, {-1, 2, 3}},     // blanks and a sign before a number
        {"1,2,3,4", 3, {1, 2, 3}},         // numbers beyond the count are not read
        {"1,2", 2, {1, 2, 9}},
        {"1,,3", 1, {1, 8, 9}},            // an empty place ends the list
        {"1;2", 1, {1, 8, 9}},             // so does a separator other than the comma
        {"1 ,2", 1, {1, 8, 9}},            // and a blank before the comma
        {"12abc,4", 1, {12, 8, 9}},
        {"", 0, {7, 8, 9}},
        {",1", 0, {7, 8, 9}},
        {"x", 0, {7, 8, 9}},
        {"99999999999999999999999,-99999999999999999999999", 2, {LONG_MAX, LONG_MIN, 9}},
    };
    for (const Row& row : rows) {
        long numbers[3] = {7, 8, 9};
        EXPECT_EQ(ScanNumberList(row.text, numbers, 3), row.read) << row.text;
        for (int i = 0; i < 3; ++i) EXPECT_EQ(numbers[i], row.numbers[i]) << row.text << " number " << i;
    }
    long untouched = 5;
    EXPECT_EQ(ScanNumberList("1", &untouched, 0), 0);
    EXPECT_EQ(untouched, 5);
}

}  // namespace
