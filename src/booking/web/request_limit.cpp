#include "booking/web/request_limit.h"

bool RequestLimit::admit(const QString &address, int perMinute, const QDateTime &now)
{
    const qint64 minute = now.toSecsSinceEpoch() / 60;
    // Addresses of past minutes are dropped now and then, so a stream of
    // different addresses cannot grow the table without end.
    if (m_windows.size() > 10000) {
        for (auto it = m_windows.begin(); it != m_windows.end();)
            it = it->minute == minute ? std::next(it) : m_windows.erase(it);
    }
    Window &window = m_windows[address];
    if (window.minute != minute)
        window = {minute, 0};
    ++window.count;
    return window.count <= perMinute;
}
