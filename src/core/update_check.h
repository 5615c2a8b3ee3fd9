#pragma once

#include <QString>

#include <functional>

class AppSettings;
class QUrl;

namespace UpdateCheck {

// POSTs an empty form to url and returns the answer's body, or the empty
// text on any failure or time-out. With https requested a plain "http://"
// address is sent as "https://".
QString DownloadString(const QString &url, bool https);

// Runs once per installation: when the marker file beside the settings file
// is absent it is created, the update service (when one is configured) is
// asked, and the answer "update" opens the update page. Returns true when
// the page was opened; openPage is the desktop's browser unless a test
// gives another.
bool runOnce(const AppSettings &settings, const std::function<bool(const QUrl &)> &openPage = {});

} // namespace UpdateCheck
