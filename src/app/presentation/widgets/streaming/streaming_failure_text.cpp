/*
 * Turns a streaming failure into the sentence shown for it, by way of a catalogue key chosen from
 * the failure's kind. The forms that take a locale name first build a text context from it.
 * Playback has its own entry, which asks whether the failure means a signed-out player before
 * falling back to the general text. Nothing is kept between calls.
 */
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "domain/streaming/player_sign_in_rule.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"

QString StreamingFailureText::keyFor(OutcomeKind kind) {
    switch (kind) {
    case OutcomeKind::NotConnected:
    case OutcomeKind::Connection: return QStringLiteral("streamingFailureOffline");
    case OutcomeKind::Timeout: return QStringLiteral("streamingFailureTimedOut");
    case OutcomeKind::ServerError:
    case OutcomeKind::Busy: return QStringLiteral("streamingFailureServer");
    case OutcomeKind::NotSignedIn: return QStringLiteral("streamingFailureNotSignedIn");
    case OutcomeKind::LoginExpired: return QStringLiteral("streamingFailureLoginExpired");
    case OutcomeKind::SignatureRefused:
    case OutcomeKind::Refused: return QStringLiteral("streamingFailureSignature");
    case OutcomeKind::NotConfigured: return QStringLiteral("streamingFailureNotConfigured");
    case OutcomeKind::BadReply: return QStringLiteral("streamingFailureBadReply");
    case OutcomeKind::TooLarge: return QStringLiteral("streamingFailureTooLarge");
    // With no default label, a compiler's switch warning can point out a kind added later and not
    // handled here.
    case OutcomeKind::None:
    case OutcomeKind::Cancelled:
    case OutcomeKind::Unsupported:
    case OutcomeKind::Storage:
    case OutcomeKind::Failed: break;
    }
    return QStringLiteral("streamingFailureGeneric");
}

QString StreamingFailureText::message(const Failure& failure, const UiTextContext& context) {
    // Empty means there is nothing to tell: a cancelled request is not shown as an error.
    if (failure.kind == OutcomeKind::None || failure.kind == OutcomeKind::Cancelled) return {};
    const S catalogue = context.catalogueOrEnglish();
    const QString own = catalogue.message(keyFor(failure.kind));
    // Only a refusal or an unnamed failure carries the platform's own words worth showing.
    const bool platformWords = failure.kind == OutcomeKind::Refused || failure.kind == OutcomeKind::Failed ||
                               failure.kind == OutcomeKind::Unsupported;
    const QString text = failure.message.trimmed();
    // A Refused whose message is only blanks gets the streamingFailureSignature text; a Timeout
    // keeps its own text even when it carries words.
    if (platformWords && !text.isEmpty()) return localizeUiError(context, text, own);
    return own;
}

namespace {
UiTextContext streamingContextOf(const QString& localeName) {
    // By its codes: QLocale("pt") would read as Brazilian Portuguese.
    const QString name = localeName.isEmpty() ? QStringLiteral("en") : localeName;
    // "pt_PT" gives pt and PT; a bare "pt" leaves the region empty.
    const QString language = name.section(u'_', 0, 0), region = name.section(u'_', 1, 1);
    return UiTextContext(lookupS(language, region), QLocale(name));
}
}  // namespace

QString StreamingFailureText::message(const Failure& failure, const QString& localeName) {
    return message(failure, streamingContextOf(localeName));
}

QString StreamingFailureText::catalogueText(const QString& key, const QString& localeName) {
    return streamingContextOf(localeName).catalogueOrEnglish().message(key);
}

// The kind settles NotSignedIn; Refused and Failed are decided by their words. LoginExpired is
// false here, so playMessage gives it its own text.
bool StreamingFailureText::signedOutOnPlayer(const Failure& failure) {
    if (failure.kind == OutcomeKind::NotSignedIn) return true;
    if (failure.kind != OutcomeKind::Refused && failure.kind != OutcomeKind::Failed) return false;
    return PlayerSignInRule::wordsSaySignedOut(failure.message);
}

// Unlike message(), this passes on the failure's words whatever its kind; without words, None and
// Cancelled still come out empty.
QString StreamingFailureText::signInMessage(const Failure& failure, const QString& localeName) {
    const QString words = failure.message.trimmed();
    if (words.isEmpty()) return message(failure, localeName);
    const UiTextContext context = streamingContextOf(localeName);
    return localizeUiError(context, words, context.catalogueOrEnglish().message(keyFor(failure.kind)));
}

// Gives a catalogue key, not a text, and an empty one for kinds other than these two.
QString StreamingFailureText::unansweredPlayKey(const Failure& failure) {
    if (failure.kind == OutcomeKind::Timeout) return QStringLiteral("streamingPlayNotStarted");
    if (failure.kind == OutcomeKind::Connection) return keyFor(failure.kind);
    return {};
}

QString StreamingFailureText::playMessage(const Failure& failure, const QString& localeName, const QString& signInKey) {
    if (!signedOutOnPlayer(failure)) return message(failure, localeName);
    // A caller's signInKey replaces the usual sign-in text, and the failure's own words are not
    // shown.
    const QString key = signInKey.isEmpty() ? keyFor(OutcomeKind::NotSignedIn) : signInKey;
    return catalogueText(key, localeName);
}
