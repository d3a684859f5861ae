#include "features/netease_music/data/netease_music_search_history.h"
#include "core/log/log_categories.h"
#include "platform/preferences_plugin.h"

namespace {
QString neteaseHistoryOutcome(bool ok) { return ok ? QStringLiteral("成功") : QStringLiteral("失败"); }
}  // namespace

QStringList NeteaseMusicSearchHistory::get() const {
    const QVariant v = m_store.value(kKey);
    QStringList stored;
    if (v.isValid() && v.typeId() != QMetaType::QStringList)
        qCWarning(lcPreferences).noquote() << "[NeteaseMusicSearchHistory] ignoring a damaged value of" << kKey;
    else if (v.isValid())
        stored = v.toStringList();
    QStringList keywords;
    for (const QString& k : stored) {
        const QString trimmed = k.trimmed();
        if (!trimmed.isEmpty()) keywords.append(trimmed);
        if (keywords.size() == kMaxKeywords) break;
    }
    qCDebug(lcPreferences).noquote() << QStringLiteral("[NeteaseMusicSearchHistory] 获取网易云搜索历史 ") +
                                            QString::number(keywords.size()) + QStringLiteral(" 条");
    return keywords;
}

bool NeteaseMusicSearchHistory::save(const QStringList& input) {
    QStringList keywords;
    for (const QString& k : input) {
        const QString trimmed = k.trimmed();
        if (trimmed.isEmpty() || keywords.contains(trimmed)) continue;
        keywords.append(trimmed);
        if (keywords.size() == kMaxKeywords) break;
    }
    const bool ok = m_store.setValue(kKey, keywords);
    qCDebug(lcPreferences).noquote() << QStringLiteral("[NeteaseMusicSearchHistory] 保存网易云搜索历史 ") +
                                            QString::number(keywords.size()) + QStringLiteral(" 条 ") +
                                            neteaseHistoryOutcome(ok);
    return ok;
}

bool NeteaseMusicSearchHistory::clear() {
    const bool ok = m_store.remove(kKey);
    qCDebug(lcPreferences).noquote() << QStringLiteral("[NeteaseMusicSearchHistory] 清空网易云搜索历史 ") + neteaseHistoryOutcome(ok);
    return ok;
}
