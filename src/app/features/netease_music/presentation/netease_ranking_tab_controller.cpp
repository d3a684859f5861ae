/*
 * Turns the provider's flat chart list into the lanes that the ranking page draws, and turns taps
 * on them back into charts. The provider, the locale setter and the provider setter all end in
 * `changed`, whose first listener republishes the lanes from `sectionList`. No sorted result is
 * cached: `sectionCards` runs `build` again for drawing and for tapping, so a section id and an
 * index mean the same chart in both as long as the provider's list has not changed in between.
 */
#include "features/netease_music/presentation/netease_ranking_tab_controller.h"
#include "app_localizations.h"
#include "core/async/detached_task.h"
#include "features/netease_music/application/netease_music_home_provider.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include <QJsonArray>
#include <QSet>

namespace {
// A missing or blank category becomes an empty string, which matches no named section, so such a
// chart ends up in featured.
QString rankingCategoryOf(const QJsonObject& card) { return card.value(u"category").toString().trimmed().toUpper(); }
}  // namespace

// Sections claim charts in a fixed order and `used` holds the ids already claimed, so the order of
// the `take` calls decides who wins. Featured must come last because it is whatever nobody
// claimed.
NetEaseToplistSections NetEaseToplistSections::build(const QList<QJsonObject>& toplists) {
    NetEaseToplistSections out;
    if (toplists.isEmpty()) return out;
    QSet<QString> used;
    const auto take = [&](QList<QJsonObject>& into, const QStringList& categories) {
        for (const QJsonObject& c : toplists) {
            const QString id = c.value(u"id").toString();
            if (categories.contains(rankingCategoryOf(c)) && !used.contains(id)) into << c;
        }
        // Ids are recorded after the scan, so a section is filtered against the earlier sections
        // and not against itself.
        for (const QJsonObject& c : into) used.insert(c.value(u"id").toString());
    };
    take(out.official, {QStringLiteral("OFFICIAL")});
    // With no official chart the first three take that place whatever their category, and are
    // marked used so they don't show again in their own section. For GLOBAL, LANGUAGE, GLOBAL,
    // GLOBAL the first three become official and only the fourth is left for global. A shorter
    // list simply gives fewer.
    if (out.official.isEmpty()) {
        out.official = toplists.mid(0, 3);
        for (const QJsonObject& c : out.official) used.insert(c.value(u"id").toString());
    }
    take(out.global, {QStringLiteral("GLOBAL")});
    take(out.language, {QStringLiteral("LANGUAGE")});
    take(out.feature, {QStringLiteral("FEATURE"), QStringLiteral("TOPPING"), QStringLiteral("MUSIC_STYLE")});
    for (const QJsonObject& c : toplists)
        if (!used.contains(c.value(u"id").toString())) out.featured << c;
    // Titles are stripped only after the sorting, on copies; the ids stay as they were, so lookups
    // by id are unaffected.
    for (QJsonObject& c : out.language) c = stripBrandWord(c);
    for (QJsonObject& c : out.feature) c = stripBrandWord(c);
    return out;
}

// Removes both the Chinese and the English word whatever the display language, since a chart's
// title need not be in that language. A title made of nothing but the word keeps its original text
// instead of going blank.
QJsonObject NetEaseToplistSections::stripBrandWord(const QJsonObject& card) {
    QString title = card.value(u"title").toString();
    for (const QString& word : {lookupS(QLocale(QLocale::Chinese)).neteaseBrandKeyword(),
                                lookupS(QLocale(QLocale::English)).neteaseBrandKeyword()})
        if (!word.isEmpty()) title.remove(word);
    QJsonObject out = card;
    out.remove(u"trackQualityLevel"_qs);
    if (!title.trimmed().isEmpty()) out.insert(u"title"_qs, title.trimmed());
    return out;
}

// Judged by the card and not by its section, so a global chart that the fallback in `build` moved
// to official still gets its frame.
bool NetEaseToplistSections::hasGlobalBorder(const QJsonObject& card) {
    return card.value(u"category").toString().toUpper() == u"GLOBAL";
}

QString NetEaseToplistSections::officialUpdateText(const QJsonObject& card, const QString& localeName) {
    const QString subtitle = card.value(u"subtitle").toString().trimmed();
    return subtitle.isEmpty() ? NetEaseMusicScreens::textsFor(localeName).neteaseUpdateFrequencyUnavailable() : subtitle;
}

// Returns three lines in each case, so the card's layout can count on them. Preview songs fill
// from the top and the card's own texts fill the rest by position: one preview gives song, update
// text, click hint; two give song, song, click hint; none gives title, update text, click hint.
QList<std::pair<QString, QString>> NetEaseToplistSections::officialLines(const QJsonObject& card, const QString& localeName) {
    const QString update = officialUpdateText(card, localeName);
    const QString click = NetEaseMusicScreens::textsFor(localeName).neteaseClickToView();
    const QString title = card.value(u"title").toString();
    QList<std::pair<QString, QString>> lines;
    const QJsonArray previews = card.value(u"previewSongs").toArray();
    if (previews.isEmpty()) {
        lines = {{title, {}}, {update, {}}, {click, {}}};
    } else {
        for (const QJsonValue& p : previews) {
            if (lines.size() == 3) break;
            lines.append({p.toObject().value(u"title").toString(), p.toObject().value(u"artist").toString()});
        }
    }
    // Indexed by the line's own position, so a text keeps its row and is not shifted up by the
    // missing songs.
    const QString byPosition[3] = {title, update, click};
    while (lines.size() < 3) lines.append({byPosition[lines.size()], {}});
    return lines;
}

// Only the first preview is asked for its cover; if that is blank the chart's own cover is used,
// without trying later previews.
QString NetEaseToplistSections::officialCover(const QJsonObject& card) {
    const QJsonArray previews = card.value(u"previewSongs").toArray();
    const QString first = previews.isEmpty() ? QString() : previews.first().toObject().value(u"coverUrl").toString().trimmed();
    return first.isEmpty() ? card.value(u"coverUrl").toString() : first;
}

QObject* NetEaseRankingTabController::provider() const { return m_provider; }

NetEaseRankingTabController::NetEaseRankingTabController(QObject* parent) : QObject(parent) {
    // Connected first, so the rows are current before any view re-reads the tab.
    connect(this, &NetEaseRankingTabController::changed, this, [this] { m_lanes.publish(sectionList()); });
}

// An object of another type casts to null and so clears the provider. The old one is disconnected
// first, or its changes would go on refreshing this tab.
void NetEaseRankingTabController::setProvider(QObject* provider) {
    auto* home = qobject_cast<NetEaseMusicHomeProvider*>(provider);
    if (m_provider == home) return;
    if (m_provider) disconnect(m_provider, nullptr, this, nullptr);
    m_provider = home;
    if (m_provider) connect(m_provider, &NetEaseMusicHomeProvider::changed, this, &NetEaseRankingTabController::changed);
    emit changed();
}

void NetEaseRankingTabController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit changed();
}

QList<QJsonObject> NetEaseRankingTabController::sectionCards(const QString& id) const {
    const NetEaseToplistSections s = NetEaseToplistSections::build(m_provider ? m_provider->toplists() : QList<QJsonObject>{});
    if (id == u"featured") return s.featured;
    if (id == u"official") return s.official;
    if (id == u"global") return s.global;
    if (id == u"language") return s.language;
    if (id == u"feature") return s.feature;
    return {};
}

// The display order differs from the claiming order in `build`: featured is shown first though it
// is filled last. Empty sections are left out, so a row's position does not identify its section;
// the id does.
QVariantList NetEaseRankingTabController::sectionList() const {
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    const QList<std::pair<QString, QString>> order{{u"featured"_qs, s.neteaseSectionRankingFeatured()},
                                                   {u"official"_qs, s.neteaseSectionOfficialRanking()},
                                                   {u"global"_qs, s.neteaseSectionGlobalRanking()},
                                                   {u"language"_qs, s.neteaseSectionLanguageRanking()},
                                                   {u"feature"_qs, s.neteaseSectionFeatureRanking()}};
    QVariantList out;
    for (const auto& [id, title] : order) {
        const QList<QJsonObject> cards = sectionCards(id);
        if (cards.isEmpty()) continue;
        QVariantList views;
        for (const QJsonObject& c : cards) {
            QVariantList lines;
            for (const auto& [text, secondary] : NetEaseToplistSections::officialLines(c, m_localeName))
                lines << QVariantMap{{QStringLiteral("text"), text}, {QStringLiteral("secondary"), secondary.trimmed()}};
            views << QVariantMap{{QStringLiteral("id"), c.value(u"id").toString()},
                                 {QStringLiteral("title"), c.value(u"title").toString()},
                                 {QStringLiteral("coverUrl"), id == u"official" ? NetEaseToplistSections::officialCover(c)
                                                                                : c.value(u"coverUrl").toString()},
                                 {QStringLiteral("border"), NetEaseToplistSections::hasGlobalBorder(c)},
                                 {QStringLiteral("updateText"), NetEaseToplistSections::officialUpdateText(c, m_localeName)},
                                 {QStringLiteral("lines"), lines}};
        }
        out << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("title"), title}, {QStringLiteral("cards"), views}};
    }
    return out;
}

// A reload with charts already on screen shows no spinner; the old charts stay visible.
bool NetEaseRankingTabController::showSpinner() const {
    return m_provider && m_provider->isLoading() && m_provider->toplists().isEmpty();
}

// Empty while loading or while charts exist, so it never appears together with the spinner or the
// lanes.
QString NetEaseRankingTabController::emptyText() const {
    if (!m_provider || m_provider->isLoading() || !m_provider->toplists().isEmpty()) return {};
    const S s = NetEaseMusicScreens::textsFor(m_localeName);
    return m_provider->errorMessage().isEmpty() ? s.neteaseNoDisplayContentRetry() : s.message(m_provider->errorMessage());
}

bool NetEaseRankingTabController::emptyIsError() const { return m_provider && !m_provider->errorMessage().isEmpty(); }

// The index comes from the view and is checked against a freshly built section, which may have
// shrunk since it was drawn. When the provider answers a placeholder card by reloading, there is
// no chart to open and no page is pushed.
void NetEaseRankingTabController::openChart(const QString& sectionId, int index) {
    const QList<QJsonObject> cards = sectionCards(sectionId);
    if (index < 0 || index >= cards.size()) return;
    if (m_provider && m_provider->reloadForPlaceholder(cards.at(index))) return;
    emit openRoute(QStringLiteral("NetEaseToplistDetailPage"), {{QStringLiteral("card"), cards.at(index).toVariantMap()}});
}

void NetEaseRankingTabController::refresh() {
    if (m_provider) Async::startDetached(m_provider->loadHomeData(), "NetEase home reload");
}
#include "moc_netease_ranking_tab_controller.cpp"
