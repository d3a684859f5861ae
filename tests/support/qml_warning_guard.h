#pragma once
#include <QString>
#include <QtGlobal>

// Fails the running test on a QML error or warning (a TypeError, a binding
// loop, an unknown property...) unless the allow-list names it. A screen test
// installs it once its engine exists; it wraps QtTest's handler, so the
// message is still logged with the failure.
namespace QmlWarningGuard {
void install();
// Whether `message` fails a test: a QML fault the allow-list does not name.
bool fails(const QString& message);
// The same for a message of `type`: a warning, or the info a view logs of a row it could not build.
bool fails(QtMsgType type, const QString& message);
}  // namespace QmlWarningGuard
