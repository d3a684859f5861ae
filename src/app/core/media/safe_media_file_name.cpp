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
    for (qsizetype i = 0; i < readable.size(); ++i) {
        const QChar c = readable.at(i);
        // A surrogate without its partner (device JSON can carry one) would
        // become U+FFFD on disk, so different names would share one file.
        if (c.isHighSurrogate() && i + 1 < readable.size() && readable.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || isUnsafeMediaNameChar(c)) readable[i] = u'_';
    }
    static const QRegularExpression dotRun(QStringLiteral("\\.{2,}"));
    readable.replace(dotRun, QStringLiteral("_"));
    static const QRegularExpression edges(QStringLiteral("^[\\s.]+|[\\s.]+$"));
    readable.remove(edges);
    readable = cutToUtf8Bytes(readable, kSafeMediaNameMaxBytes);
    if (readable.isEmpty()) readable = QStringLiteral("_");

    // Case-blind file systems (macOS, Windows, some mounts) take "Song" and
    // "song" for one file: a name that case folding would change carries the
    // tag of its exact spelling, so only its all-folded twin goes untagged.
    const bool foldsDifferently = readable.toCaseFolded() != readable;
    QString tag;
    if (readable != name || foldsDifferently || !discriminator.isEmpty()) {
        QCryptographicHash hash(QCryptographicHash::Sha1);
        // UTF-8 would turn every lone surrogate into the same byte; hash the
        // UTF-16 units of such a name so different ones keep different tags.
        if (name.isValidUtf16())
            hash.addData(name.toUtf8());
        else
            hash.addData(QByteArrayView(reinterpret_cast<const char*>(name.utf16()), name.size() * 2));
        hash.addData(QByteArrayView("\0", 1));
        hash.addData(discriminator.toUtf8());
        tag = u'~' + QString::fromLatin1(hash.result().toHex().left(12));
    }
    return prefix + readable + tag + QStringLiteral(".jpg");
}
