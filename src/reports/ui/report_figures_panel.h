#pragma once

#include "reports/management_reports.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QVBoxLayout;

// The figures under a report: each a caption and a read-only box, right
// aligned, the figures of one group ("Итого приход:") framed together. A box
// is always wide enough for its whole figure, so a large sum never loses its
// leading digits; the figures flow onto as many lines as the width needs.
class ReportFiguresPanel : public QWidget
{
    Q_OBJECT
public:
    explicit ReportFiguresPanel(QWidget *parent = nullptr);

    // Shows `figures`; the boxes are made on the first call and filled after.
    void setFigures(const QList<ReportFigure> &figures);
    // The box of a figure by its key (its object name), null when none.
    QLineEdit *box(const QString &key) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build(const QList<ReportFigure> &figures);
    void arrange();

    QVBoxLayout *m_lines;
    QList<QWidget *> m_pieces;   // a lone figure or a framed group, in order
    QList<QLineEdit *> m_boxes;
    QList<int> m_breaks;         // the pieces that begin a line, as last arranged
};
