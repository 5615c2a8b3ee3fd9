/*
 * Builds the «О программе» dialog: the program name in a larger bold font, the version line and
 * one «ОК» button, in a layout fixed to its contents' size. The version line is computed in the
 * constructor and again on every showing, so the date follows the program file even when the
 * dialog object lives on between showings.
 */
#include "core/ui/about_dialog.h"

#include "core/ui/dialog_frame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

TfmAbout::TfmAbout(QWidget *parent)
    : QDialog(parent)
    , m_version(new QLabel(this))
{
    setObjectName("fmAbout");
    setWindowTitle(QStringLiteral("О программе"));
    plainTitleBar(this);
    auto *name = new QLabel(QStringLiteral("Программа управления Tavrenix"), this);
    QFont big = name->font();
    // The name is 1.4 times its label's default point size: a 9 pt font becomes 12.6 pt.
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    name->setFont(big);
    m_version->setObjectName("version");
    m_version->setText(versionLine());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(name, 0, Qt::AlignHCenter);
    layout->addWidget(m_version, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(dialogButtons(this, QStringLiteral("ОК")));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfmAbout::versionLine()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    // A program file that cannot be found falls back to the fixed date 30.12.1899, so the line
    // always ends with a printed date instead of nothing.
    const QDate written = program.exists() ? program.lastModified().date() : QDate(1899, 12, 30);
    return QStringLiteral("Версия ") + QStringLiteral(TAVRENIX_VERSION) + QStringLiteral(" от ")
        + written.toString(QStringLiteral("dd.MM.yyyy"));
}

void TfmAbout::showEvent(QShowEvent *event)
{
    m_version->setText(versionLine());
    // The layout is activated before showing, so the fixed-size dialog fits a version line that
    // may now be longer or shorter.
    layout()->activate();
    QDialog::showEvent(event);
}
