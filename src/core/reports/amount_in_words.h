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

// A count of things named by a masculine noun in words, as a form writes
// the number of documents: "ноль", "один", "двадцать два", "сто пять".
// Counts from 0 to 999 999; others are refused with a DomainError.
QString countInWords(int count);
