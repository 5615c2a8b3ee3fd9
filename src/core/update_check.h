#pragma once

#include <QString>

#include <functional>
#include <optional>

class AppSettings;
class QUrl;

namespace UpdateCheck {

// POSTs an empty form to url and returns the answer's body, or nothing on
// any failure or time-out. With https requested a plain "http://" address is
// sent as "https://".
std::optional<QString> request(const QString &url, bool https);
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
