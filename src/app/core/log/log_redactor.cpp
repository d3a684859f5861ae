#include "core/log/log_redactor.h"
#include "core/log/secret_keys.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStringList>
#include <optional>

namespace {
using RX = QRegularExpression;
constexpr auto kCaseless = RX::CaseInsensitiveOption;
const QString kMasked = QStringLiteral("***");
const QString kRedactedContent = QStringLiteral("<sensitive content redacted>");

// Every pass below is linear in the length of the line: the scanner reads
// each character a bounded number of times, and each regular expression
// starts only where its first character cannot extend a previous attempt
// (a look-behind or a literal), with no open-ended run before a literal.

bool isRedactorWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'-'; }
bool isRedactorSeparator(QChar c) { return c == u':' || c == u'=' || c == u'\uFF1A' || c == u'\uFF1D'; }

// Lines about typed remote input carry what the user typed (passwords
// among it) under ordinary keys; there those keys are secrets too.
bool isRemoteInputKey(QStringView key) {
    const QString k = key.toString().toLower();
    return k == u"text" || k == u"currenttext" || k == u"value" || k == u"input" || k == u"content";
}

class LogLineScanner {
public:
    LogLineScanner(const QString& text, bool remoteInput) : m_text(text), m_remoteInput(remoteInput) {}

    QString run() {
        const qsizetype n = m_text.size();
        qsizetype i = 0;
        while (i < n) {
            const QChar c = m_text.at(i);
            const bool wordStart = isRedactorWordChar(c) && (i == 0 || !isRedactorWordChar(m_text.at(i - 1)));
            qsizetype next = -1;
            if (wordStart) next = atWord(i);
            else if (c == u'"' || c == u'\'') next = atQuotedKey(i);
            else if (c == u'<') next = atXmlElement(i);
            i = qMax(next, i + 1);
        }
        if (m_copied == 0) return m_text;
        m_out += QStringView(m_text).mid(m_copied);
        return m_out;
    }

private:
    enum class KeyKind { None, Secret, Serial };

    KeyKind kindOf(QStringView key) const {
        if (SecretKeys::isSecretKey(key)) return KeyKind::Secret;
        if (SecretKeys::isSerialKey(key)) return KeyKind::Serial;
        if (m_remoteInput && isRemoteInputKey(key)) return KeyKind::Secret;
        return KeyKind::None;
    }

    // Copies the text up to `from`, then the mask; resumes after `resume`.
    qsizetype replaceSpan(qsizetype from, qsizetype resume, const QString& mask) {
        m_out += QStringView(m_text).mid(m_copied, from - m_copied);
        m_out += mask;
        m_copied = resume;
        return resume;
    }

    qsizetype skipBlanks(qsizetype i) const {
        while (i < m_text.size() && m_text.at(i).isSpace()) ++i;
        return i;
    }

    // End of a bare value: up to white space or one of `stops`.
    qsizetype bareValueEnd(qsizetype i, QStringView stops) const {
        while (i < m_text.size() && !m_text.at(i).isSpace() && !stops.contains(m_text.at(i))) ++i;
        return i;
    }

    // End (after the closing quote) of a quoted value opening at `i`, or -1.
    // `escaped`: the quotes themselves are written as \" (JSON inside text).
    qsizetype quotedValueEnd(qsizetype i, QChar quote, bool escaped) {
        const int slot = escaped ? 2 : (quote == u'"' ? 0 : 1);
        if (m_unclosedFrom[slot] >= 0 && i >= m_unclosedFrom[slot]) return -1;
        const qsizetype n = m_text.size();
        for (qsizetype p = i + (escaped ? 2 : 1); p < n; ++p) {
            const QChar c = m_text.at(p);
            if (c == u'\\') {
                if (escaped && p + 1 < n && m_text.at(p + 1) == quote) return p + 2;
                ++p;
                continue;
            }
            if (!escaped && c == quote) return p + 1;
        }
        // Nothing closes after here: later values need not look again.
        m_unclosedFrom[slot] = i;
        return -1;
    }

    qsizetype lineEnd(qsizetype i) const {
        while (i < m_text.size() && m_text.at(i) != u'\n' && m_text.at(i) != u'\r') ++i;
        return i;
    }

    // A word: a bare JWT, "S/N", or a key followed by its value.
    qsizetype atWord(qsizetype start) {
        const qsizetype n = m_text.size();
        qsizetype end = start;
        while (end < n && isRedactorWordChar(m_text.at(end))) ++end;
        if (end - start == 1 && end + 1 < n && m_text.at(end) == u'/'
            && m_text.at(start).toLower() == u's' && m_text.at(end + 1).toLower() == u'n'
            && (end + 2 == n || !isRedactorWordChar(m_text.at(end + 2))))
            end += 2;
        const QStringView word = QStringView(m_text).mid(start, end - start);
        if (word.startsWith(u"eyJ") && end < n && m_text.at(end) == u'.') return atJwt(start, end);
        KeyKind kind = kindOf(word);
        const bool oauthCode = kind == KeyKind::None && SecretKeys::isAuthorizationCodeKey(word);
        if (oauthCode) kind = KeyKind::Secret;
        if (kind == KeyKind::None) return end;

        // Closing quotes of a key written inside escaped JSON (\"password\":).
        qsizetype p = end;
        for (int k = 0; k < 3 && p < n && (m_text.at(p) == u'"' || m_text.at(p) == u'\'' || m_text.at(p) == u'\\'); ++k) ++p;
        p = skipBlanks(p);
        // A form body logged percent-encoded: "password%3Dx%26next".
        const bool percentSeparated = isPercentEscape(p, u'3', u'D');
        const bool separated = percentSeparated || (p < n && isRedactorSeparator(m_text.at(p)));
        const bool bareAllowed = p > end && !oauthCode &&
                                 (kind == KeyKind::Serial ? SecretKeys::serialKeyTakesBareValue(word)
                                                          : SecretKeys::secretKeyTakesBareValue(word));
        if (!separated && !bareAllowed) return end;
        const QChar separator = percentSeparated ? QChar(u'=') : separated ? m_text.at(p) : QChar();
        if (separated) p = skipBlanks(p + (percentSeparated ? 3 : 1));
        if (p >= n) return end;

        const QString key = word.toString();
        const QString lower = key.toLower();
        qsizetype valueEnd = -1;
        QString replacement;
        if (separated && (lower == u"authorization" || lower == u"proxy-authorization")) {
            // "Authorization=Bearer x" as much as "Authorization: Bearer x".
            const QString shown = lower == u"authorization" ? QStringLiteral("Authorization") : key;
            replacement = shown + (separator == u':' ? QStringLiteral(": ") : QStringLiteral("="));
            valueEnd = authorizationValue(p, &replacement);
        } else if (separator == u':' && (lower == u"cookie" || lower == u"set-cookie")) {
            valueEnd = lineEnd(p);
            replacement = key + QStringLiteral(": ***");
        } else if (percentSeparated) {
            valueEnd = percentEncodedValueEnd(p);
            replacement = key + QStringLiteral("%3D***");
        } else {
            valueEnd = valueAt(p, kind);
            if (oauthCode && !looksLikeAuthorizationCode(p, valueEnd)) return end;
            replacement = key + QStringLiteral("=***");
        }
        if (valueEnd <= p) return end;
        return replaceSpan(start, valueEnd, replacement);
    }

    bool isPercentEscape(qsizetype p, QChar high, QChar low) const {
        return p + 2 < m_text.size() && m_text.at(p) == u'%' && m_text.at(p + 1) == high &&
               m_text.at(p + 2).toUpper() == low;
    }

    // A value inside a percent-encoded form body ends at "%26" ("&"), "&" or a blank.
    qsizetype percentEncodedValueEnd(qsizetype i) const {
        while (i < m_text.size() && !m_text.at(i).isSpace() && m_text.at(i) != u'&' && !isPercentEscape(i, u'2', u'6')) ++i;
        return i;
    }

    // An OAuth code is long and mixes lower-case letters and digits; status
    // codes ("200", "E_TIMEOUT") stay readable.
    bool looksLikeAuthorizationCode(qsizetype from, qsizetype to) const {
        qsizetype from2 = from;
        if (from2 < to && (m_text.at(from2) == u'"' || m_text.at(from2) == u'\'')) ++from2;
        bool lower = false, digit = false;
        for (qsizetype i = from2; i < to; ++i) {
            const QChar c = m_text.at(i);
            lower = lower || (c.isLower() && c.unicode() < 128);
            digit = digit || c.isDigit();
        }
        return to - from >= 10 && lower && digit;
    }

    // <sessionId>value</sessionId>: an XML element named like a secret.
    qsizetype atXmlElement(qsizetype open) {
        const qsizetype n = m_text.size();
        qsizetype p = skipBlanks(open + 1);
        const qsizetype nameStart = p;
        while (p < n && p - nameStart <= 64 && isRedactorWordChar(m_text.at(p))) ++p;
        if (p == nameStart || p - nameStart > 64) return -1;
        const QStringView name = QStringView(m_text).mid(nameStart, p - nameStart);
        p = skipBlanks(p);
        if (p >= n || m_text.at(p) != u'>' || kindOf(name) == KeyKind::None) return -1;
        const qsizetype content = p + 1;
        qsizetype close = content;
        while (close < n && m_text.at(close) != u'<') ++close;
        if (close == content) return -1;
        m_out += QStringView(m_text).mid(m_copied, content - m_copied);
        m_out += kMasked;
        m_copied = close;
        return close;
    }

    // After "Authorization:": a scheme and its credentials ("Bearer x",
    // "Token x", "Digest ..." to the end of the line) or a bare credential.
    qsizetype authorizationValue(qsizetype p, QString* replacement) const {
        const qsizetype n = m_text.size();
        qsizetype schemeEnd = p;
        while (schemeEnd < n && m_text.at(schemeEnd).isLetter() && m_text.at(schemeEnd).unicode() < 128) ++schemeEnd;
        const qsizetype credentials = skipBlanks(schemeEnd);
        if (schemeEnd > p && credentials > schemeEnd && credentials < n && m_text.at(credentials) != u'\n') {
            QString scheme = m_text.mid(p, schemeEnd - p);
            if (scheme.compare(u"bearer", Qt::CaseInsensitive) == 0) scheme = QStringLiteral("Bearer");
            else if (scheme.compare(u"basic", Qt::CaseInsensitive) == 0) scheme = QStringLiteral("Basic");
            *replacement += scheme + QStringLiteral(" ***");
            // Digest and other parameter lists run to the end of the header.
            if (scheme == u"Bearer" || scheme == u"Basic" || scheme.compare(u"token", Qt::CaseInsensitive) == 0)
                return bareValueEnd(credentials, u",");
            return lineEnd(credentials);
        }
        *replacement += kMasked;
        return bareValueEnd(p, u",");
    }

    // The value at `p`: quoted (all of it, blanks included) or bare.
    qsizetype valueAt(qsizetype p, KeyKind kind) {
        const QChar c = m_text.at(p);
        if (c == u'"' || c == u'\'') {
            const qsizetype q = quotedValueEnd(p, c, false);
            if (q > 0) return q;
        } else if (c == u'\\' && p + 1 < m_text.size() && m_text.at(p + 1) == u'"') {
            const qsizetype q = quotedValueEnd(p, u'"', true);
            if (q > 0) return q;
        }
        return bareValueEnd(p, kind == KeyKind::Serial ? QStringView(u",;") : QStringView(u",;&}"));
    }

    // "key": value or 'key': value, the key in quotes.
    qsizetype atQuotedKey(qsizetype open) {
        const QChar quote = m_text.at(open);
        const qsizetype n = m_text.size();
        qsizetype close = open + 1;
        while (close < n && close - open <= 64 && m_text.at(close) != quote
               && (isRedactorWordChar(m_text.at(close)) || m_text.at(close) == u'/' || m_text.at(close) == u' '))
            ++close;
        if (close >= n || m_text.at(close) != quote || close == open + 1) return -1;
        const QStringView key = QStringView(m_text).mid(open + 1, close - open - 1);
        if (kindOf(key) == KeyKind::None) return -1;
        qsizetype p = skipBlanks(close + 1);
        // qDebug() of a QMap writes its pairs as ("key", value).
        const bool mapPair = open > 0 && m_text.at(open - 1) == u'(' && p < n && m_text.at(p) == u',';
        if (p >= n || !(mapPair || isRedactorSeparator(m_text.at(p)))) return -1;
        p = skipBlanks(p + 1);
        if (p >= n) return -1;
        qsizetype valueEnd = -1;
        const QChar v = m_text.at(p);
        if (v == u'"' || v == u'\'') valueEnd = quotedValueEnd(p, v, false);
        if (mapPair && valueEnd < 0) valueEnd = mapValueEnd(p);
        if (valueEnd < 0) valueEnd = bareValueEnd(p, u",}]");
        if (valueEnd <= p) return -1;
        if (mapPair)
            return replaceSpan(open, valueEnd, QString(quote) + key.toString() + quote + QStringLiteral(", \"***\""));
        return replaceSpan(open, valueEnd, QString(quote) + key.toString() + quote + u':' + quote + kMasked + quote);
    }

    // A QMap value as qDebug() writes it: QVariant(QString, "x") or a bare value, to its ")".
    qsizetype mapValueEnd(qsizetype p) {
        const qsizetype n = m_text.size();
        qsizetype i = p;
        while (i < n && m_text.at(i) != u')' && m_text.at(i) != u'"' && m_text.at(i) != u'\n') ++i;
        if (i < n && m_text.at(i) == u'"') {
            i = quotedValueEnd(i, u'"', false);
            if (i < 0) return -1;
            if (i < n && m_text.at(i) == u')') ++i;
        }
        return i;
    }

    // header.payload(.signature): a bare JSON web token.
    qsizetype atJwt(qsizetype start, qsizetype firstDot) {
        const qsizetype n = m_text.size();
        auto segmentEnd = [&](qsizetype i) {
            while (i < n && (m_text.at(i).isLetterOrNumber() && m_text.at(i).unicode() < 128
                             || m_text.at(i) == u'_' || m_text.at(i) == u'-'))
                ++i;
            return i;
        };
        const qsizetype second = segmentEnd(firstDot + 1);
        if (second == firstDot + 1) return firstDot;
        qsizetype end = second;
        if (end < n && m_text.at(end) == u'.') end = segmentEnd(end + 1);
        return replaceSpan(start, end, kMasked);
    }

    const QString& m_text;
    const bool m_remoteInput;
    QString m_out;
    qsizetype m_copied = 0;
    qsizetype m_unclosedFrom[3] = {-1, -1, -1};
};

QString replaceEach(const QString& text, const RX& rx, const std::function<QString(const QRegularExpressionMatch&)>& fn) {
    QString out;
    qsizetype last = 0;
    auto it = rx.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        out += fn(m);
        last = m.capturedEnd();
    }
    if (last == 0) return text;
    out += QStringView(text).mid(last);
    return out;
}

// user:password@ after "//" (with or without a scheme before it). The
// password may hold "@", "/" or ":", and the user may be empty, so
// everything up to the last "@" of the address goes. One pass: each run of
// non-blank text is read once, with its first "@" and ":" looked up by
// pointers that only move forward.
QString maskUrlCredentials(const QString& text) {
    const qsizetype n = text.size();
    auto stops = [](QChar c) { return c.isSpace() || c == u'"' || c == u'\'' || c == u'<' || c == u'>'; };
    QString out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < n) {
        if (stops(text.at(i))) {
            ++i;
            continue;
        }
        const qsizetype runStart = i;
        qsizetype runEnd = i;
        qsizetype lastAt = -1;
        while (runEnd < n && !stops(text.at(runEnd))) {
            if (text.at(runEnd) == u'@') lastAt = runEnd;
            ++runEnd;
        }
        qsizetype at = runStart, colon = runStart;
        for (qsizetype s = runStart; lastAt > 0 && s + 2 < lastAt; ++s) {
            if (text.at(s) != u'/' || text.at(s + 1) != u'/' || (s > runStart && text.at(s - 1) == u'/')) continue;
            const qsizetype user = s + 2;
            at = qMax(at, user);
            while (at < lastAt && text.at(at) != u'@') ++at;
            colon = qMax(colon, user);
            while (colon < at && text.at(colon) != u':') ++colon;
            if (colon >= at) continue;
            out += QStringView(text).mid(copied, user - copied);
            out += QStringLiteral("***@");
            copied = lastAt + 1;
            break;
        }
        i = runEnd;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}

// "WIFI:T:WPA;S:name;P:passphrase;;": the passphrase field of Wi-Fi QR text.
QString maskWifiQrPassphrase(const QString& text) {
    static const RX field(QStringLiteral("(?<![A-Za-z0-9])WIFI:"), kCaseless);
    if (!text.contains(field)) return text;
    QString out;
    qsizetype copied = 0;
    auto it = field.globalMatch(text);
    qsizetype resume = 0;
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() < resume) continue;
        qsizetype i = m.capturedEnd();
        const qsizetype n = text.size();
        // Fields end at an unescaped ";"; the record ends at ";;" or a blank.
        while (i < n && !text.at(i).isSpace() && text.at(i) != u';') {
            const qsizetype fieldStart = i;
            while (i < n && text.at(i) != u';' && !text.at(i).isSpace()) i += text.at(i) == u'\\' ? 2 : 1;
            i = qMin(i, n);
            if (i - fieldStart > 2 && text.at(fieldStart).toUpper() == u'P' && text.at(fieldStart + 1) == u':') {
                out += QStringView(text).mid(copied, fieldStart + 2 - copied);
                out += kMasked;
                copied = i;
            }
            if (i < n && text.at(i) == u';') ++i;
        }
        resume = i;
    }
    if (copied == 0) return text;
    out += QStringView(text).mid(copied);
    return out;
}
std::optional<QJsonValue> redactValue(const QJsonValue& value) {
    if (value.isObject()) {
        const QJsonObject obj = value.toObject();
        QJsonObject out;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (LogRedactor::isSensitiveKey(it.key())) {
                out.insert(it.key(), kMasked);
                continue;
            }
            auto inner = redactValue(it.value());
            if (!inner) return std::nullopt;
            out.insert(it.key(), *inner);
        }
        return out;
    }
    if (value.isArray()) {
        QJsonArray out;
        for (const auto& item : value.toArray()) {
            auto inner = redactValue(item);
            if (!inner) return std::nullopt;
            out.append(*inner);
        }
        return out;
    }
    if (value.isString()) {
        const QString s = value.toString();
        if (s.trimmed().startsWith(u'{')) {
            QJsonParseError error{};
            const QJsonDocument doc = QJsonDocument::fromJson(s.toUtf8(), &error);
            if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
            return redactValue(doc.object());
        }
        return LogRedactor::containsSensitiveKey(s) ? QJsonValue(kRedactedContent) : value;
    }
    return value;
}

QString jsonText(const QJsonValue& v) {
    if (v.isObject()) return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray()) return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    // A scalar: encode it as the one item of an array and drop the brackets.
    const QByteArray wrapped = QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}
}  // namespace

QString LogRedactor::redactSensitiveLogText(const QString& text) {
    static const RX envelope(
        QStringLiteral("\\{\\s*\"data\"\\s*:\\s*\"[^\"]+\"\\s*,\\s*\"keyId\"\\s*:\\s*\"[^\"]+\"\\s*\\}"));
    static const RX remoteInput(QStringLiteral("remote[_ -]?input|keyboard[_ -]?input"), kCaseless);
    // The serial inside a per-device table name; a MAC-form one keeps its shape below.
    static const RX tableSerial(QStringLiteral("(?<![A-Za-z0-9_])(music_data_)([A-Za-z0-9_]+)"), kCaseless);
    static const RX macUnderscored(QStringLiteral("^[0-9a-f]{2}(?:_[0-9a-f]{2}){5}$"), kCaseless);
    // A serial in its normal (MAC) form, or with "_" as a table name holds it.
    static const RX macForm(
        QStringLiteral("(?<![0-9a-f:-])[0-9a-f]{2}([:_-])[0-9a-f]{2}(?:\\1[0-9a-f]{2}){4}(?![0-9a-f:-])"),
        kCaseless);
    static const RX macBare(QStringLiteral("(?<![0-9A-Za-z-])[0-9A-Fa-f]{12}(?![0-9A-Za-z])"));

    // Capped before any pass: nothing below ever reads more than one log entry's worth.
    QString out = text.size() > kMaxInputChars ? text.left(kMaxInputChars) + QStringLiteral("…(truncated)") : text;
    out.replace(envelope, QStringLiteral("{\"data\":\"***\",\"keyId\":\"***\"}"));
    out = maskWifiQrPassphrase(out);
    out = LogLineScanner(out, out.contains(remoteInput)).run();
    out = maskUrlCredentials(out);
    out = replaceEach(out, tableSerial, [](const auto& m) {
        const QString serial = m.captured(2);
        return m.captured(1) + (macUnderscored.match(serial).hasMatch() ? serial : kMasked);
    });
    out = replaceEach(out, macForm, [](const auto& m) {
        return QStringList(6, QStringLiteral("**")).join(m.captured(1));
    });
    out = replaceEach(out, macBare, [](const auto&) { return QStringLiteral("************"); });
    return out;
}

namespace {
bool startsALineOrCommand(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029 || (u >= 0x202A && u <= 0x202E) ||
           (u >= 0x2066 && u <= 0x2069);
}
}  // namespace

QString LogRedactor::asOneLine(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u'\n' || text.at(end - 1) == u'\r')) --end;
    qsizetype first = 0;
    while (first < end && !startsALineOrCommand(text.at(first).unicode())) ++first;
    if (first == end) return end == text.size() ? text : text.left(end);
    QString out = text.left(first);
    out.reserve(end + 16);
    for (qsizetype i = first; i < end; ++i) {
        const char16_t u = text.at(i).unicode();
        if (!startsALineOrCommand(u)) {
            out += QChar(u);
            continue;
        }
        switch (u) {
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            out += u < 0x100 ? QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0'))
                             : QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
        }
    }
    return out;
}

QString LogRedactor::redactSensitiveJson(const QJsonValue& value) {
    if (auto redacted = redactValue(value)) return jsonText(*redacted);
    QString plain;
    if (value.isString()) plain = value.toString();
    else if (!value.isNull() && !value.isUndefined()) plain = jsonText(value);
    return containsSensitiveKey(plain) ? kRedactedContent : plain;
}

bool LogRedactor::isSensitiveKey(const QString& key) {
    // The JSON bodies use the same set as every other masking in the app.
    return SecretKeys::isSecretKey(key.trimmed());
}

bool LogRedactor::containsSensitiveKey(const QString& text) {
    static const QStringList markers{
        QStringLiteral("developertoken"), QStringLiteral("developer_token"), QStringLiteral("musicusertoken"),
        QStringLiteral("music_user_token"), QStringLiteral("access_token"),  QStringLiteral("accesstoken"),
        QStringLiteral("privatekey"),      QStringLiteral("private_key")};
    const QString lower = text.toLower();
    for (const auto& m : markers)
        if (lower.contains(m)) return true;
    return false;
}
