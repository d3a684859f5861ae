#include "core/media/safe_media_file_name.h"
#include <QCryptographicHash>
#include <QRegularExpression>

namespace {
// Keeps the whole name (prefix, tag, extension) far below the usual 255-byte limit.
constexpr int kSafeMediaNameMaxBytes = 100;

bool isUnsafeMediaNameChar(QChar c) {
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph: return true;
    default: return reserved.contains(c);
    }
}

QString cutToUtf8Bytes(const QString& text, int maxBytes) {
    if (text.toUtf8().size() <= maxBytes) return text;
    QString out;
    int bytes = 0;
    for (int i = 0; i < text.size(); ++i) {
        const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const int size = text.mid(i, width).toUtf8().size();
        if (bytes + size > maxBytes) break;
        out += text.mid(i, width);
        bytes += size;
        i += width - 1;
    }
    return out;
}
}  // namespace

QString safeMediaFileName(const QString& prefix, const QString& name, const QString& discriminator) {
    QString readable = name;
    for (QChar& c : readable)
        if (isUnsafeMediaNameChar(c)) c = u'_';
    static const QRegularExpression dotRun(QStringLiteral("\\.{2,}"));
    readable.replace(dotRun, QStringLiteral("_"));
    static const QRegularExpression edges(QStringLiteral("^[\\s.]+|[\\s.]+$"));
    readable.remove(edges);
    readable = cutToUtf8Bytes(readable, kSafeMediaNameMaxBytes);
    if (readable.isEmpty()) readable = QStringLiteral("_");

    QString tag;
    if (readable != name || !discriminator.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(name.toUtf8());
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(discriminator.toUtf8());
        tag = u'~' + QString::fromLatin1(hash.result().toHex().left(12));
    }
    return prefix + readable + tag + QStringLiteral(".jpg");
}
