#pragma once

#include <QString>

class OoxmlPackage;

// Where a finished document goes: it is saved into a folder under a readable
// name and handed to the user. The program opens it with the desktop's
// default application; tests and the command line only save it.
class DocumentSink
{
public:
    virtual ~DocumentSink() = default;

    // Saves the document as fileName in folder() (a number is added when the
    // name is taken), opens it, and returns the file written.
    virtual QString show(const OoxmlPackage &document, const QString &fileName);
    // Hands a saved document to the user.
    virtual void open(const QString &filePath) = 0;
    virtual QString folder() const;

    // The sink every document goes to unless a caller names another; until
    // the program installs its own it only saves into the output folder.
    static DocumentSink &current();
    static void setCurrent(DocumentSink *sink);

    // "Сведения о клиенте - Иванова Анна - 2024-05-01 14-30-05.xlsx": the
    // template's name, the subject and the moment, without characters that
    // a file name may not hold.
    static QString readableName(const QString &templateName, const QString &subject, const QString &suffix);
};

// Saves into a folder and opens nothing.
class SavingDocumentSink : public DocumentSink
{
public:
    explicit SavingDocumentSink(const QString &folder = {}) : m_folder(folder) {}
    void open(const QString &) override {}
    QString folder() const override;

private:
    QString m_folder;
};

// Saves every document to one given file (the command line's --out).
class FileDocumentSink : public DocumentSink
{
public:
    explicit FileDocumentSink(const QString &filePath) : m_filePath(filePath) {}
    QString show(const OoxmlPackage &document, const QString &fileName) override;
    void open(const QString &) override {}

private:
    QString m_filePath;
};
