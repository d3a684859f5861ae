#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "presentation/screens/encyclopedia/ai_encyclopedia_source.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <qqmlregistration.h>

// The AI encyclopedia page of the song that was playing when it opened: a
// stored article from the player, else one the player generates ("explore")
// and streams record by record, each record's text replacing the last. Bound
// to the values it was opened with; later track changes do not reach it.
class APP_EXPORT MusicAiEncyclopediaController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AiEncyclopediaSource* source READ source WRITE setSource NOTIFY sourceChanged REQUIRED)
    // The catalogue's locale, for the page's texts and the "unknown" names.
    Q_PROPERTY(QString localeName MEMBER m_localeName NOTIFY openingValuesChanged)
    Q_PROPERTY(QString title MEMBER m_title NOTIFY openingValuesChanged)
    Q_PROPERTY(QString artist MEMBER m_artist NOTIFY openingValuesChanged)
    Q_PROPERTY(QString trackIdentity MEMBER m_trackIdentity NOTIFY openingValuesChanged)
    Q_PROPERTY(QString deviceKey MEMBER m_deviceKey NOTIFY openingValuesChanged)
    Q_PROPERTY(QString language MEMBER m_language NOTIFY openingValuesChanged)
    Q_PROPERTY(QString content READ content NOTIFY stateChanged)
    Q_PROPERTY(QString statusMessage READ statusMessage NOTIFY stateChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool showExploreButton READ showExploreButton NOTIFY stateChanged)
    Q_PROPERTY(bool autoParseEnabled READ autoParseEnabled NOTIFY stateChanged)
    Q_PROPERTY(bool updatingAutoParse READ updatingAutoParse NOTIFY stateChanged)
    // The blocking loading dialog of an exploration the user started.
    Q_PROPERTY(bool loadingDialogVisible READ loadingDialogVisible NOTIFY stateChanged)

public:
    explicit MusicAiEncyclopediaController(QObject* parent = nullptr);
    ~MusicAiEncyclopediaController() override;

    AiEncyclopediaSource* source() const { return m_source; }
    void setSource(AiEncyclopediaSource* source);
    QString content() const { return m_content; }
    QString statusMessage() const { return m_statusMessage; }
    bool loading() const { return m_loading; }
    bool showExploreButton() const { return m_showExploreButton; }
    bool autoParseEnabled() const { return m_autoParseEnabled; }
    bool updatingAutoParse() const { return m_updatingAutoParse; }
    bool loadingDialogVisible() const { return m_loadingDialogVisible; }

    // The page opened with its values set: the cached article or a load.
    Q_INVOKABLE void open();
    // The page closes: whatever still arrives is dropped.
    Q_INVOKABLE void close();
    Q_INVOKABLE void exploreNow();
    Q_INVOKABLE void toggleAutoParse();
    Q_INVOKABLE void triggerForceWebSearch();

    // "03 - Song Name (1).flac" → "Song Name".
    static QString cleanSongTitleForQuery(const QString& text);
    // Empty for an unknown or placeholder artist.
    static QString queryArtistOf(const QString& artist, const QString& unknownSinger);
    // The cleaned title, then the raw one, without blanks and repeats.
    static QStringList queryTitleCandidates(const QString& rawTitle);

signals:
    void sourceChanged();
    void openingValuesChanged();
    void stateChanged();
    void snackBar(const QString& text);

private:
    struct Explore {
        bool forceWebSearch = false;
        bool fromAutoTrigger = false;
        bool useGlobalLoading = true;
    };
    QCoro::Task<> initialize(bool hadContent);
    QCoro::Task<> loadAutoParseSettings();
    QCoro::Task<> loadOnEnter();
    QCoro::Task<> exploreByAi(Explore how);
    QCoro::Task<> updateAutoParse(bool previous, bool wanted);
    bool applyGetResponse(const std::optional<EncyclopediaArticle>& reply);
    void applySearchResponse(const std::optional<EncyclopediaArticle>& record);
    void cacheContent(const QString& text);
    void setStatus(const QString& message, bool exploreButton);
    QString text(const char* key, const QVariantList& arguments = {}) const;
    QString rawQueryTitle() const;
    QString queryTitle() const;
    QString queryArtist() const;
    void showSnack(const QString& text);

    QPointer<AiEncyclopediaSource> m_source;
    QString m_localeName;
    QString m_title;
    QString m_artist;
    QString m_trackIdentity;
    QString m_deviceKey;
    QString m_language;

    QString m_content;
    QString m_statusMessage;
    bool m_loading = false;
    bool m_showExploreButton = false;
    bool m_autoParseEnabled = false;
    bool m_updatingAutoParse = false;
    bool m_loadingDialogVisible = false;
    bool m_opened = false;
    bool m_closed = false;
    std::optional<CancelToken> m_cancelToken;
    int m_requestGeneration = 0;
};
