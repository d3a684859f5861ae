#include "features/netease_music/data/netease_hifi_modules.h"
#include "core/json/ordered_json.h"
#include "features/netease_music/data/netease_lenient_json.h"
#include "features/netease_music/data/netease_open_api_records.h"

using namespace NetEaseLenient;

namespace {
// A resource's "res": a list of items, one item, or (anything else) one empty item.
QList<QJsonObject> hifiItems(const QJsonValue& res) {
    if (res.isArray()) return maps(res);
    if (res.isObject()) return {res.toObject()};
    return {QJsonObject()};
}

bool hifiTrue(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    const QString t = text(v).toLower();
    return t == u"1" || t == u"true";
}

void hifiSetOptional(QJsonObject& card, const QString& key, const QString& value) {
    if (!value.isEmpty()) card.insert(key, value);
}

std::optional<QString> hifiPositionCode(const QJsonObject& module) {
    const QString code = text(module.value(u"positionCode"));
    return code.isEmpty() ? std::nullopt : std::optional<QString>(code);
}

QList<QJsonObject> hifiModuleObjects(const QJsonObject& reply) {
    return maps(map(reply.value(u"data")).value(u"moduleBaseInfos"));
}

std::optional<QJsonObject> hifiCard(const QJsonObject& item, const QString& moduleTitle, const QString& type, int j) {
    const QString title = firstText({item.value(u"title"), item.value(u"name")});
    const QString id = firstText({item.value(u"id"), item.value(u"resourceId"),
                                  moduleTitle + u'_' + type + u'_' + QString::number(j)});
    if (id.isEmpty() || title.isEmpty()) return std::nullopt;
    const QString artist = NetEaseHifiModules::artistName(item);
    QJsonObject card{{u"id"_qs, id},
                     {u"title"_qs, title},
                     {u"coverUrl"_qs, NetEaseHifiModules::imageUrl(item)},
                     {u"resourceType"_qs, type.isEmpty() ? u"hifi"_qs : type},
                     {u"vipPlayFlag"_qs, false},
                     {u"hasDolby"_qs, false}};
    hifiSetOptional(card, u"category"_qs, type);
    if (type.toLower() == u"song") hifiSetOptional(card, u"extSongId"_qs, text(item.value(u"resourceId")));
    hifiSetOptional(card, u"artist"_qs, artist);
    hifiSetOptional(card, u"subtitle"_qs, firstText({item.value(u"subTitle"), item.value(u"subtitle"), artist}));
    return card;
}

std::optional<QJsonObject> dolbyCard(const QJsonObject& item, const QString& type) {
    const QString id =
        firstText({item.value(u"id"), item.value(u"resourceId"), item.value(u"albumId"), item.value(u"artistId")});
    const QString title = firstText({item.value(u"name"), item.value(u"title"), item.value(u"albumName")});
    if (id.isEmpty() || title.isEmpty()) return std::nullopt;
    const QString artist = firstText(
        {item.value(u"artistName"), item.value(u"albumArtistName"), NetEaseHifiModules::artistName(item)});
    QJsonObject card{{u"id"_qs, id},
                     {u"title"_qs, title},
                     {u"coverUrl"_qs, NetEaseHifiModules::imageUrl(item)},
                     {u"resourceType"_qs, type},
                     {u"category"_qs, firstText({item.value(u"effects"), u"dolby"_qs})},
                     {u"vipPlayFlag"_qs, hifiTrue(item.value(u"vipFlag")) || hifiTrue(item.value(u"vipPlayFlag"))},
                     {u"hasDolby"_qs, false}};
    hifiSetOptional(card, u"artist"_qs, artist);
    hifiSetOptional(card, u"subtitle"_qs,
                    firstText({artist, item.value(u"describe"), item.value(u"subTitle"), item.value(u"subtitle")}));
    if (type == u"song") card.insert(u"extSongId"_qs, id);
    return card;
}

NetEaseOpenApiHifiModule hifiAssemble(const QString& title, const QList<NetEaseOpenApiHifiResourceGroup>& groups,
                                      const QJsonObject& module) {
    NetEaseOpenApiHifiModule m{title, {}, groups, hifiPositionCode(module)};
    for (const auto& g : groups) m.cards += g.cards;
    return m;
}
}  // namespace

QString NetEaseHifiModules::joinArtistNames(const QJsonValue& artists) {
    QStringList names;
    for (const QJsonObject& a : maps(artists)) names.append(text(a.value(u"name")));
    return NetEaseOpenApiRecords::joinNames(names);
}

QString NetEaseHifiModules::artistName(const QJsonObject& item) {
    const QJsonObject ext = map(item.value(u"resourceExtInfo"));
    return firstText({item.value(u"artistName"), item.value(u"artistsName"), item.value(u"author"),
                      item.value(u"singer"), map(item.value(u"artist")).value(u"name"),
                      joinArtistNames(item.value(u"artists")), ext.value(u"artistName"), ext.value(u"artistsName"),
                      ext.value(u"author"), map(ext.value(u"artist")).value(u"name"),
                      joinArtistNames(ext.value(u"artists"))});
}

QString NetEaseHifiModules::imageUrl(const QJsonObject& item) {
    // No app asset stands in here: the tab draws its own empty cover.
    const QString url = firstText({item.value(u"coverImgUrl"), item.value(u"image"), item.value(u"imgUrl"),
                                   item.value(u"picUrl"), item.value(u"imageUrl")});
    return url.startsWith(u"//") ? QStringLiteral("https:") + url : url;
}

QList<NetEaseOpenApiHifiModule> NetEaseHifiModules::mapHifiModulesResponse(const QJsonObject& reply) {
    QList<NetEaseOpenApiHifiModule> modules;
    for (const QJsonObject& module : hifiModuleObjects(reply)) {
        const QString title = firstText({module.value(u"title")});
        if (title.isEmpty()) continue;
        QList<NetEaseOpenApiHifiResourceGroup> groups;
        for (const QJsonObject& resource : maps(module.value(u"resources"))) {
            const QString type = text(resource.value(u"resourceType"));
            NetEaseOpenApiHifiResourceGroup group{type, {}};
            const QList<QJsonObject> items = hifiItems(resource.value(u"res"));
            for (int j = 0; j < items.size(); ++j)
                if (!items.at(j).isEmpty())
                    if (auto card = hifiCard(items.at(j), title, type, j)) group.cards.append(*card);
            if (!group.cards.isEmpty()) groups.append(group);
        }
        if (!groups.isEmpty()) modules.append(hifiAssemble(title, groups, module));
    }
    return modules;
}

QList<NetEaseOpenApiHifiModule> NetEaseHifiModules::mapDolbyModulesResponse(const QJsonObject& reply) {
    QList<NetEaseOpenApiHifiModule> modules;
    for (const QJsonObject& module : hifiModuleObjects(reply)) {
        const QString title = firstText({module.value(u"title"), module.value(u"positionCode")});
        if (title.isEmpty()) continue;
        QList<NetEaseOpenApiHifiResourceGroup> groups;  // one per type, in order of first use
        for (const QJsonObject& resource : maps(module.value(u"resources"))) {
            const QString type = firstText({resource.value(u"resourceType"), u"dolby"_qs}).toLower();
            auto group = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.title == type; });
            if (group == groups.end()) group = groups.insert(groups.end(), NetEaseOpenApiHifiResourceGroup{type, {}});
            for (const QJsonObject& item : hifiItems(resource.value(u"res")))
                if (!item.isEmpty())
                    if (auto card = dolbyCard(item, type)) group->cards.append(*card);
        }
        groups.removeIf([](const auto& g) { return g.cards.isEmpty(); });
        if (!groups.isEmpty()) modules.append(hifiAssemble(title, groups, module));
    }
    return modules;
}

QCoro::Task<NetEaseHifiModules::Modules> NetEaseHifiModules::hifiModules() {
    OrderedJson biz;
    biz.set(u"code"_qs, kHifiContainerCode);
    const auto reply = co_await m_client.get(u"/openapi/music/basic/yida/hifi/get"_qs, biz);
    if (!reply) co_return reply.failure();
    co_return Modules::success(mapHifiModulesResponse(*reply));
}

QCoro::Task<NetEaseHifiModules::Modules> NetEaseHifiModules::dolbyModules() {
    const auto reply = co_await m_client.get(u"/openapi/music/basic/dolby/list/get/v3"_qs, OrderedJson());
    if (!reply) co_return reply.failure();
    co_return Modules::success(mapDolbyModulesResponse(*reply));
}
