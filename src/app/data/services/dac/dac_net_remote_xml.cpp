#include "data/services/dac/dac_net_remote_xml.h"
#include <QXmlStreamReader>

namespace DacNetRemoteXml {
namespace {

bool dacXmlNameIs(QStringView name, QLatin1StringView tag) { return name.compare(tag, Qt::CaseInsensitive) == 0; }

// Several top-level elements are a legitimate reply form ("<status/><sessionId/>"),
// which XML itself does not allow: the reply is read inside a root of our own,
// after any XML declaration of its own.
class DacXmlReader {
public:
    explicit DacXmlReader(const QString& body) {
        QStringView text(body);
        const qsizetype lead = text.indexOf(u'<');
        if (lead >= 0 && text.mid(lead).startsWith(u"<?xml", Qt::CaseInsensitive)) {
            const qsizetype end = text.indexOf(u"?>", lead);
            if (end >= 0) text = text.mid(end + 2);
        }
        // Entity declarations are no part of any reply, and only cost time to expand.
        m_refused = text.contains(u"<!DOCTYPE", Qt::CaseInsensitive);
        m_wrapped.reserve(text.size() + 16);
        m_wrapped += QStringLiteral("<r>");
        m_wrapped += text;
        m_wrapped += QStringLiteral("</r>");
        m_xml.addData(m_wrapped);
        m_xml.readNext();  // StartDocument
        m_xml.readNext();  // our root
    }
    QXmlStreamReader& xml() { return m_xml; }
    bool refused() const { return m_refused; }
    // The failure text once the reader stopped on an error.
    QString error() const {
        if (m_refused) return QStringLiteral("Malformed XML reply: a document type declaration");
        return QStringLiteral("Malformed XML reply (line %1, column %2): %3")
            .arg(m_xml.lineNumber())
            .arg(m_xml.columnNumber())
            .arg(m_xml.errorString());
    }

private:
    QString m_wrapped;
    QXmlStreamReader m_xml;
    bool m_refused = false;
};

// The text content of the element just opened, or none when it holds markup.
// Leaves the reader on the element's end (or on an error).
std::optional<QString> dacTextOnly(QXmlStreamReader& xml) {
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference: text += xml.text(); break;
        case QXmlStreamReader::EndElement: return text;
        case QXmlStreamReader::StartElement: xml.skipCurrentElement(); return std::nullopt;
        default: break;  // comments and processing instructions are not content
        }
    }
    return std::nullopt;
}

// The value element just opened: its typed children, or its text.
Read<QVariant> dacValueContent(QXmlStreamReader& xml) {
    QVariantList typed;
    QString text;
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
        case QXmlStreamReader::EntityReference: text += xml.text(); break;
        case QXmlStreamReader::StartElement: {
            const QString name = xml.name().toString();
            const auto inner = dacTextOnly(xml);
            if (xml.hasError()) return Read<QVariant>::success({});
            if (!inner) return Read<QVariant>::failure(QStringLiteral("Unexpected markup inside value element ") + name.left(64));
            typed << typedValue(name, *inner);
            break;
        }
        case QXmlStreamReader::EndElement:
            if (typed.isEmpty()) return Read<QVariant>::success(text.trimmed());
            if (typed.size() == 1) return Read<QVariant>::success(typed.first());
            return Read<QVariant>::success(typed);
        default: break;
        }
    }
    return Read<QVariant>::success({});
}

// The first value element inside the element just opened (or, at the root,
// inside the whole reply); other children are skipped. `responseSeen` is set
// when a response element turns up inside, which the caller rejects.
Read<QVariant> dacFirstValue(QXmlStreamReader& xml, bool* responseSeen) {
    QVariant value;
    bool found = false;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (dacXmlNameIs(xml.name(), QLatin1StringView("fsapiResponse"))) {
                *responseSeen = true;
                return Read<QVariant>::success({});
            }
            if (!found && dacXmlNameIs(xml.name(), QLatin1StringView("value"))) {
                auto content = dacValueContent(xml);
                if (!content) return content;
                value = *content;
                found = true;
                continue;
            }
            ++depth;
        } else if (token == QXmlStreamReader::EndElement) {
            if (depth == 0) break;
            --depth;
        }
    }
    return Read<QVariant>::success(value);
}

}  // namespace

std::optional<qint64> readInteger(const QString& text) {
    QStringView digits(text);
    int base = 10;
    if (digits.size() > 2 && digits.at(0) == u'0' && (digits.at(1) == u'x' || digits.at(1) == u'X')) {
        digits = digits.mid(2);
        base = 16;
    } else if (!digits.isEmpty() && (digits.at(0) == u'+' || digits.at(0) == u'-')) {
        if (digits.size() == 1) return std::nullopt;
    }
    if (digits.isEmpty()) return std::nullopt;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const QChar c = digits.at(i);
        if (base == 10 && i == 0 && (c == u'+' || c == u'-')) continue;
        const bool ok = (c >= u'0' && c <= u'9') ||
                        (base == 16 && ((c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')));
        if (!ok) return std::nullopt;
    }
    bool ok = false;
    const qint64 v = digits.toLongLong(&ok, base);
    if (ok) return v;
    return std::nullopt;
}

QVariant typedValue(const QString& name, const QString& text) {
    static const QStringList integerTypes{"u8", "u16", "u32", "s16", "s32", "e8"};
    const QString trimmed = text.trimmed();
    if (integerTypes.contains(name.toLower())) {
        const auto v = readInteger(trimmed);
        return v ? QVariant(*v) : QVariant();
    }
    return trimmed;
}

Read<std::optional<QString>> simpleElement(const QString& body, const QString& tag) {
    using R = Read<std::optional<QString>>;
    DacXmlReader reader(body);
    if (reader.refused()) return R::failure(reader.error());
    QXmlStreamReader& xml = reader.xml();
    std::optional<QString> found;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (found || xml.name().compare(tag, Qt::CaseInsensitive) != 0 || !xml.attributes().isEmpty()) continue;
        // The first plain element wins; the rest of the reply is still read
        // so that a broken reply fails as a whole.
        if (auto text = dacTextOnly(xml)) found = text->trimmed();
    }
    if (xml.hasError()) return R::failure(reader.error());
    return R::success(found);
}

Read<std::optional<QString>> status(const QString& body) { return simpleElement(body, QStringLiteral("status")); }

namespace {
struct DacOuterResponse {
    QVariant value;          // its own first value element
    QList<QVariant> inner;   // one value per response directly inside it
};

// The response element just opened, not itself inside a response.
Read<DacOuterResponse> dacOuterResponse(QXmlStreamReader& xml) {
    using R = Read<DacOuterResponse>;
    DacOuterResponse out;
    bool valueFound = false;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0) return R::success(out);
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (dacXmlNameIs(xml.name(), QLatin1StringView("fsapiResponse"))) {
            if (depth != 0) return R::failure(QStringLiteral("Unexpected nesting of response elements"));
            bool deeper = false;
            auto value = dacFirstValue(xml, &deeper);
            if (!value) return R::failure(value.error());
            if (deeper) return R::failure(QStringLiteral("Unexpected nesting of response elements"));
            out.inner << *value;
            continue;
        }
        if (!valueFound && dacXmlNameIs(xml.name(), QLatin1StringView("value"))) {
            auto content = dacValueContent(xml);
            if (!content) return R::failure(content.error());
            out.value = *content;
            valueFound = true;
            continue;
        }
        ++depth;
    }
    return R::success(out);  // the caller reports the reader's error
}
}  // namespace

Read<QList<QVariant>> multipleValues(const QString& body, qsizetype nodesAsked) {
    using R = Read<QList<QVariant>>;
    const QString tooMany = QStringLiteral("More responses than nodes asked (%1)").arg(nodesAsked);
    DacXmlReader reader(body);
    if (reader.refused()) return R::failure(reader.error());
    QXmlStreamReader& xml = reader.xml();
    QList<QVariant> flat, nested;
    bool anyResponse = false;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (!dacXmlNameIs(xml.name(), QLatin1StringView("fsapiResponse"))) continue;
        anyResponse = true;
        auto response = dacOuterResponse(xml);
        if (xml.hasError()) break;
        if (!response) return R::failure(response.error());
        // Responses inside an outer one are the nodes' answers; the outer ones then count for nothing.
        if (response->inner.isEmpty()) flat << response->value;
        else nested += response->inner;
        if (flat.size() > nodesAsked || nested.size() > nodesAsked) return R::failure(tooMany);
    }
    if (xml.hasError()) return R::failure(reader.error());
    if (!nested.isEmpty()) return R::success(nested);
    if (anyResponse) return R::success(flat);
    // No response element: one value read from the whole reply.
    DacXmlReader whole(body);
    bool responseInside = false;
    auto value = dacFirstValue(whole.xml(), &responseInside);
    if (whole.xml().hasError()) return R::failure(whole.error());
    if (!value) return R::failure(value.error());
    return R::success({*value});
}

Read<QList<DacNetRemoteNotify>> notifies(const QString& body) {
    using R = Read<QList<DacNetRemoteNotify>>;
    DacXmlReader reader(body);
    if (reader.refused()) return R::failure(reader.error());
    QXmlStreamReader& xml = reader.xml();
    QList<DacNetRemoteNotify> out;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (!dacXmlNameIs(xml.name(), QLatin1StringView("notify"))) continue;
        const QString node = xml.attributes().value(QStringLiteral("node")).toString().trimmed().toLower();
        bool responseInside = false;
        auto value = dacFirstValue(xml, &responseInside);
        if (xml.hasError()) break;
        if (!value) return R::failure(value.error());
        if (!node.isEmpty()) out.append({node, *value});
    }
    if (xml.hasError()) return R::failure(reader.error());
    return R::success(out);
}

namespace {
// The "item" element just opened: its "field" children by lower-cased name, a later one replacing an earlier.
Read<QVariantMap> dacListFields(QXmlStreamReader& xml) {
    QVariantMap fields;
    int depth = 0;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        if (!dacXmlNameIs(xml.name(), QLatin1StringView("field"))) {
            ++depth;
            continue;
        }
        const QString name = xml.attributes().value(QStringLiteral("name")).toString().trimmed().toLower();
        auto content = dacValueContent(xml);
        if (!content) return Read<QVariantMap>::failure(content.error());
        if (!name.isEmpty()) fields.insert(name, *content);
    }
    return Read<QVariantMap>::success(fields);
}
}  // namespace

Read<ListPage> listPage(const QString& body) {
    using R = Read<ListPage>;
    DacXmlReader reader(body);
    if (reader.refused()) return R::failure(reader.error());
    QXmlStreamReader& xml = reader.xml();
    ListPage page;
    std::optional<QString> status;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (dacXmlNameIs(xml.name(), QLatin1StringView("listend"))) {
            page.isEnd = true;
        } else if (!status && dacXmlNameIs(xml.name(), QLatin1StringView("status")) && xml.attributes().isEmpty()) {
            if (auto text = dacTextOnly(xml)) status = text->trimmed();
        } else if (dacXmlNameIs(xml.name(), QLatin1StringView("item"))) {
            const auto key = readInteger(xml.attributes().value(QStringLiteral("key")).toString().trimmed());
            auto fields = dacListFields(xml);
            if (xml.hasError()) break;
            if (!fields) return R::failure(fields.error());
            if (key) page.items.append({*key, *fields});
        }
    }
    if (xml.hasError()) return R::failure(reader.error());
    page.status = status.value_or(QStringLiteral("null")).left(64);
    if (page.status == u"FS_LIST_END") {
        page.items.clear();
        page.isEnd = true;
    }
    return R::success(page);
}

}  // namespace DacNetRemoteXml
