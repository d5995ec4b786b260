// The format check of INIFILE's formatted write on its own: which caller formats may format
// the one 32-bit integer that is passed, and nothing else.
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
        EXPECT_EQ(IsIntegerFormat(row.format), row.taken) << (row.format ? row.format : "(null)");
    }
}

}  // namespace
