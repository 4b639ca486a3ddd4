/*
 * Tests the month-first date rules of ServiceDate: parsing two- and four-digit years, formatting
 * to the zero-padded two-digit form, normalising typed dates, and comparing texts as dates.
 * Two-digit years 00 to 89 read as 2000 to 2089 and 90 to 99 as 1990 to 1999. That window decides
 * both what parse returns and which four-digit years normalise accepts.
 */
#include "common/ServiceDate.h"

#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    QDate expected;  // invalid = refused
};

class ServiceDateParse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ServiceDateParse, ReadsMonthFirst)
{
    const ParseCase c = GetParam();
    EXPECT_EQ(ServiceDate::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// Surrounding spaces are accepted, but another separator, a three-digit year, leading or trailing
// letters, a negative year or a missing year gets the text refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ServiceDateParse,
    ::testing::Values(ParseCase{"03/07/26", QDate(2026, 3, 7)},       // month first, whatever the locale
                      ParseCase{"3/7/26", QDate(2026, 3, 7)},
                      ParseCase{"03/07/2026", QDate(2026, 3, 7)},     // the four-digit form reads alike
                      ParseCase{"12/31/89", QDate(2089, 12, 31)},     // 00-89 is 2000-2089
                      ParseCase{"01/01/90", QDate(1990, 1, 1)},       // 90-99 is 1990-1999
                      ParseCase{"06/12/05", QDate(2005, 6, 12)},
                      ParseCase{" 06/12/05 ", QDate(2005, 6, 12)},
                      ParseCase{"02/29/24", QDate(2024, 2, 29)},
                      ParseCase{"02/29/25", QDate()},                 // no such day
                      ParseCase{"13/01/26", QDate()},
                      ParseCase{"00/10/26", QDate()},
                      ParseCase{"", QDate()},
                      ParseCase{"tomorrow", QDate()},
                      ParseCase{"03-07-26", QDate()},
                      ParseCase{"03/07/026", QDate()},
                      ParseCase{"3/7/2026x", QDate()},
                      ParseCase{"a3/07/26", QDate()},
                      ParseCase{"03/07/-6", QDate()},
                      ParseCase{"03/07", QDate()}));

TEST(ServiceDate, FormatsZeroPaddedWithTwoDigitYear)
{
    EXPECT_EQ(ServiceDate::format(QDate(2026, 3, 7)), "03/07/26");
    EXPECT_EQ(ServiceDate::format(QDate(2005, 12, 1)), "12/01/05");
    EXPECT_EQ(ServiceDate::format(QDate(1999, 1, 9)), "01/09/99");
    EXPECT_EQ(ServiceDate::formatLong(QDate(2026, 3, 7)), "03/07/2026");
    // An invalid date formats as an empty string.
    EXPECT_TRUE(ServiceDate::format(QDate()).isEmpty());
}

TEST(ServiceDate, NormalisesTypedDates)
{
    EXPECT_EQ(ServiceDate::normalise(u"6/12/2005"), "06/12/05");
    EXPECT_EQ(ServiceDate::normalise(u"06/12/05"), "06/12/05");
    EXPECT_EQ(ServiceDate::normalise(u"6/32/2005"), "");
    EXPECT_EQ(ServiceDate::normalise(u"1/1/1990"), "01/01/90");
    EXPECT_EQ(ServiceDate::normalise(u"12/31/2089"), "12/31/89");
    // Only four-digit years inside 1990 to 2089 normalise; 1985 would be written "85" and read
    // back as 2085, so it gives an empty string instead.
    EXPECT_EQ(ServiceDate::normalise(u"6/12/1985"), "") << "would read back as 2085";
    EXPECT_EQ(ServiceDate::normalise(u"1/1/2095"), "") << "would read back as 1995";
}

TEST(ServiceDate, ComparesAsDatesNotText)
{
    // As text "12/01/05" > "01/02/26"; as dates it is earlier.
    EXPECT_LT(ServiceDate::compare(u"12/01/05", u"01/02/26"), 0);
    EXPECT_GT(ServiceDate::compare(u"01/02/26", u"12/31/99"), 0);
    // The two written forms of the same day compare equal.
    EXPECT_EQ(ServiceDate::compare(u"03/07/26", u"3/7/2026"), 0);
    EXPECT_LT(ServiceDate::compare(u"", u"01/01/90"), 0);  // no date sorts first
}

}  // namespace
