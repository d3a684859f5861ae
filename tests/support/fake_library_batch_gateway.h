/*
 * Answers a batch gateway's calls from what a test has set up, without a network or a wait. Each
 * coroutine logs its request first and then answers without suspending, so the result is ready as
 * soon as the call returns. The three task calls draw from a reply queue of their own, while
 * submitting and page loading hand the request to a callback that works out the answer.
 */
#pragma once
#include "data/services/library_batch/local_library_batch_gateway.h"
#include <deque>

// A scripted device for library batch tasks: replies are taken in order and
// every request is recorded.
class FakeLibraryBatchGateway : public LocalLibraryBatchGateway {
public:
    QString identity = QStringLiteral("1|http://127.0.0.1:5000");
    QString serial = QStringLiteral("sn-1");
    std::deque<ApiResult<LocalLibraryAllTaskStatus>> createReplies, getReplies, retryReplies;
    // This and onLoadPage must be set before submit() or loadPage() is called, since an empty
    // std::function throws when invoked.
    std::function<ApiResult<LocalLibraryBatchResponse>(const LocalLibraryBatchRequest&)> onSubmit;
    std::function<ApiResult<QList<MusicModel>>(int page)> onLoadPage;
    QList<QByteArray> created;
    QStringList queried, retried;
    QList<LocalLibraryBatchRequest> submitted;
    QList<int> pagesLoaded;

    QString deviceIdentity() const override { return identity; }
    QString deviceSn() const override { return serial; }
    QCoro::Task<ApiResult<LocalLibraryBatchResponse>> submit(LocalLibraryBatchRequest request) override {
        submitted.append(request);
        co_return onSubmit(request);
    }
    QCoro::Task<ApiResult<QList<MusicModel>>> loadPage(int page, QString, QString) override {
        pagesLoaded.append(page);
        co_return onLoadPage(page);
    }
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> createAllTask(QByteArray requestText) override {
        created.append(requestText);
        co_return next(createReplies);
    }
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> getAllTask(QString taskId) override {
        queried.append(taskId);
        co_return next(getReplies);
    }
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> retryAllTask(QString taskId) override {
        retried.append(taskId);
        co_return next(retryReplies);
    }

    static ApiResult<LocalLibraryAllTaskStatus> lost() {
        return ApiResult<LocalLibraryAllTaskStatus>::failure(ApiError::make(ApiError::Kind::ReceiveTimeout, "timeout"));
    }

private:
    // Takes the queue by reference so that each reply is used once. An exhausted queue answers
    // with a receive timeout, so a test scripts a lost reply by queueing nothing, or queues lost()
    // to place one between two real replies.
    static ApiResult<LocalLibraryAllTaskStatus> next(std::deque<ApiResult<LocalLibraryAllTaskStatus>>& replies) {
        if (replies.empty()) return lost();
        auto r = replies.front();
        replies.pop_front();
        return r;
    }
};

inline MusicModel librarySong(int n, const QString& format = QStringLiteral("flac")) {
    MusicModel song;
    song.name = QStringLiteral("Song %1").arg(n);
    song.path = QStringLiteral("/m/song%1.%2").arg(n).arg(format);
    song.format = format;
    return song;
}
