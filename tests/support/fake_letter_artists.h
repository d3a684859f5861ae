#pragma once
#include "fake_player.h"
#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// "/music/artistsagg" over artists in name order, `perLetter` to each of A–Z
// and "#" ("M Artist 0004", "3 Ensemble"): pages of 200 at most, from the
// letter onward when one is named, with total/offset/hasMore. Rows are made
// per request, so a large list costs nothing until asked for.
namespace FakeLetterArtists {

inline const QString& letters() {
    static const QString all = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ#");
    return all;
}

inline QJsonObject artistAt(int index, int perLetter, int digits) {
    const QChar letter = letters().at(index / perLetter);
    const QString name = letter == u'#' ? QStringLiteral("%1 Ensemble").arg(index % perLetter)
                                        : QStringLiteral("%1 Artist %2").arg(letter).arg(index % perLetter, digits, 10, QChar('0'));
    return {{"id", index + 1},     {"name", name},         {"songCount", 3},
            {"albumCount", 1},     {"isArtistFollowed", false}, {"firstLetter", QString(letter)}};
}

inline QByteArray reply(const RecordedRequest& r, int perLetter, int digits) {
    const int total = int(letters().size()) * perLetter;
    const int page = qMax(0, r.queryValue("page").toInt());
    const int pageSize = qBound(1, r.queryValue("pageSize").toInt(), 200);
    const QString letter = r.queryValue("letter");
    const int start = letter.isEmpty() ? 0 : qMax(0, int(letters().indexOf(letter))) * perLetter;
    const int offset = start + page * pageSize;
    QJsonArray rows;
    for (int i = offset; i < total && i < offset + pageSize; ++i) rows.append(artistAt(i, perLetter, digits));
    QJsonObject out{{"code", 200},           {"message", "success"}, {"data", rows},
                    {"total", total - start}, {"offset", page * pageSize},
                    {"hasMore", offset + rows.size() < total}};
    if (!letter.isEmpty()) out.insert("letter", letter);
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

}  // namespace FakeLetterArtists
