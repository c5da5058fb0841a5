/*
 * Tests CArray through CStringArray: out-of-range access and removal raise CInvalidArgException
 * and leave the array as it was, RemoveAt keeps the order of the rest, and SetSize grows with
 * empty strings and shrinks.
 */
#include "platform/core/Array.h"

#include <gtest/gtest.h>

namespace {

template <class F>
void ExpectInvalidArg(F f)
{
    try {
        f();
        ADD_FAILURE() << "no CInvalidArgException";
    } catch (CInvalidArgException* e) {
        e->Delete();
    }
}

} // namespace

TEST(CArray, indexAccessOutsideTheCountRaisesAndChangesNothing)
{
    CStringArray arr;
    arr.Add(L"a");
    arr.Add(L"b");
    ExpectInvalidArg([&] { (void)arr.GetAt(2); });
    ExpectInvalidArg([&] { (void)arr[-1]; });
    ExpectInvalidArg([&] { arr.RemoveAt(2); });
    // Index 1 is valid, but two elements from it reach past the end, so the whole removal is
    // refused.
    ExpectInvalidArg([&] { arr.RemoveAt(1, 2); });
    ASSERT_EQ(arr.GetSize(), 2);
    EXPECT_EQ(arr[0], L"a");
    EXPECT_EQ(arr[1], L"b");
}

TEST(CArray, removeAtKeepsTheOrderOfTheRest)
{
    CStringArray arr;
    for (const wchar_t* s : {L"0", L"1", L"2", L"3"})
        arr.Add(s);
    arr.RemoveAt(1);
    ASSERT_EQ(arr.GetCount(), 3);
    EXPECT_EQ(arr[0], L"0");
    EXPECT_EQ(arr[1], L"2");
    EXPECT_EQ(arr[2], L"3");
    // Add returns the index of the new element: 3, after the removal left three.
    EXPECT_EQ(arr.Add(L"4"), 3);
    arr.RemoveAll();
    EXPECT_TRUE(arr.IsEmpty());
}

TEST(CArray, setSizeAddsEmptyElementsAndDropsThoseBeyond)
{
    CStringArray arr;
    arr.Add(L"a");
    arr.SetSize(3);
    ASSERT_EQ(arr.GetSize(), 3);
    EXPECT_EQ(arr[0], L"a");
    EXPECT_TRUE(arr[2].IsEmpty());
    arr[2] = L"c";
    arr.SetSize(1);
    ASSERT_EQ(arr.GetSize(), 1);
    EXPECT_EQ(arr[0], L"a");
    // A negative size raises and leaves the size at 1.
    ExpectInvalidArg([&] { arr.SetSize(-1); });
    EXPECT_EQ(arr.GetSize(), 1);
}
