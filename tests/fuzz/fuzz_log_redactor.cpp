/*
 * Runs arbitrary text and JSON through LogRedactor and aborts if a planted password is still there
 * afterwards.
 */
#include "core/log/log_redactor.h"
#include "fuzz_targets.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

// Any text around a known secret: the secret never comes out.
int fuzzLogRedactor(const std::uint8_t* data, std::size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    LogRedactor::redactSensitiveLogText(text);
    const QString planted = QStringLiteral("password=Zq8Secret ") + text;
    if (LogRedactor::redactSensitiveLogText(planted).contains(QStringLiteral("Zq8Secret"))) std::abort();
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    // Input that is neither an array nor an object, or not JSON at all, arrives here as an empty
    // object.
    LogRedactor::redactSensitiveJson(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
    return 0;
}
VSN_FUZZ_ENTRY(fuzzLogRedactor)
