#pragma once

#include <QString>

class Money;

// The amount of a cash order in Russian words: the roubles in words, then the
// kopecks in two digits, "одна тысяча двести тридцать четыре рубля 50 копеек".
// Zero is "Ноль рублей 00 копеек"; below a rouble only the kopecks are
// written, "05 копеек". The amount is first rounded to whole kopecks, half
// to even. Amounts below 0 or from a milliard up have no words: DomainError.
QString SumNumToFull(const Money &amount);
QString SumNumToFull(double amount);
