#pragma once

#include "catalogues/cash_articles.h"
#include "core/ui/edit_dialog.h"

class QLineEdit;
class QPlainTextEdit;

// "Статья прихода на кассе", for income and expense articles alike: the
// salon's code of the article, its name and a note of several lines.
class TfmAddEditArticle : public EditDialog
{
    Q_OBJECT
public:
    explicit TfmAddEditArticle(QWidget *parent = nullptr);

    void load(const ArticleData &article);
    ArticleData article() const;

private:
    QLineEdit *m_code;
    QLineEdit *m_name;
    QPlainTextEdit *m_note;
};
