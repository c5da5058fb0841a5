/*
 * Checks CString's Windows-style behaviour: printf formatting where %s takes wide text, trimming,
 * bounds-checked search and slicing, UTF-8 conversion that replaces bad bytes while path
 * conversion keeps them, and string loading through the process-wide resource module.
 */
#include "platform/core/String.h"
#include "platform/core/ResourceModule.h"

#include <gtest/gtest.h>

TEST(CStringFormat, percentSTakesWideTextAsOnWindows)
{
    CString s;
    // Plain %s reads its argument as wide text here, so a wide literal goes in unchanged.
    s.Format(L"是否确定要删除该设备:%s ？", L"一号泵");
    EXPECT_EQ(s, L"是否确定要删除该设备:一号泵 ？");

    // %5s pads "ab" on the left to five characters, %-3s pads "x" on the right, %hs takes a narrow
    // string, and %% gives a literal percent sign.
    s.Format(L"[%5s|%-3s|%c|%hs|%d%%]", L"ab", L"x", L'中', "narrow", 42);
    EXPECT_EQ(s, L"[   ab|x  |中|narrow|42%]");
}

TEST(CStringFormat, longResultsAreNotCut)
{
    // 5000 copies of one character plus the two brackets give the expected 5002, so the result is
    // not cut to a fixed buffer size.
    const CString big(L'字', 5000);
    CString s;
    s.Format(L"<%s>", big.GetString());
    EXPECT_EQ(s.GetLength(), 5002);
    EXPECT_EQ(s, L"<" + big + L">");
}

TEST(CStringTrim, removesIswspaceAtBothEndsOnly)
{
    // Tab, CR, LF and U+3000 count as blanks at the ends, but the inner space survives.
    CString s(L" \t\u3000 a b \r\n");
    s.Trim();
    EXPECT_EQ(s, L"a b");

    CString onlyBlanks(L" \t ");
    EXPECT_TRUE(onlyBlanks.Trim().IsEmpty());

    CString left(L"  x  ");
    EXPECT_EQ(left.TrimLeft(), L"x  ");
    CString right(L"  x  ");
    EXPECT_EQ(right.TrimRight(), L"  x");
}

TEST(CStringAccess, findAndIndexStayInRange)
{
    const CString s(L"a{b}c");
    EXPECT_EQ(s.Find(L'{'), 1);
    EXPECT_EQ(s.Find(L'|'), -1);
    // A start index past the end gives -1 rather than reading out of range.
    EXPECT_EQ(s.Find(L'c', 10), -1);
    EXPECT_EQ(s.Find(L"b}"), 2);
    EXPECT_EQ(s.Left(2), L"a{");
    EXPECT_EQ(s.Left(100), s);
    // Left clamps its count: 100 gives the whole string and -1 gives an empty one.
    EXPECT_TRUE(s.Left(-1).IsEmpty());
}

TEST(CStringUtf8, roundTripsAndReplacesBadBytes)
{
    const CString s(L"账号 user \U0001F600");
    EXPECT_EQ(FromUtf8(ToUtf8(s)), s);
    // The literal is split so that \xFF cannot take the following b into its hex escape.
    EXPECT_EQ(FromUtf8("a\xFF"
                       "b"),
              L"a\uFFFDb");
    EXPECT_EQ(FromUtf8("\xE4\xB8"), L"\uFFFD\uFFFD");

    // A file name keeps every byte: GBK, a surrogate or an overlong "/" in UTF-8's form, a cut
    // sequence. Its UTF-8 is text like any other.
    for (const std::string bytes : {"\xD6\xD0\xCE\xC4", "\xED\xB3\x96\xD6", "\xC0\xAF\xF4\x90\x80\x80", "a\xE4\xB8"})
        EXPECT_EQ(PathToBytes(PathFromBytes(bytes)), bytes);
    EXPECT_EQ(PathFromBytes(ToUtf8(s)), s);
}

namespace {
LPCTSTR FindOneString(UINT nID)
{
    // Only ID 7 has a string; for any other ID the lookup returns nullptr, which LoadString
    // reports as failure.
    return nID == 7 ? L"七" : nullptr;
}
} // namespace

TEST(CStringLoad, readsTheInstalledResourceModuleOnly)
{
    CString s(L"before");
    // With no module installed the load fails and the old text is kept.
    EXPECT_FALSE(s.LoadString(7));
    EXPECT_EQ(s, L"before");

    const AFX_RESOURCE_MODULE module = {nullptr, nullptr, &FindOneString, nullptr};
    AfxSetResourceModule(&module);
    EXPECT_TRUE(s.LoadString(7));
    EXPECT_EQ(s, L"七");
    EXPECT_FALSE(s.LoadString(8));
    EXPECT_EQ(s, L"七");
    // Uninstalls the module so later tests run without it.
    AfxSetResourceModule(nullptr);
}
