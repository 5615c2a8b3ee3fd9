/*
 * Builds the search panel from a line edit with its own clear button and a search button, and
 * hands the typed text to whoever handles searchRequested through text().
 */
#include "core/ui/search_box.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

SearchBox::SearchBox(const QString &caption, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_edit(new QLineEdit(this))
    , m_search(new QToolButton(this))
{
    m_edit->setObjectName("search");
    m_edit->setClearButtonEnabled(true);
    m_search->setObjectName("searchButton");
    m_search->setText(QStringLiteral("Поиск"));
    m_search->setToolTip(QStringLiteral("Поиск"));
    auto *layout = new QHBoxLayout(this);
    // The stretch factor of 1 gives the edit all spare width, while the button keeps its natural
    // size.
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_search);
    // The button and Enter raise the same signal, so a directory connects one handler for both.
    connect(m_search, &QToolButton::clicked, this, &SearchBox::searchRequested);
    connect(m_edit, &QLineEdit::returnPressed, this, &SearchBox::searchRequested);
}

QString SearchBox::text() const
{
    return m_edit->text();
}
