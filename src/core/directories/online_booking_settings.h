#pragma once

#include <QString>

class Database;

// What the salon's online booking page allows: how many days ahead a client
// may book, the least notice before a visit, the page's title and text, and
// the daily and per-minute limits that keep one visitor from filling the book.
struct OnlineBookingSettings {
    int daysAhead = 30;
    int noticeHours = 2;
    QString title;
    QString intro;
    int bookingsPerAddress = 20;
    int bookingsPerPhone = 3;
    int requestsPerMinute = 120;
};

namespace OnlineBookingSettingsStore {

// The stored settings, or the defaults where none were saved.
OnlineBookingSettings read(const Database &db);
// Refuses, with the reason and storing nothing, limits below one, more than
// a year ahead, a notice over a week and texts longer than their columns.
void write(Database &db, const OnlineBookingSettings &settings);

} // namespace OnlineBookingSettingsStore
