/*
 * Builds the HTML for each step of the online booking as plain strings: the service list, the
 * master list, the days with their free times, the contact form, the confirmation and the cancel
 * pages. A Path carries what the visitor has chosen so far. link() turns a Path into an address on
 * "/" whose query holds those choices, so each choice on a page is a link to the next step with
 * the earlier choices carried along. summary() lists the choices, each with a link that drops it
 * and everything after it. The server builds a body with one step function and then wraps it in
 * page(); values that come from outside pass through esc before they are placed in markup.
 */
#include "booking/web/booking_page.h"

#include "booking/online_booking.h"

#include <QLocale>
#include <QUrlQuery>

namespace BookingPage {

namespace {

// Escapes &, <, > and the double quote through toHtmlEscaped, then the apostrophe. For example,
// the text O'x <b> becomes O&#39;x &lt;b&gt;.
QString esc(const QString &text)
{
    // toHtmlEscaped leaves the apostrophe: escaped too, so a value is safe
    // in any attribute, quoted either way.
    return text.toHtmlEscaped().replace('\'', QLatin1String("&#39;"));
}

// A link to a step of the page with what was chosen so far.
QString link(const Path &path)
{
    // Only chosen fields go into the query. A service of 0, a master of -1 and an invalid date or
    // time are left out, so a Path with nothing chosen gives the bare "/".
    QUrlQuery query;
    if (path.service > 0)
        query.addQueryItem(QStringLiteral("service"), QString::number(path.service));
    // The test is >= 0, not > 0, so master 0 ("any master") stays in the link, whereas a service
    // of 0 means nothing is chosen.
    if (path.master >= 0)
        query.addQueryItem(QStringLiteral("master"), QString::number(path.master));
    if (path.date.isValid())
        query.addQueryItem(QStringLiteral("date"), path.date.toString(Qt::ISODate));
    if (path.time.isValid())
        query.addQueryItem(QStringLiteral("time"), path.time.toString(QStringLiteral("HH:mm")));
    // The result is escaped as well as percent-encoded because it lands inside an href. For
    // example, service 5 with master 0 gives "/?service=5&master=0", and esc turns it into
    // "/?service=5&amp;master=0".
    const QString text = query.toString(QUrl::FullyEncoded);
    return esc(text.isEmpty() ? QStringLiteral("/") : QStringLiteral("/?") + text);
}

QString dayText(const QDate &date)
{
    // The pattern gives the day number, the full month name and the full weekday name, all in
    // Russian whatever the system locale.
    return QLocale(QLocale::Russian).toString(date, QStringLiteral("d MMMM, dddd"));
}

// What has been chosen, each line a link back to change it.
QString summary(const Path &path)
{
    // Each row appears only when its part of the path is set, so on the first step the list is
    // empty.
    QString html = QStringLiteral("<ul class=\"chosen\">");
    if (path.service > 0)
        html += QStringLiteral("<li><span>Услуга</span> %1 <a href=\"/\">изменить</a></li>").arg(esc(path.serviceName));
    // The change link for the master clears the master, date and time but keeps the service, so it
    // leads back to the master step.
    if (path.master >= 0) {
        Path back = path;
        back.master = -1;
        back.date = {};
        back.time = {};
        html += QStringLiteral("<li><span>Мастер</span> %1 <a href=\"%2\">изменить</a></li>")
                    .arg(esc(path.master == 0 ? QStringLiteral("любой мастер") : path.masterName), link(back));
    }
    // The time row needs both a date and a time. Its change link clears only the time, so it lands
    // on the days step with the same day still selected.
    if (path.date.isValid() && path.time.isValid()) {
        Path back = path;
        back.time = {};
        html += QStringLiteral("<li><span>Время</span> %1, %2 <a href=\"%3\">изменить</a></li>")
                    .arg(esc(dayText(path.date)), path.time.toString(QStringLiteral("HH:mm")), link(back));
    }
    return html + QStringLiteral("</ul>");
}

// current is a step index from 0 to 3. A value outside that range marks no step as current, and
// the four names stay in a fixed order.
QString steps(int current)
{
    static const char *const names[] = {"Услуга", "Мастер", "Время", "Контакты"};
    QString html = QStringLiteral("<ol class=\"steps\">");
    for (int i = 0; i < 4; ++i)
        html += QStringLiteral("<li%1>%2</li>")
                    .arg(i == current ? QStringLiteral(" class=\"now\" aria-current=\"step\"") : QString(),
                         QString::fromUtf8(names[i]));
    return html + QStringLiteral("</ol>");
}

// An empty error gives an empty string, so callers can always concatenate the result.
QString errorBox(const QString &error)
{
    return error.isEmpty() ? QString() : QStringLiteral("<p class=\"error\" role=\"alert\">%1</p>").arg(esc(error));
}

// Only the value goes through esc. The callers in this file pass fixed field names.
QString hidden(const QString &name, const QString &value)
{
    return QStringLiteral("<input type=\"hidden\" name=\"%1\" value=\"%2\">").arg(name, esc(value));
}

} // namespace

// The title fills both %1 places, the browser title and the header link home. The body is inserted
// unescaped, so it must be markup built by the functions here.
QString page(const QString &title, const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\"><head><meta charset=\"utf-8\">"
                          "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                          "<meta name=\"referrer\" content=\"no-referrer\">"
                          "<title>%1</title><link rel=\"stylesheet\" href=\"/style.css\"></head>"
                          "<body><header><a href=\"/\">%1</a></header><main>%2</main></body></html>\n")
        .arg(esc(title), body);
}

// Step 0. Each link carries only the service key, since nothing else is chosen yet. An empty list
// returns the page early with a message instead of the list.
QString services(const QString &intro, const QList<Choice> &services)
{
    QString html = steps(0);
    if (!intro.isEmpty())
        html += QStringLiteral("<p class=\"intro\">%1</p>").arg(esc(intro));
    html += QStringLiteral("<h1>Выберите услугу</h1>");
    if (services.isEmpty())
        return html + QStringLiteral("<p>Сейчас записаться через сайт нельзя: позвоните нам, пожалуйста.</p>");
    html += QStringLiteral("<ul class=\"choices\">");
    for (const Choice &s : services) {
        Path chosen;
        chosen.service = s.kod;
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(link(chosen), esc(s.label));
    }
    return html + QStringLiteral("</ul>");
}

// Step 1. The "any master" link (master 0) comes before the named masters. Every link copies the
// incoming path, so the chosen service stays in it.
QString masters(const Path &path, const QList<Choice> &masters)
{
    QString html = steps(1) + summary(path) + QStringLiteral("<h1>Выберите мастера</h1>");
    if (masters.isEmpty())
        return html + QStringLiteral("<p>Эту услугу сейчас нельзя заказать через сайт. <a href=\"/\">Выбрать другую</a></p>");
    Path any = path;
    any.master = 0;
    html += QStringLiteral("<ul class=\"choices\"><li><a href=\"%1\">Любой мастер</a></li>").arg(link(any));
    for (const Choice &m : masters) {
        Path chosen = path;
        chosen.master = m.kod;
        html += QStringLiteral("<li><a href=\"%1\">%2</a></li>").arg(link(chosen), esc(m.label));
    }
    return html + QStringLiteral("</ul>");
}

// Step 2. slots is used only when path.date is valid. With no day chosen, only the day grid is
// shown.
QString days(const Path &path, const QList<QDate> &days, const QList<QTime> &slots)
{
    QString html = steps(2) + summary(path);
    // The chosen day's times come first: on a phone the days fill the screen.
    if (path.date.isValid()) {
        html += QStringLiteral("<h1>Свободное время %1</h1>").arg(esc(dayText(path.date)));
        if (slots.isEmpty()) {
            html += QStringLiteral("<p>На этот день свободного времени нет: выберите другой день.</p>");
        } else {
            html += QStringLiteral("<ul class=\"times\">");
            for (const QTime &time : slots) {
                Path chosen = path;
                chosen.time = time;
                html += QStringLiteral("<li><a href=\"%1\">%2</a></li>")
                            .arg(link(chosen), time.toString(QStringLiteral("HH:mm")));
            }
            html += QStringLiteral("</ul>");
        }
        html += QStringLiteral("<h2>Другой день</h2>");
    } else {
        html += QStringLiteral("<h1>Выберите день</h1>");
    }
    html += QStringLiteral("<ul class=\"days\">");
    const QLocale russian(QLocale::Russian);
    // Each day link sets its day and clears the time, so a time chosen on another day is never
    // carried over. The day equal to path.date is marked as current.
    for (const QDate &day : days) {
        Path chosen = path;
        chosen.date = day;
        chosen.time = {};
        html += QStringLiteral("<li><a href=\"%1\"%2><small>%3</small> %4 <small>%5</small></a></li>")
                    .arg(link(chosen), day == path.date ? QStringLiteral(" class=\"now\" aria-current=\"date\"") : QString(),
                         esc(russian.toString(day, QStringLiteral("ddd"))), QString::number(day.day()),
                         esc(russian.toString(day, QStringLiteral("MMM"))));
    }
    return html + QStringLiteral("</ul>");
}

// Step 3. The hidden fields post the whole path back to /book, because the form does not submit to
// "/". visitor is filled in when the form is shown again after an error, so the visitor need not
// retype anything.
QString form(const Path &path, const Visitor &visitor, const QByteArray &formToken, const QString &error)
{
    QString html = steps(3) + summary(path) + QStringLiteral("<h1>Ваши контакты</h1>") + errorBox(error);
    html += QStringLiteral("<form method=\"post\" action=\"/book\">");
    html += hidden(QStringLiteral("form"), QString::fromLatin1(formToken));
    html += hidden(QStringLiteral("service"), QString::number(path.service));
    // master is clamped so that -1 (not chosen) is posted as 0, which is the only other value
    // below 1.
    html += hidden(QStringLiteral("master"), QString::number(qMax<qint64>(path.master, 0)));
    html += hidden(QStringLiteral("date"), path.date.toString(Qt::ISODate));
    html += hidden(QStringLiteral("time"), path.time.toString(QStringLiteral("HH:mm")));
    html += QStringLiteral("<label for=\"name\">Имя</label>"
                           "<input id=\"name\" name=\"name\" required maxlength=\"150\" autocomplete=\"name\" value=\"%1\">"
                           "<label for=\"phone\">Телефон</label>"
                           "<input id=\"phone\" name=\"phone\" type=\"tel\" required maxlength=\"30\" autocomplete=\"tel\" "
                           "placeholder=\"+7 900 000-00-00\" value=\"%2\">"
                           "<label class=\"consent\"><input type=\"checkbox\" name=\"consent\" value=\"1\" required%3> "
                           "Согласен(на) на обработку моих имени и телефона салоном для этой записи</label>"
                           "<button type=\"submit\">Записаться</button></form>")
                .arg(esc(visitor.name), esc(visitor.phone), visitor.consent ? QStringLiteral(" checked") : QString());
    return html;
}

// The master's name comes as its own argument rather than from path.masterName. When master 0
// ("any master") was chosen, path.masterName stays empty. No step bar or change links are shown,
// because the booking is already made.
QString booked(const Path &path, qint64 number, const QString &masterName, const QString &cancelLink)
{
    QString html = QStringLiteral("<h1>Вы записаны</h1><p class=\"number\">Номер записи <strong>%1</strong></p>")
                       .arg(number);
    html += QStringLiteral("<ul class=\"chosen\"><li><span>Услуга</span> %1</li><li><span>Мастер</span> %2</li>"
                           "<li><span>Время</span> %3, %4</li></ul>")
                .arg(esc(path.serviceName), esc(masterName), esc(dayText(path.date)), path.time.toString(QStringLiteral("HH:mm")));
    html += QStringLiteral("<p>Если планы изменятся, отмените запись по этой ссылке (сохраните её, она только для вас):</p>"
                           "<p class=\"cancel-link\"><a href=\"%1\">%1</a></p>")
                .arg(esc(cancelLink));
    return html;
}

// The token the page was opened with goes back in a hidden field, next to a fresh form token for
// the POST to /cancel.
QString cancelForm(const QString &token, const OnlineBooking::HeldBooking &held, const QByteArray &formToken,
                   const QString &error)
{
    // A stale form posted with a token already used shows no booking.
    const QString what = held.number == 0 ? QString() : QStringLiteral("<p class=\"number\">Номер записи <strong>%1</strong></p>"
                         "<ul class=\"chosen\"><li><span>Услуга</span> %2</li><li><span>Мастер</span> %3</li>"
                         "<li><span>Время</span> %4, %5</li></ul>")
              .arg(QString::number(held.number), esc(held.service), esc(held.master), esc(dayText(held.begin.date())),
                   held.begin.time().toString(QStringLiteral("HH:mm")));
    return QStringLiteral("<h1>Отмена записи</h1>") + errorBox(error) + what
        + QStringLiteral("<p>Отменить запись? Время освободится для других клиентов.</p>"
                         "<form method=\"post\" action=\"/cancel\">")
        + hidden(QStringLiteral("form"), QString::fromLatin1(formToken)) + hidden(QStringLiteral("token"), token)
        + QStringLiteral("<button type=\"submit\" class=\"danger\">Отменить запись</button></form>"
                         "<p><a href=\"/\">Не отменять</a></p>");
}

// A fixed page with no values from outside, so nothing is escaped.
QString cancelled()
{
    return QStringLiteral("<h1>Запись отменена</h1><p>Будем рады видеть вас в другой раз.</p>"
                          "<p><a href=\"/\">Записаться снова</a></p>");
}

// text goes through errorBox, so an empty text gives only the heading and the link back.
QString message(const QString &heading, const QString &text)
{
    return QStringLiteral("<h1>%1</h1>%2<p><a href=\"/\">К выбору услуги</a></p>").arg(esc(heading), errorBox(text));
}

// Served at /style.css, the only resource the pages load. The route adds a one-hour Cache-Control
// to it.
QByteArray styleSheet()
{
    return QByteArrayLiteral(R"css(*{box-sizing:border-box}
body{margin:0;font:17px/1.45 system-ui,-apple-system,"Segoe UI",Roboto,"DejaVu Sans",sans-serif;color:#2b2330;background:#f7f3f5}
header{background:#7b3f61;padding:14px 16px}
a{color:#7b3f61}
header a{color:#fff;text-decoration:none;font-weight:600;font-size:19px}
main{max-width:640px;margin:0 auto;padding:16px}
h1{font-size:22px;margin:18px 0 12px}
h2{font-size:18px;margin:20px 0 10px}
.intro{margin:8px 0 0;color:#5a4b55}
.steps{display:flex;gap:4px;list-style:none;padding:0;margin:0 0 8px;font-size:13px;color:#8a7a84}
.steps li{flex:1;border-top:4px solid #e2d3db;padding-top:4px}
.steps li.now{border-color:#7b3f61;color:#7b3f61;font-weight:600}
.chosen{list-style:none;padding:10px 12px;margin:12px 0;background:#fff;border-radius:10px;border:1px solid #eadde4}
.chosen li{padding:3px 0;display:flex;gap:8px;align-items:baseline}
.chosen span{flex:none;width:62px;color:#8a7a84;font-size:14px}
.chosen a{font-size:14px;margin-left:auto;color:#7b3f61}
.choices{list-style:none;padding:0;margin:0}
.choices li{display:flex}
.choices a{display:block;flex:1;background:#fff;border:1px solid #eadde4;border-radius:10px;padding:14px 16px;margin:0 0 8px;color:#2b2330;text-decoration:none}
.choices a:hover,.choices a:focus{border-color:#7b3f61}
.days{list-style:none;padding:0;margin:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(64px,1fr));gap:6px}
.days a{display:block;text-align:center;background:#fff;border:1px solid #eadde4;border-radius:10px;padding:6px 2px;color:#2b2330;text-decoration:none;font-size:20px;line-height:1.2}
.days small{display:block;font-size:12px;color:#8a7a84}
.days a.now{background:#7b3f61;color:#fff;border-color:#7b3f61}
.days a.now small{color:#f1dfe9}
.times{list-style:none;padding:0;margin:0;display:grid;grid-template-columns:repeat(auto-fill,minmax(84px,1fr));gap:8px}
.times a{display:block;text-align:center;background:#fff;border:1px solid #7b3f61;border-radius:10px;padding:10px 0;color:#7b3f61;text-decoration:none;font-weight:600}
form label{display:block;margin:14px 0 4px;font-weight:600}
form input[type=text],form input:not([type]),form input[type=tel]{width:100%;font:inherit;padding:12px;border:1px solid #cdb9c4;border-radius:10px;background:#fff}
form label.consent{font-weight:400;font-size:15px;display:flex;gap:8px;align-items:flex-start}
form label.consent input{width:20px;height:20px;margin-top:2px;flex:none}
button{display:block;width:100%;margin:18px 0 8px;font:inherit;font-weight:600;color:#fff;background:#7b3f61;border:0;border-radius:10px;padding:14px}
button.danger{background:#a3302f}
.error{background:#fde8e8;border:1px solid #e4a5a5;color:#8c1d1d;border-radius:10px;padding:10px 12px}
.number{font-size:20px}
.cancel-link{word-break:break-all;font-size:14px}
@media (min-width:900px){main{max-width:760px;padding:24px}.choices{display:grid;grid-template-columns:1fr 1fr;column-gap:10px}}
)css");
}

} // namespace BookingPage
