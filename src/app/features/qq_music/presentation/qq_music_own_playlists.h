#pragma once
#include "app_export.h"
#include "presentation/widgets/streaming/streaming_list_route.h"
#include <QObject>
#include <QPointer>
#include <QSet>

class QqMusicPageServices;
class StreamingListController;

// The own playlists' editing over their list: a new one by name, and a delete the user answers first.
class APP_EXPORT QqMusicOwnPlaylists : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool creating READ creating NOTIFY busyChanged)
    Q_PROPERTY(QStringList deletingIds READ deletingIds NOTIFY busyChanged)
    // The own playlist the delete question asks about: its folder (empty: no question) and title.
    Q_PROPERTY(QString deleteFolderId READ deleteFolderId NOTIFY deleteQuestionChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY deleteQuestionChanged)

public:
    QqMusicOwnPlaylists(StreamingListPage& list, const StreamingListOpening& opening);

    bool creating() const { return m_creating; }
    QStringList deletingIds() const { return QStringList(m_deleting.cbegin(), m_deleting.cend()); }
    QString deleteFolderId() const { return m_deleteFolderId; }
    QString deleteTitle() const { return m_deleteTitle; }

    // Asks before deleting (see deleteFolderId), then deletes on `answerDelete(true)`.
    Q_INVOKABLE void askDelete(int row);
    Q_INVOKABLE void answerDelete(bool yes);
    // A new own playlist; a blank name is refused with a toast.
    Q_INVOKABLE bool createPlaylist(const QString& name);

signals:
    void busyChanged();
    void deleteQuestionChanged();

private:
    QCoro::Task<> runDelete(QString folderId, QString title);
    QCoro::Task<> runCreate(QString name);
    // The list from its first page, until it has settled.
    QCoro::Task<> reloadShown();
    void tell(const QString& text);
    QString message(const QString& key, const QVariantList& args = {}) const;
    QString uiError(const QString& text) const;

    StreamingListPage& m_list;
    QPointer<QqMusicPageServices> m_services;
    QPointer<StreamingListController> m_page;
    bool m_creating = false;
    QSet<QString> m_deleting;
    QString m_deleteFolderId, m_deleteTitle;
};
