/*
 * Reads the pinned folders from the player and keeps them with the loading, error and capability
 * flags, which the page follows through one stateChanged signal. load() starts runLoad() detached,
 * and a generation counter lets only the newest load apply its reply. open() works on the list and
 * flags that reply left behind, and answers with a toast or a browse request. Setting the services
 * starts no load, so they are set first and load() is called afterwards.
 */
#include "presentation/screens/storage/file_favorites_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/library/file_favorite_rules.h"

FileFavoritesController::FileFavoritesController(QObject* parent) : QObject(parent) {}

// A listing still out finds its generation gone.
FileFavoritesController::~FileFavoritesController() { ++m_generation; }

void FileFavoritesController::setServices(StorageBrowseServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

QVariantList FileFavoritesController::favorites() const {
    QVariantList out;
    for (const FileFavorite& f : m_favorites)
        out.append(QVariantMap{{"id", f.id},
                               {"name", f.displayName},
                               {"path", f.displayPath},
                               {"sourceKey", FileFavoriteRules::sourceLabelKey(f.sourceType)},
                               {"sourceText", FileFavoriteRules::sourceLabelText(f)}});
    return out;
}

void FileFavoritesController::load() { Async::startDetached(runLoad(), "file favourites"); }

QCoro::Task<> FileFavoritesController::runLoad() {
    // Weak pointers, because the controller or the services may be destroyed while the request is
    // out.
    const QPointer<FileFavoritesController> self(this);
    const QPointer<StorageBrowseServices> services(m_services);
    if (!services) co_return;
    // With two quick loads the first holds 1 and the second makes the counter 2, so the first
    // reply sees 1 != 2 and is dropped; m_loading then stays true until the second one answers.
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_failed = false;
    m_errorText.clear();
    emit stateChanged();
    const ApiResult<FileFavoritesResponse> reply = co_await services->fileFavorites();
    // A load started later decides what the page shows.
    if (!self || generation != m_generation) co_return;
    // A request that did not complete arrives as a failed reply without a message.
    const FileFavoritesResponse answer = reply.ok() ? *reply : FileFavoritesResponse::error();
    m_loading = false;
    // A failed load empties the list, so old rows are not left standing beside the error.
    m_favorites = answer.isSuccess ? answer.items : QList<FileFavorite>{};
    m_browseSupported = answer.browseSupported;
    m_playSupported = answer.playSupported;
    m_failed = !answer.isSuccess;
    m_errorText = answer.isSuccess ? QString() : answer.message;
    if (m_failed)
        qCInfo(lcUi).noquote() << QStringLiteral("[FileFavorites] load failed: ") +
                                      (reply.ok() ? answer.message : reply.error.message);
    emit stateChanged();
}

// An index outside the list is ignored without a toast, then the connection is checked before the
// browse support.
void FileFavoritesController::open(int index) {
    if (index < 0 || index >= m_favorites.size()) return;
    if (!m_services || !m_services->isPrimaryControlAvailable()) {
        emit toastRequested(QStringLiteral("pleaseConnectDeviceFirst"));
        return;
    }
    if (!m_browseSupported) {
        emit toastRequested(QStringLiteral("fileFavoritesBrowseUnsupported"));
        return;
    }
    const FileFavorite& favorite = m_favorites.at(index);
    emit browseRequested(favorite.id, favorite.displayName, m_playSupported);
}
#include "moc_file_favorites_controller.cpp"
