#include "core/log/frame_log_preview.h"
#include "core/log/secret_keys.h"
#include <QRegularExpression>

namespace {
bool isFramePreviewSecretKey(const QString& key) {
    if (SecretKeys::isSecretKey(key) || SecretKeys::isSerialKey(key)) return true;
    const QString k = key.toLower();
    if (k.contains(u"keyword")) return false;
    static const char* const kParts[] = {"token", "password", "passwd", "pwd", "secret", "auth", "key", "serial"};
    for (const char* part : kParts)
        if (k.contains(QLatin1String(part))) return true;
    // Serial numbers: "sn", "device_sn", "deviceSn".
    return k == u"sn" || k.endsWith(u"_sn") || key.endsWith(u"Sn");
}
}  // namespace

QString frameLogPreview(const QString& frame, int maxChars) {
    // Typed text can be a password: only its kind and size are shown.
    static const QRegularExpression typedText(QStringLiteral(R"RE("type"\s*:\s*"(input_text)")RE"));
    if (const auto m = typedText.match(frame); m.hasMatch())
        return QStringLiteral("%1 (%2 chars)").arg(m.captured(1)).arg(frame.size());
    // "key": "text" or "key": bare value, in JSON or JSON-like text.
    // A quoted value cut off by the window is masked to the window's end.
    static const QRegularExpression pair(QStringLiteral(R"RE("([^"\\]{1,64})"\s*:\s*("(?:[^"\\]|\\.)*+"?|[^,}\]\s]+))RE"));
    // Only a window of the frame is read: what is shown comes from its start,
    // and masking can only shorten it.
    const QString window = frame.left(qMax(maxChars, 0) * 4 + 256);
    QString masked;
    qsizetype last = 0;
    auto it = pair.globalMatch(window);
    while (it.hasNext()) {
        const auto m = it.next();
        if (!isFramePreviewSecretKey(m.captured(1))) continue;
        masked += QStringView(window).mid(last, m.capturedStart(2) - last);
        masked += QStringLiteral("\"***\"");
        last = m.capturedEnd(2);
    }
    masked += QStringView(window).mid(last);
    if (masked.size() <= maxChars && window.size() == frame.size()) return masked;
    return masked.left(maxChars) + QStringLiteral("…(%1 chars)").arg(frame.size());
}
