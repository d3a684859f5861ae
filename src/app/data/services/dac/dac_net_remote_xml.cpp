#include "data/services/dac/dac_net_remote_xml.h"
#include <QRegularExpression>

namespace DacNetRemoteXml {

QString decode(const QString& text) {
    static const QRegularExpression entity(QStringLiteral("&(amp|lt|gt|quot|apos);"));
    QString out;
    qsizetype from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += QStringView(text).mid(from, m.capturedStart() - from);
        const QString name = m.captured(1);
        out += name == u"amp" ? u'&' : name == u"lt" ? u'<' : name == u"gt" ? u'>' : name == u"quot" ? u'"' : u'\'';
        from = m.capturedEnd();
    }
    out += QStringView(text).mid(from);
    return out;
}

std::optional<qint64> readInteger(const QString& text) {
    static const QRegularExpression decimal(QStringLiteral("^[+-]?\\d+$"));
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]+)$"));
    bool ok = false;
    if (decimal.match(text).hasMatch()) {
        const qint64 v = text.toLongLong(&ok, 10);
        if (ok) return v;
    } else if (auto m = hex.match(text); m.hasMatch()) {
        const qint64 v = m.captured(1).toLongLong(&ok, 16);
        if (ok) return v;
    }
    return std::nullopt;
}

std::optional<QString> simpleElement(const QString& body, const QString& tag) {
    const QRegularExpression re(QStringLiteral("<\\s*%1\\s*>([^<]*)<\\s*/\\s*%1\\s*>").arg(QRegularExpression::escape(tag)),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(body);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).trimmed();
}

std::optional<QString> status(const QString& body) { return simpleElement(body, QStringLiteral("status")); }

std::optional<QString> valueBody(const QString& text) {
    static const QRegularExpression re(QStringLiteral("<\\s*value(?:\\s[^>]*)?>(.*?)<\\s*/\\s*value\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const auto m = re.match(text);
    if (!m.hasMatch()) return std::nullopt;
    return m.captured(1).trimmed();
}

QVariant typedValue(const QString& name, const QString& text) {
    static const QStringList integerTypes{"u8", "u16", "u32", "s16", "s32", "e8"};
    const QString decoded = decode(text.trimmed());
    if (integerTypes.contains(name.toLower())) {
        const auto v = readInteger(decoded);
        return v ? QVariant(*v) : QVariant();
    }
    return decoded;
}

QVariant valueContent(const QString& content) {
    static const QRegularExpression element(QStringLiteral("<\\s*([A-Za-z0-9_]+)(?:\\s[^>]*)?>(.*?)<\\s*/\\s*\\1\\s*>"),
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    QVariantList values;
    for (auto it = element.globalMatch(content); it.hasNext();) {
        const auto m = it.next();
        values << typedValue(m.captured(1), m.captured(2));
    }
    if (values.isEmpty()) return decode(content.trimmed());
    if (values.size() == 1) return values.first();
    return values;
}

namespace {
QVariant dacXmlValueOf(const QString& text) {
    const auto body = valueBody(text);
    return body ? valueContent(*body) : QVariant();
}
}  // namespace

QList<QVariant> multipleValues(const QString& body) {
    static const QRegularExpression tag(QStringLiteral("<\\s*(/)?\\s*fsapiResponse(?=[\\s>])[^>]*>"),
                                        QRegularExpression::CaseInsensitiveOption);
    struct Open { qsizetype contentStart; int depth; };
    struct Closed { int depth; QString text; };
    QList<Open> stack;
    QList<Closed> closed;
    for (auto it = tag.globalMatch(body); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1).isEmpty()) {
            stack.append({m.capturedEnd(), int(stack.size()) + 1});
        } else if (!stack.isEmpty()) {
            const Open open = stack.takeLast();
            closed.append({open.depth, body.mid(open.contentStart, m.capturedStart() - open.contentStart)});
        }
    }
    if (closed.isEmpty()) return {dacXmlValueOf(body)};
    const bool nested = std::any_of(closed.begin(), closed.end(), [](const Closed& c) { return c.depth >= 2; });
    QList<QVariant> values;
    for (const Closed& c : closed)
        if (!nested || c.depth >= 2) values << dacXmlValueOf(c.text);
    return values;
}

}  // namespace DacNetRemoteXml
