/*
 * Decodes in two stages: raw runs and escapes are first gathered into one byte array, and only the
 * complete array is then checked as UTF-8. One character may therefore be spelled over several
 * escapes. Each refusal leaves through one helper, which records the reason if the caller supplied
 * a place for it; success leaves that place untouched.
 */
#include "core/net/strict_percent_decoding.h"
#include <QStringDecoder>

namespace StrictPercentDecoding {
namespace {
int hexDigitValue(char16_t c) {
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<QString> refuseDecoding(Failure why, Failure* failure) {
    if (failure) *failure = why;
    return std::nullopt;
}
}  // namespace

std::optional<QString> decode(const QString& text, Failure* failure, NonAscii nonAscii) {
    QByteArray bytes;
    bytes.reserve(text.size());
    const QStringView view(text);
    for (qsizetype i = 0; i < view.size();) {
        if (view.at(i) != u'%') {
            qsizetype end = i;
            for (; end < view.size() && view.at(end) != u'%'; ++end)
                if (view.at(end).unicode() > 0x7F && nonAscii == NonAscii::Refuse)
                    return refuseDecoding(Failure::NonAscii, failure);
            // Converting the whole run at once keeps surrogate pairs together.
            bytes += view.mid(i, end - i).toUtf8();
            i = end;
            continue;
        }
        // A missing digit counts as a bad one, so "%4" at the end is malformed.
        const int high = i + 1 < view.size() ? hexDigitValue(view.at(i + 1).unicode()) : -1;
        const int low = i + 2 < view.size() ? hexDigitValue(view.at(i + 2).unicode()) : -1;
        if (high < 0 || low < 0) return refuseDecoding(Failure::MalformedEscape, failure);
        bytes += char(high * 16 + low);
        i += 3;
    }
    // Stateless makes a sequence cut off at the end an error instead of input held for a next
    // call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError()) return refuseDecoding(Failure::InvalidUtf8, failure);
    return decoded;
}

}  // namespace StrictPercentDecoding
