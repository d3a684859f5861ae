/*
 * Turns a tap in QML into the result of a coroutine. ask and pick store their question, emit
 * changed and wait on a latch; choose, dismiss and their picker counterparts hide the question and
 * open that latch with a key or with nothing. The sheet and the picker keep separate answers, so
 * one can be open over the other.
 */
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"

// Shared by the waiting coroutine and the sheet, so it outlives its replacement in m_sheetAnswer
// or m_pickerAnswer. An unset key means dismissed or replaced.
struct NetEaseSongSheet::Answer {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    std::optional<QString> key;
};

NetEaseSongSheet::NetEaseSongSheet(QObject* parent)
    : QObject(parent), m_optionRows(new StreamingRowModel(this)), m_playlistRows(new StreamingRowModel(this)) {
    // Connected first, so the rows are current before the sheet re-reads its state.
    connect(this, &NetEaseSongSheet::changed, this, &NetEaseSongSheet::publishRows);
}

// Ends questions still open. After their wait, ask and pick read just their local answer, never a
// member, because the sheet may be gone by then.
NetEaseSongSheet::~NetEaseSongSheet() {
    answer(m_sheetAnswer, std::nullopt);
    answer(m_pickerAnswer, std::nullopt);
}

void NetEaseSongSheet::setLocaleName(const QString& name) {
    if (name == m_localeName) return;
    m_localeName = name;
    emit localeNameChanged();
}

QString NetEaseSongSheet::fallbackLetter() const {
    const QString t = m_content.title.trimmed();
    return t.isEmpty() ? QStringLiteral("S") : QString(t.at(0));
}

// Runs on each changed signal, so the comparisons below keep a mere show or hide from resetting
// the models.
void NetEaseSongSheet::publishRows() {
    QList<StreamingRow> options, playlists;
    for (const Option& o : m_content.options) options.append(StreamingRow{.id = o.key, .title = o.label, .cover = o.icon});
    for (const Playlist& p : m_playlists)
        playlists.append(StreamingRow{.id = p.id, .title = p.title, .subtitle = p.subtitle, .cover = p.cover});
    if (options != m_optionRows->rows()) m_optionRows->setRows(std::move(options));
    if (playlists != m_playlistRows->rows()) m_playlistRows->setRows(std::move(playlists));
}

void NetEaseSongSheet::answer(const std::shared_ptr<Answer>& open, std::optional<QString> key) {
    // The first answer wins. A null or already answered question is ignored, which lets ask, pick
    // and the destructor call this unconditionally.
    if (!open || open->done->isOpen()) return;
    // The key must be in place before the latch opens, since the waiter reads it on resuming.
    open->key = std::move(key);
    open->done->open();
}

QCoro::Task<std::optional<QString>> NetEaseSongSheet::ask(Content content) {
    answer(m_sheetAnswer, std::nullopt);
    auto mine = std::make_shared<Answer>();
    m_sheetAnswer = mine;
    m_content = std::move(content);
    m_visible = true;
    emit changed();
    co_await AsyncLatch::wait(mine->done, Clock::system(), -1);
    std::optional<QString> key = mine->key;
    co_return key;
}

QCoro::Task<std::optional<int>> NetEaseSongSheet::pick(QString title, QList<Playlist> playlists) {
    answer(m_pickerAnswer, std::nullopt);
    auto mine = std::make_shared<Answer>();
    m_pickerAnswer = mine;
    m_pickerTitle = std::move(title);
    m_playlists = std::move(playlists);
    m_pickerVisible = true;
    emit changed();
    co_await AsyncLatch::wait(mine->done, Clock::system(), -1);
    if (!mine->key) co_return std::nullopt;
    // The key is the index that choosePlaylist wrote as text after its range check: 2 travels as
    // "2" and comes back as 2.
    co_return mine->key->toInt();
}

// Hides before answering: if the caller resumed first and asked again, the lines here would hide
// its new sheet.
void NetEaseSongSheet::choose(const QString& key) {
    if (!m_visible) return;
    m_visible = false;
    emit changed();
    answer(m_sheetAnswer, key);
}

void NetEaseSongSheet::dismiss() {
    if (!m_visible) return;
    m_visible = false;
    emit changed();
    answer(m_sheetAnswer, std::nullopt);
}

void NetEaseSongSheet::choosePlaylist(int index) {
    // A stale index leaves the picker open; with 3 playlists, 0 to 2 are accepted.
    if (!m_pickerVisible || index < 0 || index >= m_playlists.size()) return;
    m_pickerVisible = false;
    emit changed();
    answer(m_pickerAnswer, QString::number(index));
}

void NetEaseSongSheet::dismissPicker() {
    if (!m_pickerVisible) return;
    m_pickerVisible = false;
    emit changed();
    answer(m_pickerAnswer, std::nullopt);
}
#include "moc_netease_song_sheet.cpp"
