#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSize>
#include <QString>

// Turns a picked picture into the account avatar the platform takes: at
// least 100 × 100, the centred square, the largest side of 1024, 800, …, 100
// whose JPEG fits in 512,000 bytes (qualities 92 down to 32). Files over
// 40 MB are refused before reading; the picture is read through the app's
// bounded decoder, no larger than the largest square.
class APP_EXPORT KugouAvatarPipeline {
public:
    static constexpr qint64 kMaxFileBytes = 40LL * 1024 * 1024;
    static constexpr qint64 kMaxUploadBytes = 512'000;
    static constexpr int kMinSide = 100;
    static constexpr int kLargestSide = 1024;
    static inline const QString kTooSmall = QStringLiteral("头像尺寸不能小于100x100");
    static inline const QString kUnreadable = QStringLiteral("无法读取头像图片");
    static inline const QString kUndecodable = QStringLiteral("无法解析头像图片");
    static inline const QString kTooLarge = QStringLiteral("头像图片不能超过500KB");

    struct Result {
        QByteArray jpeg;     // empty on failure
        QString error;       // the user's message on failure
        int side = 0;        // the encoded square's side
        int quality = 0;     // the JPEG quality that fitted
        QList<int> triedSides;
    };

    // The whole road from the file, on the calling thread.
    static Result build(const QString& path);
    static Result buildFromBytes(const QByteArray& bytes);
    // The sides tried for a square of side `s`, largest first.
    static QList<int> candidateSides(int s);
    // The same road on a worker thread.
    static QCoro::Task<Result> buildOnWorker(QString path);
};
