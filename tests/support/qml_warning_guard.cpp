#include "qml_warning_guard.h"
#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <array>

namespace {

// "bad cover request": a cover asked the rounding provider for a picture it cannot name (no size, a broken id).
// "Cannot create delegate" and "destroyed during incubation": a view's row that failed to build, or whose
// model or context went away while it was built, so the user sees a gap.
// "Image: No such file or directory": a picture named by a path that is not there (a misspelt bundled asset).
const QRegularExpression kQmlFault(QStringLiteral(
    "TypeError|ReferenceError|Cannot assign to non-existent property|unsupported source|Binding loop detected"
    "|Unable to assign|bad cover request|Cannot create delegate|Object or context destroyed during incubation"
    "|Image: No such file or directory"));
const QRegularExpression kQmlInfoFault(QStringLiteral("Cannot create delegate|Object or context destroyed during incubation"));

// Each expected warning and why it is expected.
struct Allowed {
    const char* pattern;
    const char* why;
};
const std::array<Allowed, 1> kAllowed{{
    {R"(Controls/Material/ToolTip\.qml:\d+: TypeError: Cannot read property 'width' of null)",
     "Qt 6.4's shared attached tool tip reads its parent while the hovered control is torn down"},
}};

QtMessageHandler previous = nullptr;

void guard(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    previous(type, context, message);
    // QtTest's results belong to the test's thread.
    if (!qApp || QThread::currentThread() != qApp->thread()) return;
    if (!QmlWarningGuard::fails(type, message)) return;
    QTest::qFail(qPrintable(QStringLiteral("QML warning: ") + message), context.file ? context.file : __FILE__,
                 context.file ? context.line : __LINE__);
}

}  // namespace

namespace QmlWarningGuard {

bool fails(const QString& message) {
    if (!kQmlFault.match(message).hasMatch()) return false;
    for (const Allowed& allowed : kAllowed)
        if (QRegularExpression(QString::fromUtf8(allowed.pattern)).match(message).hasMatch()) return false;
    return true;
}

bool fails(QtMsgType type, const QString& message) {
    // The delegate models tell of a row they could not build as info, not as a warning.
    if (type == QtInfoMsg && !kQmlInfoFault.match(message).hasMatch()) return false;
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtInfoMsg) return false;
    return fails(message);
}

void install() {
    const QtMessageHandler current = qInstallMessageHandler(guard);
    if (current != guard) previous = current;
}

}  // namespace QmlWarningGuard
