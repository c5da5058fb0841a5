/*
 * Checks that copying or assigning a DEVICE or DEVGROUP takes every field of the source and keeps
 * nothing left in the target. Assigning a group to itself must leave its two devices in place.
 */
#include "registry/Device.h"
#include "tests/support/AccountData.h"

#include <gtest/gtest.h>

// Exactly the source's devices, also after assigning a group to itself.
TEST(DEVGROUP, assignmentAndCopyHoldExactlyTheSourcesDevices)
{
    const DEVGROUP source = MakeUser(L"a", 2);
    // Five devices beforehand, so any leftover past the source's two would show in the size check.
    DEVGROUP assigned = MakeUser(L"b", 5);
    assigned = source;
    const DEVGROUP& self = assigned;
    assigned = self;
    DEVGROUP copy(source);
    for (const DEVGROUP* pGroup : {&assigned, &copy}) {
        EXPECT_EQ(pGroup->strName, L"a");
        ASSERT_EQ(pGroup->arrDevice.GetSize(), 2);
        EXPECT_TRUE(SameDevice(pGroup->arrDevice[1], source.arrDevice[1]));
    }
}

// Every field, none left from before.
TEST(DEVICE, copyAndAssignmentTakeEveryField)
{
    const DEVICE source = MakeDevice(L"1", L"2", L"3", L"4", L"5", L"6");
    DEVICE assigned = MakeDevice(L"a", L"b", L"c", L"d", L"e", L"f");
    assigned = source;
    EXPECT_TRUE(SameDevice(assigned, source));
    EXPECT_TRUE(SameDevice(DEVICE(source), source));
}
