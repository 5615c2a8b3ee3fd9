#pragma once

#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class QUrl;

namespace UpdateCheck {

// How long the check waits and how much it reads.
struct Limits {
    int connectMs = 5000;      // until the request is sent
    int readMs = 10000;        // for the whole answer after that
    qint64 maxBytes = 4096;    // the answer is a word; more is refused
};

// POSTs an empty form to url and returns the answer's body, or nothing on
// any failure, time-out or an answer over the size limit. With https
// requested a plain "http://" address is sent as "https://".
std::optional<QString> request(const QString &url, bool https, const Limits &limits = {});
// The same with every failure as the empty text.
QString DownloadString(const QString &url, bool https);

// How the check reaches the update service: request() over https unless a
// test gives another.
using Ask = std::function<std::optional<QString>(const QString &url)>;

// Runs once per installation: while the marker file beside the settings file
// is absent and an update service is configured, the service is asked; once
// it has answered the marker is written, so a computer that was offline asks
// again on its next start. The answer "update" opens the update page.
// Returns true when the page was opened; openPage is the desktop's browser
// unless a test gives another.
bool runOnce(const AppSettings &settings, const std::function<bool(const QUrl &)> &openPage = {},
             const Ask &ask = {});

} // namespace UpdateCheck
