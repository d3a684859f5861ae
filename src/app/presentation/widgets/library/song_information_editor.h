#pragma once
#include "app_export.h"
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <qqmlregistration.h>

// The song information editor's state and rules: what the fields start with,
// whether the genre can be edited, and what confirm hands back. It sends
// nothing; the screen that opened it does.
class APP_EXPORT SongInformationEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // title, name, artist, album, genre, path of the song.
    Q_PROPERTY(QVariantMap song READ song WRITE setSong NOTIFY songChanged)
    Q_PROPERTY(QString initialTitle READ initialTitle NOTIFY songChanged)
    Q_PROPERTY(QString initialArtist READ initialArtist NOTIFY songChanged)
    Q_PROPERTY(QString initialAlbum READ initialAlbum NOTIFY songChanged)
    Q_PROPERTY(bool supportsGenre READ supportsGenre NOTIFY songChanged)
    Q_PROPERTY(QString selectedGenre READ selectedGenre WRITE setSelectedGenre NOTIFY selectedGenreChanged)
    Q_PROPERTY(QStringList genres READ genres CONSTANT)

public:
    explicit SongInformationEditor(QObject* parent = nullptr);

    static const QStringList& genres();
    // The first line, trimmed; a placeholder ("未知艺术家", "Unknown") reads as empty.
    static QString editableMetadata(const QString& stored);
    // No genre for web streams or files on the Baidu cloud drive.
    static bool supportsGenreEditing(const QString& path);

    QVariantMap song() const { return m_song; }
    void setSong(const QVariantMap& song);
    QString initialTitle() const;
    QString initialArtist() const { return editableMetadata(m_song.value("artist").toString()); }
    QString initialAlbum() const { return editableMetadata(m_song.value("album").toString()); }
    bool supportsGenre() const { return supportsGenreEditing(m_song.value("path").toString()); }
    QString selectedGenre() const { return m_selectedGenre; }
    void setSelectedGenre(const QString& genre);

    // Back to the song's own genre.
    Q_INVOKABLE void resetGenre();
    // title, artist, album, genre: a field left empty keeps the stored value.
    Q_INVOKABLE QVariantMap submit(const QString& title, const QString& artist, const QString& album) const;

signals:
    void songChanged();
    void selectedGenreChanged();

private:
    QString storedGenre() const { return m_song.value("genre").toString().trimmed(); }
    QVariantMap m_song;
    QString m_selectedGenre;
};
