#pragma once

#include <QString>
#include <QtGlobal>

class QWidget;

// A new document left with the number its window proposed is saved under
// the next free one when another workstation took that number meanwhile
// (Counters::take); the user is told which number the document got.
namespace NumberNotice {

// Says `text`, with %1 the number in the window and %2 the one saved, when
// the two differ; else says nothing.
void tell(QWidget *parent, qint64 entered, qint64 saved, const QString &text);

} // namespace NumberNotice
