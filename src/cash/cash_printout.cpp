/*
 * Fills a cash form from its Word template and saves it. The constructor opens the template, fill
 * pastes each marker's value in its place, and save writes the result to a file that is either
 * given or named after the template and subject. dateText and figures turn dates and amounts into
 * the text the markers take.
 */
#include "cash/cash_printout.h"

#include "core/errors.h"
#include "core/money.h"
#include "core/reports/document_sink.h"
#include "core/safe_file.h"

#include <QDir>
#include <QFileInfo>

CashPrintout::CashPrintout(DocumentSink *sink, const QString &templateName)
    : m_word(sink), m_sink(sink), m_template(templateName)
{
    // The || skips OpenDoc when CreateWord fails, and either failure throws with the template's
    // name.
    if (!m_word.CreateWord() || !m_word.OpenDoc(templateName))
        throw DomainError(QStringLiteral("Не удалось открыть шаблон «%1»!").arg(templateName));
}

void CashPrintout::fill(const Markers &markers)
{
    for (const auto &[marker, value] : markers)
        if (m_word.StartOfDoc() && m_word.FindTextDoc(marker))
            m_word.PasteTextDoc(value);
}

QString CashPrintout::save(const QString &subject, const QString &file)
{
    DocumentSink &sink = m_sink ? *m_sink : DocumentSink::current();
    QString path = file;
    if (path.isEmpty()) {
        const QDir folder(sink.folder());
        SafeFile::makePrivateFolder(folder.absolutePath());
        const QString name = DocumentSink::readableName(m_template, subject, QStringLiteral("docx"));
        path = folder.filePath(name);
        // This keeps an existing document from being overwritten: if "X.docx" is taken, it tries
        // "X (2).docx", then "X (3).docx", until a name is free.
        for (int n = 2; QFileInfo::exists(path); ++n)
            path = folder.filePath(QStringLiteral("%1 (%2).docx").arg(QFileInfo(name).completeBaseName()).arg(n));
    }
    m_word.VisibleWord(true);
    if (!m_word.SaveDocAs(QFileInfo(path).absoluteFilePath()))
        throw DomainError(QStringLiteral("Не удалось сохранить документ %1!").arg(path));
    return path;
}

QString CashPrintout::dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString CashPrintout::figures(const Money &amount)
{
    return amount.toString().replace(QLatin1Char('.'), QLatin1Char(','));
}
