/*
 * Turns a reply into a page of play records in three stages: check the envelope, read the entries,
 * then take the paging fields. The contract version chosen in the first stage sets how strict the
 * other two are. Without version 2 the page never reports more entries or a cursor.
 */
#include "data/models/library/recent_played_page.h"
#include "core/json/json_reader.h"
#include <QDebug>
#include <QJsonArray>
#include <QSet>
#include "core/log/log_categories.h"

std::optional<RecentPlayedPage> RecentPlayedPage::tryFromResponseJson(const QJsonObject& json, QString* error) {
    auto fail = [&](const QString& message) -> std::optional<RecentPlayedPage> {
        if (error) *error = message;
        return std::nullopt;
    };
    const auto code = JsonReader::wholeNumber(json.value(QLatin1String("code")));
    const auto version = JsonReader::wholeNumber(json.value(QLatin1String("contractVersion")));
    // A missing or unreadable code also differs from 1 and fails here, with the device's own
    // message when it has one.
    if (code != 1)
        return fail(JsonReader::textForm(json.value(QLatin1String("message"))).value_or(QStringLiteral("最近播放请求失败")));
    // A missing version passes and is handled as the older contract; 3 is refused.
    if (version && *version > 2) return fail(QStringLiteral("设备端最近播放协议版本不匹配"));
    const QJsonValue data = json.value(QLatin1String("data"));
    if (!data.isArray()) return fail(QStringLiteral("最近播放响应缺少数据列表"));

    const bool v2 = version == 2;
    RecentPlayedRecord::ReadOptions options;
    options.hasAuthoritativeRecordId = v2;
    // Older replies may carry the id under either key, tried in this order.
    options.idKeys = v2 ? QStringList{QStringLiteral("recordId")}
                        : QStringList{QStringLiteral("recordId"), QStringLiteral("id")};
    options.requireLastPlayTime = v2;
    options.requireRecordId = v2;

    RecentPlayedPage page;
    QSet<qint64> seen;
    int invalid = 0;
    const QJsonArray items = data.toArray();
    for (const auto& item : items) {
        if (!item.isObject()) {
            ++invalid;
            continue;
        }
        QString itemError;
        auto record = RecentPlayedRecord::tryFromJson(item.toObject(), options, &itemError);
        if (!record) {
            qCWarning(lcModels).noquote() << "[RecentPlayedPage] 最近播放数据项无效：" + itemError;
            ++invalid;
            continue;
        }
        // Repeated ids are dropped only under version 2, keeping the first entry. Older records
        // can share an id or have 0, so dropping them would lose history.
        if (v2 && seen.contains(record->recordId)) continue;
        seen.insert(record->recordId);
        page.records.append(std::move(*record));
    }
    // An empty list is a valid empty page; two entries that both fail to read make an error.
    if (!items.isEmpty() && page.records.isEmpty() && invalid > 0) return fail(QStringLiteral("最近播放数据协议错误"));

    if (v2) {
        const QJsonValue more = json.value(QLatin1String("hasMore"));
        // Only a JSON true counts; a number or text reads as no more pages.
        page.hasMore = more.isBool() && more.toBool();
        const QString cursor = JsonReader::textForm(json.value(QLatin1String("nextCursor"))).value_or(QString()).trimmed();
        if (!cursor.isEmpty()) page.nextCursor = cursor;
        // A blank cursor was left as none above, so a page that promises more without a usable
        // cursor fails as a whole.
        if (page.hasMore && !page.nextCursor) return fail(QStringLiteral("最近播放分页游标缺失"));
    }
    return page;
}
