#pragma once
#include "generated/l10n/message_catalogue.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QLocale>
#include <QQuickWindow>

// A failed next page as every service's list ends with it: the kit's words
// for the failure over a Retry in the page's language, both whole in the window.
namespace StreamingMoreFooterCheck {
// Empty when the footer of the list named `prefix` ("service-detail") shows `words` over its Retry in
// `language`; else what the user meets instead.
inline QString fault(QQuickWindow* window, const QString& prefix, const QString& words, const QString& language) {
    if (words.trimmed().isEmpty()) return QStringLiteral("no words expected: the page has no failed next page");
    QQuickItem* message = QuickItems::findVisible(window->contentItem(), prefix + QStringLiteral("-more-message"));
    QQuickItem* retry = QuickItems::findVisible(window->contentItem(), prefix + QStringLiteral("-more-retry"));
    if (!message) return prefix + QStringLiteral(": the footer shows no words");
    if (!retry) return prefix + QStringLiteral(": the footer shows no Retry");
    if (const QString shown = message->property("text").toString(); shown != words)
        return QStringLiteral("%1: the footer says \"%2\", not \"%3\"").arg(prefix, shown, words);
    const QString again = MessageCatalogue::lookup(QLocale(language)).message(QStringLiteral("retry"));
    if (const QString shown = retry->property("text").toString(); shown != again)
        return QStringLiteral("%1: the Retry reads \"%2\", not \"%3\"").arg(prefix, shown, again);
    for (QQuickItem* piece : {message, retry})
        if (const QString cut = QuickItems::notWholeInWindow(window, piece); !cut.isEmpty()) return cut;
    return {};
}
}  // namespace StreamingMoreFooterCheck
