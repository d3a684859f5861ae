#pragma once
#include "app_export.h"
#include <QObject>
#include <QCoroTask>
#include <qqmlregistration.h>

// Which picture a track's cover shows, first that applies: the artwork a
// streaming service gave (a web URL, or base64 data decoded off the GUI
// thread), a cover file of the app's own covers folder, the device or web
// cover URL; else nothing, and the view shows the default picture.
class APP_EXPORT SharedMusicCoverSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString serviceArtwork READ serviceArtwork WRITE setServiceArtwork NOTIFY inputsChanged)
    Q_PROPERTY(QString localPath READ localPath WRITE setLocalPath NOTIFY inputsChanged)
    Q_PROPERTY(QString coverUrl READ coverUrl WRITE setCoverUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString coversFolder READ coversFolder WRITE setCoversFolder NOTIFY inputsChanged)
    Q_PROPERTY(QString source READ source NOTIFY sourceChanged)

public:
    enum class Kind { ServiceUrl, ServiceData, LocalFile, CoverUrl, Default };

    explicit SharedMusicCoverSource(QObject* parent = nullptr);

    // Pure: which source applies (the local file counts only when it exists).
    static Kind kind(const QString& serviceArtwork, const QString& localPath, const QString& coverUrl,
                     const QString& coversFolder);
    // A path counts only inside the covers folder: no "..", no way out by a link.
    static bool isInsideFolder(const QString& path, const QString& folder);

    QString serviceArtwork() const { return m_serviceArtwork; }
    void setServiceArtwork(const QString& value);
    QString localPath() const { return m_localPath; }
    void setLocalPath(const QString& value);
    QString coverUrl() const { return m_coverUrl; }
    void setCoverUrl(const QString& value);
    QString coversFolder() const { return m_coversFolder; }
    void setCoversFolder(const QString& value);
    QString source() const { return m_source; }

signals:
    void inputsChanged();
    void sourceChanged();
    // Service data finished decoding (still current); false: the default picture stays.
    void serviceArtworkDecoded(bool ok);

private:
    void resolve();
    QCoro::Task<> decodeServiceData(QString data, quint64 generation);
    void setSource(const QString& source);

    QString m_serviceArtwork, m_localPath, m_coverUrl, m_coversFolder, m_source;
    quint64 m_generation = 0;
};
