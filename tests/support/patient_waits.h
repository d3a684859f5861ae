#pragma once
#include <QtTest/QTest>

// A wait for a shown state ends as soon as the state is there; only a test
// that is failing waits the whole time. Qt's default of 5 s fails tests on a
// machine busy with builds (a reply or a frame late by seconds), so the plain
// forms wait up to 30 s. A test that names its own timeout keeps it.
#undef QTRY_VERIFY
#undef QTRY_VERIFY2
#undef QTRY_COMPARE
#define QTRY_VERIFY(expr) QTRY_VERIFY_WITH_TIMEOUT(expr, 30'000)
#define QTRY_VERIFY2(expr, messageExpression) QTRY_VERIFY2_WITH_TIMEOUT(expr, messageExpression, 30'000)
#define QTRY_COMPARE(expr, expected) QTRY_COMPARE_WITH_TIMEOUT(expr, expected, 30'000)
