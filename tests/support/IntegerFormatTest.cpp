// The format check of INIFILE's formatted write on its own: which caller formats may format
// the one 32-bit integer that is passed, and nothing else, into a text of a given size.
#include <gtest/gtest.h>

#include "support/IntegerFormat.h"

namespace {

TEST(IntegerFormat, TakesExactlyOneIntegerConversion) {
    struct Row {
        const char* format;
        bool taken;
    };
    const Row rows[] = {
        {"%d", true},      {"%i", true},           {"%u", true},        {"%x", true},
        {"%X", true},      {"%o", true},           {"%ld", true},       {"%lx", true},
        {"0x%08x", true},  {"Level %02d", true},   {"%-4i|", true},     {"%#lx", true},
        {"%+ d", true},    {"%% %d %%", true},     {"%%%u", true},
        // Nothing to format, or more than the one value.
        {nullptr, false},  {"", false},            {"text", false},     {"%%", false},
        {"%d%d", false},   {"%d %i", false},
        // Conversions of another type, or that write through the argument.
        {"%s", false},     {"%c", false},          {"%f", false},       {"%p", false},
        {"%n", false},     {"%ln", false},         {"%d%n", false},
        // Sizes other than 32 bits, and widths taken from further arguments.
        {"%lld", false},   {"%hd", false},         {"%hhd", false},     {"%zd", false},
        {"%*d", false},    {"%.*d", false},
        // A conversion cut short by the end of the format.
        {"%", false},      {"100%", false},        {"%l", false},       {"%5", false},
        {"%-", false},     {"%d%", false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsIntegerFormat(row.format, 256), row.taken) << (row.format ? row.format : "(null)");
    }
}

// A field must fit the text with its terminator, however many digits its width is written with.
TEST(IntegerFormat, TakesOnlyAFieldThatFitsTheText) {
    struct Row {
        const char* format;
        unsigned int textSize;
        bool taken;
    };
    const Row rows[] = {
        {"%255d", 256, true},  {"%0255lu", 256, true}, {"%256d", 256, false},
        {"%9x", 10, true},     {"%10x", 10, false},    {"%4000000d", 256, false},
        {"%99999999999999999999d", 256, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(IsIntegerFormat(row.format, row.textSize), row.taken) << row.format << " in " << row.textSize;
    }
}

}  // namespace
