#pragma once
// The test sources of one folder are linked into one program (one link per
// folder instead of one per source keeps the build inside two cores). Each
// source's QTEST_MAIN still writes the usual main body, but registers it under
// the source's file name instead of defining main(); the folder's program
// runs the test its first argument (or the name it was started as) names.
#include <QtTest/QTest>

namespace vsn::testing {
using TestMain = int (*)(int argc, char** argv);
bool registerTestMain(const char* sourceFile, TestMain main);
int runRegisteredTest(int argc, char** argv);
} // namespace vsn::testing

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) \
    static int vsnTestMain(int argc, char* argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    [[maybe_unused]] static const bool vsnTestRegistered = \
        ::vsn::testing::registerTestMain(__FILE__, &vsnTestMain);
