#include "core/media/media_image_file.h"
#include <QSaveFile>

bool writeBase64ImageFile(const QString& filePath, const QString& base64, QString* error) {
    auto fail = [error](const QString& text) {
        if (error) *error = text;
        return false;
    };
    QString text = base64;
    if (text.startsWith(QLatin1String("data:"), Qt::CaseInsensitive)) {
        const qsizetype comma = text.indexOf(u',');
        if (comma < 0) return fail(QStringLiteral("data URL without content"));
        text = text.mid(comma + 1);
    }
    QByteArray compact = text.toLatin1();
    compact.removeIf([](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return fail(QStringLiteral("invalid Base64 content"));
    if (decoded.decoded.isEmpty()) return fail(QStringLiteral("empty image"));
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly)) return fail(file.errorString());
    if (file.write(decoded.decoded) != decoded.decoded.size()) {
        file.cancelWriting();
        return fail(file.errorString());
    }
    if (!file.commit()) return fail(file.errorString());
    return true;
}
