#include "core/log/log_redactor.h"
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

// Keys whose values are secrets, beyond the tokens, keys and passwords
// below: quoted JSON members, generic secrets, PINs, cookies.
const QString kExtraKeys = QStringLiteral(
    "(?:[a-z_-]*secret|passphrase|passwd|pin(?:[_-]?code)?|[a-z_-]*token|api[_-]?key|apikey|private[_-]?key|"
    "password|pkey|p_key|cookie|sn|device[_-]?sn|serial[_-]?(?:no|number|num)?)");

// "key": "value" or "key": value, with the key in quotes.
const RX& quotedMember() {
    static const RX rx(QStringLiteral("\"(") + kExtraKeys + QStringLiteral("|(?:proxy-)?authorization") +
                           QStringLiteral(")\"\\s*:\\s*(?:\"(?:[^\"\\\\]|\\\\.)*\"|[^\\s,}\\]]+)"),
                       kCaseless);
    return rx;
}

// key=value / key: value for the added keys, bounded by non-letters so
// "ping" or "spin" are not taken for "pin".
const RX& plainMember() {
    static const RX rx(QStringLiteral("(?<![a-z0-9])(") + kExtraKeys +
                           QStringLiteral(")(?![a-z0-9])\\s*[:=]\\s*(?!\\*\\*\\*)([^\\s,;&}\"]+)"),
                       kCaseless);
    return rx;
}

struct Pass {
    RX rx;
    // Empty: the replacement is built by replaceKeyed().
    QString replacement;
};

// Text up to the first ":", "=" or white space, then "=***".
QString keyedMask(const QString& matched) {
    qsizetype cut = matched.size();
    for (qsizetype i = 0; i < matched.size(); ++i) {
        const QChar c = matched.at(i);
        if (c == u':' || c == u'=' || c.isSpace()) {
            cut = i;
            break;
        }
    }
    return matched.left(cut) + QStringLiteral("=***");
}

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
    static const RX keyValue(
        QStringLiteral("((?:access[_-]?token|refresh[_-]?token|developer[_-]?token|music[_-]?user[_-]?token|"
                       "private[_-]?key|password|pkey))\\s*[:=]\\s*([^\\s,;&}]+)"),
        kCaseless);
    static const RX bearer(QStringLiteral("Authorization\\s*:\\s*Bearer\\s+[^\\s,]+"), kCaseless);
    static const RX basic(QStringLiteral("Authorization\\s*:\\s*Basic\\s+[^\\s,]+"), kCaseless);
    static const RX envelope(
        QStringLiteral("\\{\\s*\"data\"\\s*:\\s*\"[^\"]+\"\\s*,\\s*\"keyId\"\\s*:\\s*\"[^\"]+\"\\s*\\}"));
    static const RX serial(
        QStringLiteral("(?:设备\\s*SN\\s*码|device[_ -]?sn|serial(?:_number)?)\\s*[:=]?\\s*[^\\s,;]+"), kCaseless);
    static const RX cookieHeader(QStringLiteral("(?<![a-z-])((?:set-)?cookie)\\s*:\\s*[^\\r\\n]+"), kCaseless);
    static const RX urlCredentials(QStringLiteral("(://)[^/\\s:@]+:[^/\\s@]+@"));
    // A serial in its normal (MAC) form, or with "_" as a table name holds it.
    static const RX macForm(
        QStringLiteral("(?<![0-9a-f:-])[0-9a-f]{2}([:_-])[0-9a-f]{2}(?:\\1[0-9a-f]{2}){4}(?![0-9a-f:-])"),
        kCaseless);

    QString out = text;
    // Quoted JSON members first, so the JSON keeps its shape.
    out = replaceEach(out, quotedMember(), [](const auto& m) {
        return QStringLiteral("\"") + m.captured(1) + QStringLiteral("\":\"***\"");
    });
    out = replaceEach(out, keyValue, [](const auto& m) { return m.captured(1) + QStringLiteral("=***"); });
    out.replace(bearer, QStringLiteral("Authorization: Bearer ***"));
    out.replace(basic, QStringLiteral("Authorization: Basic ***"));
    out.replace(envelope, QStringLiteral("{\"data\":\"***\",\"keyId\":\"***\"}"));
    out = replaceEach(out, serial, [](const auto& m) { return keyedMask(m.captured(0)); });
    out = replaceEach(out, cookieHeader, [](const auto& m) { return m.captured(1) + QStringLiteral(": ***"); });
    out = replaceEach(out, plainMember(), [](const auto& m) { return m.captured(1) + QStringLiteral("=***"); });
    out.replace(urlCredentials, QStringLiteral("\\1***@"));
    // What the user types for the player (passwords among it) never reaches
    // the log, whatever form a remote-input line carries it in.
    static const RX remoteInput(QStringLiteral("remote[_ -]?input"), kCaseless);
    static const RX typedQuoted(QStringLiteral("\"((?:current)?text|value|input)\"\\s*:\\s*\"(?:[^\"\\\\]|\\\\.)*\""),
                                kCaseless);
    static const RX typedPlain(QStringLiteral("(?<![a-z])((?:current)?text|value|input)\\s*[:=]\\s*(?!\\*\\*\\*|\")[^\\s,;&}]+"),
                               kCaseless);
    if (out.contains(remoteInput)) {
        out = replaceEach(out, typedQuoted, [](const auto& m) {
            return QStringLiteral("\"") + m.captured(1) + QStringLiteral("\":\"***\"");
        });
        out = replaceEach(out, typedPlain, [](const auto& m) { return m.captured(1) + QStringLiteral("=***"); });
    }
    out = replaceEach(out, macForm, [](const auto& m) {
        const QString sep = m.captured(1);
        return QStringList(6, QStringLiteral("**")).join(sep);
    });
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
    static const QStringList keys{
        QStringLiteral("token"),          QStringLiteral("access_token"),   QStringLiteral("accesstoken"),
        QStringLiteral("pkey"),           QStringLiteral("p_key"),          QStringLiteral("privatekey"),
        QStringLiteral("private_key"),    QStringLiteral("developertoken"), QStringLiteral("developer_token"),
        QStringLiteral("musicusertoken"), QStringLiteral("music_user_token")};
    return keys.contains(key.trimmed().toLower());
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
