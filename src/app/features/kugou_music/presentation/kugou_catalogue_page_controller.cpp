/*
 * Joins the parts a category's or a singer's detail page is built on and turns taps into signals.
 * The services are held weakly and may be absent, so they are tested where they are used. A tapped
 * song goes to the list page, which was handed this object as its road; a tapped album becomes a
 * route or a hint through `show`. The rows themselves come from the derived page.
 */
#include "features/kugou_music/presentation/kugou_catalogue_page_controller.h"
#include "features/kugou_music/presentation/kugou_account_check.h"
#include "features/kugou_music/presentation/kugou_list_rows.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/music_provider.h"

KugouCataloguePageController::KugouCataloguePageController(Clock& clock, QObject* parent)
    : QObject(parent),
      // The hot songs come whole with the detail's read: the list page never asks for a page.
      m_page(new StreamingListPage(clock, *this,
                                   std::make_unique<KugouListSource>(kHotSongs, [](int) -> QCoro::Task<Outcome<StreamingPage>> {
                                       // The list page still needs a source, so this one succeeds
                                       // with no rows; the songs reach it through `setRows` on
                                       // `model()`.
                                       co_return Outcome<StreamingPage>::success(StreamingPage{});
                                   }),
                                   this)),
      m_albums(new StreamingRowModel(this)),
      m_account(new KugouAccountCheck(this)),
      m_detailState(new StreamingLoadState(this)) {
    connect(m_page, &StreamingListPage::said, this, &KugouCataloguePageController::hint);
    connect(m_page, &StreamingListPage::signInAsked, this, [this] { emit openRoute(QStringLiteral("KugouLoginPage"), {}); });
}

KugouCataloguePageController::~KugouCataloguePageController() = default;

StreamingRowModel* KugouCataloguePageController::model() const { return m_page->rows(); }

StreamingPlayFeedback* KugouCataloguePageController::feedback() const { return m_page->feedback(); }

void KugouCataloguePageController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    m_page->setLocaleName(name);
    // The hook runs once the field and the list page hold the new name, and before `changed` is
    // heard.
    localeChosen(name);
    emit changed();
}

void KugouCataloguePageController::setServices(KugouMineServices* services) {
    if (m_services == services) return;
    m_services = services;
    // Null services also take the auth away, so the account check does not go on with the previous
    // one.
    m_account->useAuth(services ? services->links().auth : nullptr);
    emit changed();
}

void KugouCataloguePageController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    m_music = music;
    KugouListMarks::follow(*m_page, music, this);
    emit changed();
}

void KugouCataloguePageController::play(int row) {
    // An index without a row is ignored silently, while a row without an id gets a spoken answer
    // and never reaches the list page.
    const StreamingRow* r = model()->rowAt(row);
    if (!r) return;
    if (r->id.isEmpty()) return emit hint(QStringLiteral("歌曲信息缺失，暂时无法播放"));
    m_page->play(row);
}

void KugouCataloguePageController::openAlbum(int row) {
    if (const StreamingRow* a = m_albums->rowAt(row)) show(KugouPageActions::albumPage(*a));
}

void KugouCataloguePageController::show(const KugouPageActions::Opening& opening) {
    // A route wins over a hint when both are set; with neither, nothing happens.
    if (!opening.route.isEmpty()) emit openRoute(opening.route, opening.properties);
    else if (!opening.hint.isEmpty()) emit hint(opening.hint);
}

void KugouCataloguePageController::openListPage(const QString& route, const QString& id, const QVariantMap& properties,
                                                const QString& missing) {
    // Only this test trims: an id of three spaces is refused, but `properties` go out as given, so
    // callers put the trimmed id in themselves.
    if (id.trimmed().isEmpty()) return emit hint(missing);
    emit openRoute(route, properties);
}

QCoro::Task<Outcome<>> KugouCataloguePageController::checkSignIn() { return m_account->signedIn(); }

StreamingSongActions* KugouCataloguePageController::songActions() const {
    return m_services ? m_services->sheetActions() : nullptr;
}

#include "moc_kugou_catalogue_page_controller.cpp"
