#include "core/reports/amount_in_words.h"

#include "core/errors.h"
#include "core/money.h"

#include <array>
#include <cstdint>

namespace {

using Words = std::array<const char *, 10>;

const Words hundreds = {"", "сто ", "двести ", "триста ", "четыреста ", "пятьсот ", "шестьсот ", "семьсот ",
                        "восемьсот ", "девятьсот "};
const Words tens = {"", "", "двадцать ", "тридцать ", "сорок ", "пятьдесят ", "шестьдесят ", "семьдесят ",
                    "восемьдесят ", "девяносто "};
const Words units = {"", "один ", "два ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ", "девять "};
// Thousands are feminine: "одна тысяча", "две тысячи".
const Words unitsFeminine = {"", "одна ", "две ", "три ", "четыре ", "пять ", "шесть ", "семь ", "восемь ",
                             "девять "};
const Words teens = {"десять ", "одиннадцать ", "двенадцать ", "тринадцать ", "четырнадцать ", "пятнадцать ",
                     "шестнадцать ", "семнадцать ", "восемнадцать ", "девятнадцать "};

// The word after a group: for one, for two to four, for the rest.
struct GroupWords {
    const char *one;
    const char *few;
    const char *many;
};
const std::array<GroupWords, 3> groupWords = {{
    {"рубль ", "рубля ", "рублей "},
    {"тысяча ", "тысячи ", "тысяч "},
    {"миллион ", "миллиона ", "миллионов "},
}};

// The word after a number: "рубль", "рубля" or "рублей" by its last digits.
const char *wordFor(int value, const GroupWords &word)
{
    const int lastTwo = value % 100;
    const int unit = value % 10;
    if (lastTwo >= 10 && lastTwo <= 19)
        return word.many;
    if (unit == 1)
        return word.one;
    if (unit >= 2 && unit <= 4)
        return word.few;
    return word.many;
}

// Up to three digits in words, without the word after them.
QString hundredsText(int value, const Words &unitWords)
{
    QString text = QString::fromUtf8(hundreds[size_t(value / 100)]);
    const int lastTwo = value % 100;
    if (lastTwo >= 10 && lastTwo <= 19)
        return text + QString::fromUtf8(teens[size_t(lastTwo - 10)]);
    return text + QString::fromUtf8(tens[size_t(lastTwo / 10)]) + QString::fromUtf8(unitWords[size_t(value % 10)]);
}

// One group of three digits; group 0 is the roubles, 1 the thousands, 2 the millions.
QString groupText(int value, int group)
{
    // Empty thousands say nothing: "один миллион пять рублей".
    if (group == 1 && value == 0)
        return {};
    return hundredsText(value, group == 1 ? unitsFeminine : units)
           + QString::fromUtf8(wordFor(value, groupWords[size_t(group)]));
}

QString kopecksText(int kopecks)
{
    if (kopecks == 0)
        return QStringLiteral("00 копеек");
    const QString digits = QStringLiteral("%1 ").arg(kopecks, 2, 10, QLatin1Char('0'));
    const int last = kopecks % 10;
    if (last == 1 && kopecks != 11)
        return digits + QStringLiteral("копейка");
    if (last >= 2 && last <= 4 && (kopecks < 5 || kopecks > 14))
        return digits + QStringLiteral("копейки");
    return digits + QStringLiteral("копеек");
}

} // namespace

QString SumNumToFull(const Money &amount)
{
    // Whole kopecks first, half to even, so 0.995 becomes one rouble and not
    // "100 копеек"; the range is that of the rounded amount, so -0.003 is nothing.
    const std::int64_t kopecksTotal = amount.toKopecks().units() / (Money::Scale / 100);
    if (kopecksTotal < 0 || kopecksTotal >= std::int64_t(1000000000) * 100)
        throw DomainError(QStringLiteral("Сумму прописью можно написать только от 0 до 999 999 999,99, а не %1")
                              .arg(amount.toDisplayString()));

    // Nothing at all is written out in full, so a zero order reads as an
    // amount and not as a torn-off line.
    if (kopecksTotal == 0)
        return QStringLiteral("Ноль рублей 00 копеек");
    const std::int64_t roubles = kopecksTotal / 100;
    const std::array<int, 3> groups = {int(roubles % 1000), int(roubles / 1000 % 1000), int(roubles / 1000000)};
    QString text;
    int highest = 2;
    while (highest >= 0 && groups[size_t(highest)] == 0)
        --highest;
    // No roubles but some kopecks: only the kopecks, without "рублей".
    for (int group = highest; group >= 0; --group)
        text += groupText(groups[size_t(group)], group);
    return text + kopecksText(int(kopecksTotal % 100));
}

QString SumNumToFull(double amount)
{
    return SumNumToFull(Money::fromDouble(amount));
}

QString countInWords(int count)
{
    if (count < 0 || count > 999999)
        throw DomainError(QStringLiteral("Число прописью можно написать только от 0 до 999 999, а не %1").arg(count));
    if (count == 0)
        return QStringLiteral("ноль");
    QString text;
    if (const int thousands = count / 1000)
        text = hundredsText(thousands, unitsFeminine) + QString::fromUtf8(wordFor(thousands, groupWords[1]));
    return QString(text + hundredsText(count % 1000, units)).trimmed();
}
