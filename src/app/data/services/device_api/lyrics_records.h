#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The player's lyric settings as a read answers them; none where the reply
// does not say (readers differ on what that means).
struct APP_EXPORT LyricSettingsReply {
    std::optional<bool> localEnabled;
    std::optional<bool> networkEnabled;
    std::optional<bool> aiEnabled;
    std::optional<bool> aiDisableAutoScroll;
    // The manual search reads the AI switch its own way: the camel-case key
    // whenever present, where a null says nothing.
    std::optional<bool> searchAiEnabled;

    static LyricSettingsReply fromJson(const QJsonObject& o);
};

// What a lyric settings save or a lyric cache clear answers.
struct APP_EXPORT LyricsAck {
    std::optional<int> code;
    std::optional<bool> cleared;  // a clear's own say, when the reply has the key
    QString message;              // the player's "message", else its "msg"

    static LyricsAck fromJson(const QJsonObject& o);
};

// A track's lyrics as the player answers them.
struct APP_EXPORT LyricsReply {
    QString lyrics;
    bool hasData = false;       // only a JSON true says so
    QString status;             // trimmed, lower case
    std::optional<qint64> code;
    std::optional<QString> fetchSource;

    static LyricsReply fromJson(const QJsonObject& o);
};

// One lyric candidate the player found (or generated), read leniently from its reply.
struct APP_EXPORT LyricCandidate {
    QString title;
    QString artist;
    QString candidateId;
    QString sourceType;
    QString sourceLabel;
    QString lyricType;
    QString description;
    bool isSynced = false;
    bool isAiGenerated = false;
    QString lrcText;
    QString album;
    // The reply left these out: what the user typed stands in (`withFallbacks`).
    bool titleMissing = false;
    bool artistMissing = false;

    bool isAi() const;
    // The chip: the player's label, else the lyric type's name ("AI" as it stands).
    enum class Tag { label, synced, statik, ai, candidate };
    Tag tag() const;
    // The chip is grey for the player's static label.
    bool greyTag() const { return sourceLabel.trimmed() == QStringLiteral("静态"); }
    enum class Description { own, aiGenerated, candidateId, fallback };
    Description descriptionKind() const;
    LyricCandidate withFallbacks(const QString& typedTitle, const QString& artist) const;

    // The candidates of a search reply, in the player's order; none for a code other than 0.
    static QList<LyricCandidate> listFrom(const std::optional<QJsonObject>& reply, const QString& fallbackArtist);
    static LyricCandidate from(const QJsonObject& map, const QString& fallbackArtist);
    // The one candidate an AI answer without a candidate list makes of the
    // lyrics at its top level; none without lyric text.
    static std::optional<LyricCandidate> fromAiAnswer(const QJsonObject& reply, const QString& typedTitle,
                                                      const QString& artist);
    // Lyric text out of a reply value: a text, a list of texts, or a map holding one.
    static QString normalizeLyricsText(const QJsonValue& value);
    // The lyric text of an AI answer: "lyrics", else "lrcText".
    static QString aiAnswerText(const QJsonObject& reply);
};

// A manual search's candidates; none for a code other than 0.
struct APP_EXPORT LyricCandidateList {
    QList<LyricCandidate> candidates;

    static LyricCandidateList fromJson(const QJsonObject& o);
    // The candidates with `fallbackArtist` where the player named none.
    QList<LyricCandidate> withArtist(const QString& fallbackArtist) const;
};

// What the player's AI answers for a typed song: its candidates, else the
// single answer its top-level lyrics make.
struct APP_EXPORT LyricAiAnswer {
    LyricCandidateList list;
    std::optional<LyricCandidate> single;

    static LyricAiAnswer fromJson(const QJsonObject& o);
    QList<LyricCandidate> candidatesFor(const QString& typedTitle, const QString& artist) const;
};

// The player's seed for the manual search inputs.
struct APP_EXPORT LyricSearchSeed {
    std::optional<QString> title;  // none when the player gave none (the track's own stays)
    QString artist;
    bool supportsSyncSongInfo = false;

    static LyricSearchSeed fromJson(const QJsonObject& o);
};

// Whether the player bound the chosen candidate, and its reason when not.
struct APP_EXPORT LyricApplyReply {
    bool applied = false;
    QString message;  // "message", else "msg", trimmed

    static LyricApplyReply fromJson(const QJsonObject& o);
};

// The deep web search's answer for the playing track.
struct APP_EXPORT LyricDeepSearchReply {
    std::optional<int> code;
    QString message;
    QString lyricsText;
    QString fetchSource;

    static LyricDeepSearchReply fromJson(const QJsonObject& o);
};
