/*
 * A small frameless tool window that stays on top and shows how many lines a report build has
 * reached. The constructor centres it and paints it at once, and line updates the count while
 * letting it redraw at most every 100 ms.
 */
#include "core/ui/report_progress_window.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>

TA7Progress::TA7Progress(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool)
{
    setObjectName(QStringLiteral("TA7Progress"));
    setFixedSize(150, 90);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    // The white background takes effect because autoFillBackground is set above.
    setPalette(white);

    // Each label is 100×16 at a fixed spot in the 150×90 window, with its text centred.
    const auto label = [this](const QString &text, int left, int top, const char *name) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignCenter);
        l->setGeometry(left, top, 100, 16);
        return l;
    };
    label(QStringLiteral("Building report"), 15, 20, "title");
    m_line = label(QString(), 30, 40, "line");
    // The sheet count is fixed text that nothing here updates.
    label(QStringLiteral("Sheet: 1"), 30, 60, "sheet");

    // Centred on the primary screen's available area; without a screen the window stays where it
    // was placed.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // Processing events paints the window before the build starts holding the thread.
    QApplication::processEvents();
    // The 100 ms intervals are counted from this first paint.
    m_shown.start();
}

void TA7Progress::line(int currentLine)
{
    // The text is updated on every call, so lineText returns the latest line even between redraws.
    m_line->setText(QStringLiteral("Line: %1").arg(currentLine));
    // A build of thousands of lines takes a fraction of a second: redraw a
    // few times a second rather than on every band.
    if (m_shown.elapsed() >= 100) {
        QApplication::processEvents();
        // Restarting begins the next 100 ms interval.
        m_shown.restart();
    }
}

QString TA7Progress::lineText() const
{
    return m_line->text();
}
