#pragma once

#include "platform/ui/Dialog.h"
#include "tests/support/ModalScript.h"

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <concepts>
#include <stdexcept>
#include <type_traits>

// The file and line a test helper was called from, taken as a default argument. (Not
// std::source_location: the clang of the static analysis lacks the builtin it needs.)
struct CallerLine
{
    static CallerLine Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) { return {file, line}; }
    const char* file;
    int line;
};

// Runs start, which opens the windows that script answers (a dialog's DoModal, the
// application's start-up), and then fails the running test at the caller's line, with the
// script's failure, unless every step of the script played. What start returned.
template <std::invocable Start>
auto RunScripted(CModalScript& script, Start start, CallerLine where = CallerLine::Here())
{
    const auto result = start();
    if (!script.Finished())
        ADD_FAILURE_AT(where.file, where.line) << "script unfinished: " << script.Failure().toStdString();
    return result;
}

// Runs the dialog modally under script; the dialog's result.
inline INT_PTR RunScripted(CModalScript& script, CDialog& dlg, CallerLine where = CallerLine::Here())
{
    const auto doModal = [&dlg] { return dlg.DoModal(); };
    return RunScripted(script, doModal, where);
}

inline INT_PTR RunScripted(CModalScript& script, CDialog&& dlg, CallerLine where = CallerLine::Here())
{
    return RunScripted(script, dlg, where);
}

// Lets events through until value() == expected. Otherwise, after bound (far beyond what the
// console takes on a loaded machine or under a sanitizer), fails the running test at the
// caller's line and ends the step: the script closes its windows, so the test ends at once.
template <std::invocable Value>
void WaitFor(Value value, const std::invoke_result_t<Value>& expected,
             std::chrono::milliseconds bound = std::chrono::seconds(10), CallerLine where = CallerLine::Here())
{
    const QDeadlineTimer deadline(bound);
    for (auto seen = value(); !(seen == expected); seen = value()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE_AT(where.file, where.line)
                << "waited " << bound.count() << " ms for " << ::testing::PrintToString(expected) << ", last saw "
                << ::testing::PrintToString(seen);
            throw std::runtime_error("waited in vain");
        }
        QTest::qWait(10);
    }
}
