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

// The names carry a counter so that the sources of one folder can also be
// compiled together in one unit (the folder's unity batches).
#define VSN_TEST_CAT_(a, b) a##b
#define VSN_TEST_CAT(a, b) VSN_TEST_CAT_(a, b)
#define VSN_TEST_MAIN_(id, TestObject, ...) \
    static int VSN_TEST_CAT(vsnTestMain, id)(int argc, char* argv[]) \
    { \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>(); \
        __VA_ARGS__ \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    } \
    [[maybe_unused]] static const bool VSN_TEST_CAT(vsnTestRegistered, id) = \
        ::vsn::testing::registerTestMain(__FILE__, &VSN_TEST_CAT(vsnTestMain, id));

#undef QTEST_MAIN_WRAPPER
#define QTEST_MAIN_WRAPPER(TestObject, ...) VSN_TEST_MAIN_(__COUNTER__, TestObject, __VA_ARGS__)
