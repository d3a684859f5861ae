#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_device_quality.h"
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <qqmlregistration.h>

#include "features/kugou_music/presentation/kugou_account_links.h"

// The Kugou account page: nickname, avatar (built off the GUI thread) and the
// player's default quality. Every quality selection has its own generation:
// only the newest answer is applied, stored or reverted.
class APP_EXPORT KugouMineAccountController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(KugouAccountLinks* links READ links WRITE setLinks NOTIFY linksChanged REQUIRED)
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY changed)
    Q_PROPERTY(QString avatarUrl READ avatarUrl WRITE setAvatarUrl NOTIFY changed)
    Q_PROPERTY(QString userId READ userId WRITE setUserId NOTIFY changed)
    Q_PROPERTY(QString displayUserName READ displayUserName NOTIFY changed)
    Q_PROPERTY(QString avatarSource READ avatarSource NOTIFY changed)
    Q_PROPERTY(bool nameUpdating READ nameUpdating NOTIFY changed)
    Q_PROPERTY(bool avatarUploading READ avatarUploading NOTIFY changed)
    Q_PROPERTY(QString selectedKey READ selectedKey NOTIFY changed)
    // The options as `optionRow` gives them, the selected one's record marked.
    Q_PROPERTY(StreamingRowModel* qualityOptions READ qualityOptions CONSTANT)
    // The selected option's row; not valid while the key matches none shown.
    Q_PROPERTY(StreamingRow selectedOption READ selectedOption NOTIFY changed)
    Q_PROPERTY(QString placeholderAvatar READ placeholderAvatar CONSTANT)

public:
    struct QualityOption {
        QString key;
        QString title;
        QString subtitle;
        bool builtIn = false;
    };
    static const QList<QualityOption>& builtInOptions();
    static inline const QString kPlaceholderAvatar = QStringLiteral("qrc:/Vessany/assets/images/icon_music_cover.svg");

    explicit KugouMineAccountController(QObject* parent = nullptr);
    ~KugouMineAccountController() override;

    KugouAccountLinks* links() const { return m_links; }
    void setLinks(KugouAccountLinks* links);
    QString userName() const { return m_userName; }
    void setUserName(const QString& name);
    QString avatarUrl() const { return m_avatarUrl; }
    void setAvatarUrl(const QString& url);
    QString userId() const { return m_userId; }
    void setUserId(const QString& id);
    QString placeholderAvatar() const { return kPlaceholderAvatar; }
    QString displayUserName() const;
    QString avatarSource() const;
    bool nameUpdating() const { return m_nameUpdating; }
    bool avatarUploading() const { return m_avatarUploading; }
    QString selectedKey() const { return m_selectedKey; }
    StreamingRowModel* qualityOptions() { return &m_qualityOptions; }
    StreamingRow selectedOption() const;

    // Reads the stored choice, then the player's state.
    Q_INVOKABLE void start();
    // The sheet opens once the options are there (read first when there are none).
    Q_INVOKABLE void openQualitySheet();
    Q_INVOKABLE void selectQuality(const QString& key);
    // The name dialog's confirm: false keeps it open (nothing but blanks).
    Q_INVOKABLE bool submitName(const QString& typed);
    Q_INVOKABLE void pickAvatar();
    Q_INVOKABLE void leave();

    static QList<QualityOption> applicableOptions(const KugouMusicQualityState& state);
    static bool isHiddenOption(const QualityOption& option);
    // The key as the row's id, its title and subtitle; the record holds the catalogue keys a
    // built-in option is named by ("titleKey", "subtitleKey"), "builtIn" and "selected".
    static StreamingRow optionRow(const QualityOption& option, bool selected);

signals:
    void linksChanged();
    void changed();
    void toast(const QString& text);
    void qualitySheetRequested();

private:
    QCoro::Task<> refreshDeviceQuality(bool showError, bool thenOpenSheet);
    QCoro::Task<> runSelect(QString key, QString previous, int generation);
    QCoro::Task<> runRename(QString name);
    QCoro::Task<> runAvatar(QString path);
    void applyState(const KugouMusicQualityState& state);
    const QList<QualityOption>& shownOptions() const;
    void syncOptions();

    QPointer<KugouAccountLinks> m_links;
    QString m_userName;
    QString m_avatarUrl;
    QString m_userId;
    QByteArray m_localAvatar;
    QString m_selectedKey = QStringLiteral("standard");
    QList<QualityOption> m_options;
    StreamingRowModel m_qualityOptions;
    bool m_nameUpdating = false;
    bool m_avatarUploading = false;
    bool m_refreshing = false;
    bool m_left = false;
    int m_selectGeneration = 0;
};
