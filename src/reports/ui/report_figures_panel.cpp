#include "reports/ui/report_figures_panel.h"

#include "core/db/dataset_model.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int Gap = 18;   // between two figures of a line, so they never read as one

// A caption and its box side by side.
QWidget *figureWidget(const ReportFigure &figure, QLineEdit *box, QWidget *parent)
{
    auto *widget = new QWidget(parent);
    auto *layout = new QHBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(figure.caption, widget));
    layout->addWidget(box);
    widget->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return widget;
}

// Wide enough for its text in the box's own font, with room to spare, and
// never narrower than a box holding a million with kopecks. The frame and
// margins are what the box's own size hint adds to its seventeen x's.
void fitToText(QLineEdit *box)
{
    const QFontMetrics metrics(box->font());
    const int chrome = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    const int text = std::max(metrics.horizontalAdvance(box->text()), metrics.horizontalAdvance(QStringLiteral("0 000 000,00")));
    box->setFixedWidth(text + chrome + 12);
}

} // namespace

ReportFiguresPanel::ReportFiguresPanel(QWidget *parent)
    : QWidget(parent)
    , m_lines(new QVBoxLayout(this))
{
    setObjectName("figures");
    m_lines->setContentsMargins(4, 4, 4, 4);
    m_lines->setSpacing(4);
}

void ReportFiguresPanel::build(const QList<ReportFigure> &figures)
{
    QGroupBox *frame = nullptr;
    for (const ReportFigure &figure : figures) {
        auto *box = new QLineEdit(this);
        box->setObjectName(figure.key);
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setFocusPolicy(Qt::ClickFocus);
        m_boxes << box;
        if (figure.group.isEmpty()) {
            frame = nullptr;
            m_pieces << figureWidget(figure, box, this);
            continue;
        }
        if (!frame || frame->title() != figure.group) {
            frame = new QGroupBox(figure.group, this);
            frame->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            auto *inside = new QHBoxLayout(frame);
            inside->setContentsMargins(6, 2, 6, 4);
            inside->setSpacing(Gap);
            m_pieces << frame;
        }
        frame->layout()->addWidget(figureWidget(figure, box, frame));
    }
}

void ReportFiguresPanel::setFigures(const QList<ReportFigure> &figures)
{
    if (m_boxes.isEmpty())
        build(figures);
    for (int i = 0; i < figures.size() && i < m_boxes.size(); ++i) {
        m_boxes[i]->setText(DatasetModel::displayText(figures[i].value, figures[i].kind()));
        m_boxes[i]->setCursorPosition(0);
        fitToText(m_boxes[i]);
        // Everything around the box asks for its new width at once, not a
        // layout pass per level later.
        for (QWidget *around = m_boxes[i]->parentWidget(); around && around != this; around = around->parentWidget()) {
            around->layout()->invalidate();
            around->updateGeometry();
        }
    }
    m_breaks.clear();   // the widths changed: lay the lines out again
    arrange();
    // Place the grown boxes now rather than a layout pass per level later,
    // so no box is ever drawn over its neighbour.
    m_lines->invalidate();
    m_lines->activate();
}

QLineEdit *ReportFiguresPanel::box(const QString &key) const
{
    for (QLineEdit *box : m_boxes)
        if (box->objectName() == key)
            return box;
    return nullptr;
}

void ReportFiguresPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ReportFiguresPanel::arrange()
{
    // As many pieces a line as the width takes, right aligned like the boxes.
    const int room = std::max(1, width() - m_lines->contentsMargins().left() - m_lines->contentsMargins().right());
    QList<int> breaks;
    int used = 0;
    for (int i = 0; i < m_pieces.size(); ++i) {
        const int piece = m_pieces[i]->sizeHint().width();
        if (breaks.isEmpty() || used + Gap + piece > room) {
            breaks << i;
            used = piece;
        } else {
            used += Gap + piece;
        }
    }
    // The panel may be narrowed down to its widest piece; the lines follow.
    int widest = 0;
    for (QWidget *piece : m_pieces)
        widest = std::max(widest, piece->sizeHint().width());
    setMinimumWidth(widest + m_lines->contentsMargins().left() + m_lines->contentsMargins().right());
    if (breaks == m_breaks)
        return;
    m_breaks = breaks;
    while (QLayoutItem *item = m_lines->takeAt(0)) {
        if (QLayout *line = item->layout()) {
            while (QLayoutItem *inner = line->takeAt(0))
                delete inner;   // the pieces themselves stay, children of the panel
        }
        delete item;
    }
    for (int b = 0; b < breaks.size(); ++b) {
        auto *line = new QHBoxLayout;
        line->setSpacing(Gap);
        line->addStretch();
        const int end = b + 1 < breaks.size() ? breaks[b + 1] : int(m_pieces.size());
        for (int i = breaks[b]; i < end; ++i)
            line->addWidget(m_pieces[i]);
        m_lines->addLayout(line);
    }
}
