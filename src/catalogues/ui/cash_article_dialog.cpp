/*
 * The edit dialog of a cash article. load() fills three fields from an ArticleData, and article()
 * reads them back in the same order: code, name, note. The two single-line fields are limited to
 * the lengths of their SARTICLE columns; the note is not.
 */
#include "catalogues/ui/cash_article_dialog.h"

#include "core/ui/column_limit.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

TfmAddEditArticle::TfmAddEditArticle(QWidget *parent)
    : EditDialog(QStringLiteral("Статья прихода на кассе"), parent)
    , m_code(new QLineEdit(this))
    , m_name(new QLineEdit(this))
    , m_note(new QPlainTextEdit(this))
{
    setObjectName("fmAddEditArticle");
    m_code->setObjectName("code");
    // The code's length is bounded by the ArticleKod column of SARTICLE, the same way the name is
    // bounded two lines below.
    limitToColumn(m_code, QStringLiteral("SARTICLE"), QStringLiteral("ArticleKod"));
    m_name->setObjectName("name");
    m_name->setMinimumWidth(360);
    limitToColumn(m_name, QStringLiteral("SARTICLE"), QStringLiteral("ArticleName"));
    // A note longer than its column is refused by the save, naming the field.
    m_note->setObjectName("note");
    // Tab moves to the next control instead of typing a tab character into the note.
    m_note->setTabChangesFocus(true);
    // Tall enough for four lines of the current font, plus 12 pixels for the frame and margins.
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 4 + 12);

    QFormLayout *fields = form();
    fields->addRow(QStringLiteral("Код:"), m_code);
    fields->addRow(QStringLiteral("Название:"), m_name);
    fields->addRow(QStringLiteral("Примечание:"), m_note);
}

void TfmAddEditArticle::load(const ArticleData &article)
{
    m_code->setText(article.ArticleKod);
    m_name->setText(article.ArticleName);
    m_note->setPlainText(article.ArticlePrim);
    // The code field takes focus for a new article and an edited one alike.
    m_code->setFocus();
}

ArticleData TfmAddEditArticle::article() const
{
    // Brace order must match the field order of ArticleData: code, name, note.
    return {m_code->text(), m_name->text(), m_note->toPlainText()};
}
