#pragma once

#include "core/db/dataset.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

class TA7Rep;

// One placeholder of a printed list and the dataset field that fills it.
// `format`, when given, turns the field's value on a row into what is
// printed; it sees the whole row for fields that depend on another one.
struct BandField {
    using Format = std::function<QVariant(const QVariant &value, const QVariantList &row)>;
    QString marker;
    QString field;
    Format format = {};
};

// The band a row goes into, for lists whose groups and leaves look different.
using BandOfRow = std::function<QString(const QVariantList &row)>;

// For a catalogue tree: a row whose `groupField` holds 1 goes into the band
// "Group", any other into "Line".
BandOfRow groupOrLine(const Dataset &rows, QStringView groupField);

// Pastes a band for every row of `rows`, in their order, and fills its
// placeholders from `fields`. Every field is looked up before anything is
// pasted: a field the dataset lacks is a DomainError, never a blank column.
void pasteDatasetBands(TA7Rep &rep, const BandOfRow &bandOf, const Dataset &rows, const QList<BandField> &fields);
void pasteDatasetBands(TA7Rep &rep, const QString &band, const Dataset &rows, const QList<BandField> &fields);
