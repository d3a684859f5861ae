/*
 * Turns the player's genre categories into cards and keeps the loading, error and content states
 * around them. The first start, a new serial or reload counter after it, and a refresh go through
 * load, which stamps a new generation and starts runLoad detached. After its wait runLoad drops
 * the answer unless that stamp is still the newest; a good answer replaces the cards through
 * cardsFrom. The static helpers map a genre key to a name key and to pictures, and genres() joins
 * them into the maps the view reads.
 */
#include "presentation/screens/library/genre_list_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/library/genre_category_definition.h"
#include <QSet>

namespace {
const QString kUnknownPicture = QStringLiteral("assets/images/icon_unknown.png");
const QString kUnknownDetailPicture = QStringLiteral("assets/images/icon_unknown_detail.png");
}  // namespace

QList<GenreListController::Card> GenreListController::cardsFrom(const QList<GenreCategoryEntry>& data) {
    QList<Card> cards;
    QSet<QString> seen;
    for (const GenreCategoryEntry& entry : data) {
        const QString& key = entry.jsonKey;
        const QString& name = entry.displayName;
        bool whole = false;
        // The count arrives as text and must parse whole: "12" gives 12, while "" or "12.5" leaves
        // whole false and the entry is skipped.
        const qlonglong count = entry.songCount.toLongLong(&whole, 10);
        // A rejected entry is not put into seen, so it does not block its key: "Jazz" with "0" and
        // then "Jazz" with "7" gives one card of 7 songs.
        if (key.isEmpty() || !whole || count <= 0 || seen.contains(key)) continue;
        seen.insert(key);
        // A count above INT_MAX is held at INT_MAX; a plain cast could turn it negative.
        Card card{key, name.isEmpty() ? key : name, int(qMin<qlonglong>(count, INT_MAX)), kUnknownPicture,
                  kUnknownDetailPicture};
        if (const auto builtIn = findGenreCategoryDefinition(key)) {
            card.displayName = builtIn->displayName;
            card.picture = builtIn->iconAsset;
            card.detailPicture = builtIn->detailAsset;
        }
        cards << card;
    }
    return cards;
}

// The lookup is exact and minds case: "Jazz" is found, "jazz" gives the empty string.
QString GenreListController::nameKey(const QString& jsonKey) {
    static const QHash<QString, QString> keys{
        {"Pop", "libraryGenrePop"},         {"Rock", "libraryGenreRock"},
        {"Hip-Hop/Rap", "libraryGenreRap"}, {"R&B/Soul", "libraryGenreRB"},
        {"Dance/Electronic", "libraryGenreElectronic"}, {"Classical", "libraryGenreClassical"},
        {"Jazz", "libraryGenreJazz"},       {"Blues", "libraryGenreBlues"},
        {"Country", "libraryGenreCountry"}, {"Folk", "libraryGenreFolk"},
        {"Latin", "libraryGenreLatin"},     {"World", "libraryGenreWorld"},
        {"Reggae", "libraryGenreReggae"},   {"Unknown", "libraryGenreUnknown"},
    };
    return keys.value(jsonKey);
}

QString GenreListController::detailPictureFor(const QString& jsonKey) {
    const auto builtIn = findGenreCategoryDefinition(jsonKey);
    return builtIn ? builtIn->detailAsset : kUnknownDetailPicture;
}

// "assets/images/icon_unknown_detail.png" is cut to "icon_unknown_detail" and then loses the 7
// characters of "_detail", which leaves the same name as the card's picture.
QString GenreListController::artworkUrl(const QString& asset) {
    QString name = asset.section(QLatin1Char('/'), -1);
    if (const auto dot = name.lastIndexOf(QLatin1Char('.')); dot >= 0) name.truncate(dot);
    if (name.endsWith(QLatin1String("_detail"))) name.chop(7);
    return QStringLiteral("qrc:/Vessany/assets/images/genre/%1.svg").arg(name);
}

GenreListController::GenreListController(QObject* parent) : QObject(parent) {}

// An answer still on its way finds its generation gone.
GenreListController::~GenreListController() { ++m_generation; }

void GenreListController::setServices(LibraryPageServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void GenreListController::setDeviceSn(const QString& sn) {
    if (sn == m_deviceSn) return;
    m_deviceSn = sn;
    emit deviceSnChanged();
    if (m_started) load(true);
}

void GenreListController::setRefreshCounter(int counter) {
    if (counter == m_refreshCounter) return;
    m_refreshCounter = counter;
    emit refreshCounterChanged();
    if (m_started) load(true);
}

GenreListController::ContentState GenreListController::contentState() const {
    // Loading comes first, so a reload hides both an earlier error and the cards still held.
    if (m_loading) return ContentState::Loading;
    if (m_failed) return ContentState::Error;
    return m_cards.isEmpty() ? ContentState::Empty : ContentState::Content;
}

QVariantList GenreListController::genres() const {
    QVariantList out;
    out.reserve(m_cards.size());
    for (const Card& c : m_cards)
        out << QVariantMap{{"jsonKey", c.jsonKey},   {"nameKey", nameKey(c.jsonKey)},
                           {"displayName", c.displayName}, {"songCount", c.songCount},
                           {"picture", artworkUrl(c.picture)}, {"detailPicture", artworkUrl(c.detailPicture)}};
    return out;
}

void GenreListController::start() {
    if (m_started) return;
    m_started = true;
    load(false);
}

void GenreListController::prepareOpen() {
    if (m_services) m_services->savePlayType(QStringLiteral("style"));
}

void GenreListController::load(bool force) {
    if (!m_services || (!force && !m_cards.isEmpty())) return;
    m_loading = true;
    m_failed = false;
    emit stateChanged();
    // The number is raised before the request starts, which makes an older answer stale from this
    // moment on.
    Async::startDetached(runLoad(++m_generation), "genre list");
}

QCoro::Task<> GenreListController::runLoad(quint64 generation) {
    const QPointer<GenreListController> self(this);
    const QPointer<LibraryPageServices> services(m_services);
    const auto reply = co_await services->genreCategories();
    // self is tested first because the comparison reads a member. An overtaken answer leaves
    // m_loading alone: the newer load is still running and clears it itself.
    if (!self || generation != m_generation) co_return;
    m_loading = false;
    if (!reply.ok() || reply->state == GenreCategoryResponseState::error) {
        const QString message = reply.ok() ? reply->message : reply.error.message;
        qCWarning(lcUi).noquote() << "[GenreList] load failed:" << (message.isEmpty() ? QStringLiteral("no message") : message);
        // The cards of the last good load stay behind the error view.
        m_failed = true;
        emit stateChanged();
        co_return;
    }
    m_failed = false;
    m_cards = cardsFrom(reply->categories);
    emit stateChanged();
    emit genreCountChanged(int(m_cards.size()));
}
#include "moc_genre_list_controller.cpp"
