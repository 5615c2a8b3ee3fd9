#pragma once

#include "core/reports/a7rep.h"

#include <QElapsedTimer>
#include <QWidget>

class QLabel;

// TA7Progress: the small white window that shows a report being built, with
// the line the build has reached.
class TA7Progress : public QWidget, public ReportProgress
{
    Q_OBJECT
public:
    explicit TA7Progress(QWidget *parent = nullptr);
    void line(int currentLine) override;
    QString lineText() const;

private:
    QLabel *m_line;
    QElapsedTimer m_shown;
};
