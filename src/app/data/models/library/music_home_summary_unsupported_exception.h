#pragma once
#include <QString>
#include <optional>
#include <stdexcept>

// The device has no home-summary route; the repository falls back to the
// older calls. `statusCode` is the HTTP status that showed it, when known.
class MusicHomeSummaryUnsupportedException : public std::runtime_error {
public:
    explicit MusicHomeSummaryUnsupportedException(std::optional<int> statusCode = std::nullopt)
        : std::runtime_error(text(statusCode).toStdString()), statusCode(statusCode) {}
    QString toString() const { return text(statusCode); }

    std::optional<int> statusCode;

private:
    static QString text(std::optional<int> status) {
        return QStringLiteral("music_home_summary_unsupported(%1)")
            .arg(status ? QString::number(*status) : QStringLiteral("null"));
    }
};
