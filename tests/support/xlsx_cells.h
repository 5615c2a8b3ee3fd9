#pragma once

#include <QList>
#include <QMap>
#include <QString>

// The first sheet of a written workbook as a test reads it back: the text
// of every cell by reference ("B5"), inline strings and values as stored.
struct XlsxCells {
    QMap<QString, QString> cells;
    int rows = 0;   // the last row that holds a cell

    QString at(const QString &ref) const { return cells.value(ref); }
    // Column A of rows 1..rows: the band each output row was copied from.
    QStringList bands() const;

    static XlsxCells read(const QString &path);
};
