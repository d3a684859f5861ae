/*
 * Checks that a QML fault logged as a warning fails the test that caused it. Since such a failure
 * cannot be expected inside a passing run, the test program starts itself again as a child that
 * runs only the fixture loader, with the fixture named in an environment variable. The parent then
 * judges the child's exit code and output. A second test gives single messages straight to the
 * guard's filter, without any QML.
 */
#include "qml_warning_guard.h"
#include <QCoreApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>
#include <memory>

namespace {

// Small QML fixtures, each with one fault a screen test must not let through.
QByteArray fixture(const QByteArray& name) {
    // Assigning to a property of null throws only when the handler runs, so the component itself
    // still compiles.
    if (name == "typeError") return "import QtQuick\nItem { Component.onCompleted: { var o = null; o.x = 1 } }";
    if (name == "referenceError") return "import QtQuick\nItem { width: missingName }";
    if (name == "nonExistentProperty")
        return "import QtQuick\nItem { Item { id: child }\n Component.onCompleted: child.volumeDragged = 1 }";
    // Width follows height, and height follows width plus one, so no pair of values satisfies
    // both.
    if (name == "bindingLoop") return "import QtQuick\nItem { id: root; width: root.height; height: root.width + 1 }";
    if (name == "brokenDelegate")
        return "import QtQuick\nListView { width: 100; height: 100; model: 1\n delegate: Item { required property string missing } }";
    // Any other name gets this clean fixture, and so does an unset variable, which reads as empty;
    // that is why the loader passes when run alone.
    return "import QtQuick\nItem { width: 10; height: width }";
}

}  // namespace

class TestQmlWarningGuard : public QObject {
    Q_OBJECT
private slots:
    // Run alone, it loads the clean fixture; the test below runs it over each broken one.
    void loadsFixture() {
        QQmlEngine engine;
        // Installed before the component is created, as creation evaluates the bindings and runs
        // the completion handlers that log the faults.
        QmlWarningGuard::install();
        QQmlComponent component(&engine);
        component.setData(fixture(qgetenv("VSN_QML_FIXTURE")), QUrl(QStringLiteral("qrc:/fixture.qml")));
        const std::unique_ptr<QObject> root(component.create());
        // Catches only a fixture that yields no object at all. The runtime faults still leave a
        // root, so failing those is up to the guard.
        QVERIFY2(root, qPrintable(component.errorString()));
    }

    void aBrokenFixtureFailsItsTest_data() {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("shown");
        QTest::newRow("clean") << QByteArray("clean") << false << QString();
        QTest::newRow("TypeError") << QByteArray("typeError") << true << QStringLiteral("TypeError");
        QTest::newRow("ReferenceError") << QByteArray("referenceError") << true
                                        << QStringLiteral("ReferenceError: missingName is not defined");
        QTest::newRow("non-existent property") << QByteArray("nonExistentProperty") << true
                                               << QStringLiteral("Cannot assign to non-existent property");
        QTest::newRow("binding loop") << QByteArray("bindingLoop") << true << QStringLiteral("Binding loop detected");
        QTest::newRow("a row that cannot be built") << QByteArray("brokenDelegate") << true
                                                    << QStringLiteral("Cannot create delegate");
    }
    void aBrokenFixtureFailsItsTest() {
        QFETCH(QByteArray, name);
        QFETCH(bool, fails);
        QFETCH(QString, shown);
        QProcess child;
        // Starts from the parent's own environment, so the child keeps settings such as the
        // platform plugin and differs only in the fixture.
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VSN_QML_FIXTURE"), QString::fromLatin1(name));
        child.setProcessEnvironment(env);
        // Joins the test log and anything written to standard error, so one read returns both.
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("tst_qml_warning_guard"), QStringLiteral("loadsFixture")});
        QVERIFY(child.waitForFinished(60000));
        const QString output = QString::fromUtf8(child.readAll());
        // A crash must not pass for the failure expected of a broken fixture, so the way the child
        // ended is checked before its exit code.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2((child.exitCode() != 0) == fails, qPrintable(output));
        if (!fails) return;
        // A nonzero exit alone could have another cause; the loader must be the test that failed,
        // and on a QML warning with the row's own text.
        QVERIFY2(output.contains(QStringLiteral("FAIL!  : TestQmlWarningGuard::loadsFixture()")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("QML warning: ")) && output.contains(shown), qPrintable(output));
    }

    // A QML fault is told from the app's own log lines, which may say "error" freely,
    // and from the warnings the allow-list names.
    void failsOnlyOnQmlFaults_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("fails");
        QTest::newRow("type error") << QStringLiteral("qrc:/x.qml:3: TypeError: Cannot read property 'a' of null") << true;
        QTest::newRow("unsupported cover") << QStringLiteral("qrc:/x.qml:9:5: QML Image: unsupported source") << true;
        // The same kind of TypeError as in the first row, but located in Qt's own Material tool
        // tip, which the allow-list names.
        QTest::newRow("allowed: Material tool tip")
            << QStringLiteral("qrc:/qt-project.org/imports/QtQuick/Controls/Material/ToolTip.qml:11: TypeError: "
                              "Cannot read property 'width' of null")
            << false;
        QTest::newRow("cover without a size") << QStringLiteral("qrc:/SharedMusicCover.qml:38: bad cover request") << true;
        QTest::newRow("row not built") << QStringLiteral("qrc:/AppleMusicModuleSection.qml:90:9: QML Repeater: Cannot create delegate")
                                       << true;
        QTest::newRow("row torn down while built")
            << QStringLiteral("qrc:/AppleMusicModuleSection.qml:90:9: Object or context destroyed during incubation") << true;
        QTest::newRow("missing picture")
            << QStringLiteral("qrc:/SharedMusicCover.qml:38:5: QML QQuickImage: No such file or directory") << true;
        // Ends in the same words as the missing picture above, so that phrase alone cannot decide;
        // this line has neither a QML location nor a QML type.
        QTest::newRow("app log of a missing program")
            << QStringLiteral("[UrlSchemeLauncher] xdg-mime did not start: execvp: No such file or directory") << false;
        QTest::newRow("app log") << QStringLiteral("[ApiService] request failed: connection refused") << false;
    }
    void failsOnlyOnQmlFaults() {
        QFETCH(QString, message);
        QFETCH(bool, fails);
        QCOMPARE(QmlWarningGuard::fails(message), fails);
    }
};

QTEST_MAIN(TestQmlWarningGuard)
#include "tst_qml_warning_guard.moc"
