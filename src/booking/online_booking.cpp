#include "booking/online_booking.h"
// Placeholder until the domain lands.
namespace OnlineBooking {
QList<OfferedService> services(const Database &, const QDateTime &) { return {{1, QStringLiteral("Стрижка <script>"), 60, Money::fromRoubles(1500)}}; }
QList<OfferedMaster> masters(const Database &, qint64) { return {{2, QStringLiteral("Анна")}}; }
QList<QTime> slots(const Database &, qint64, qint64, const QDate &, const QDateTime &) { return {QTime(10, 0), QTime(11, 30)}; }
Booked book(Database &, const Request &r, const QDateTime &) { if (r.name.isEmpty()) throw DomainError(QStringLiteral("Укажите имя")); return {42, QStringLiteral("abc")}; }
void cancel(Database &, const QString &token, const QDateTime &) { if (token != QLatin1String("abc")) throw DomainError(QStringLiteral("Запись не найдена")); }
OnlineBookingSettings settings(const Database &db) { return OnlineBookingSettingsStore::read(db); }
}
