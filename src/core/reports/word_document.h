#pragma once

#include <QString>

#include <memory>
#include <vector>

#include <pugixml.hpp>

class DocumentSink;
class OoxmlPackage;

// The Word printouts (cash orders and their register) fill a .docx template
// through these operations. Each returns true on success and false on any
// failure, never throwing: a printout stops quietly when a template cannot
// be opened.
//
// There is one open document and a selection in it. A search starts at the
// end of the selection and looks through the body (text boxes included),
// then the headers and footers; a marker that Word split over several runs
// of text is found all the same and its replacement takes the formatting of
// the marker's first run. After VisibleWord(true), SaveDocAs hands the saved
// document to the DocumentSink to open.
class WordDocument
{
public:
    // Documents are opened through `sink`, or DocumentSink::current() when none is given.
    explicit WordDocument(DocumentSink *sink = nullptr);
    ~WordDocument();
    WordDocument(const WordDocument &) = delete;
    WordDocument &operator=(const WordDocument &) = delete;

    // Starts afresh: no document, not visible.
    bool CreateWord();
    bool VisibleWord(bool visible);
    // Opens a .docx: a file name is looked for in the templates folder, a
    // full path is taken as it is.
    bool OpenDoc(const QString &path);
    // Saves the document: a file name goes into the sink's folder.
    bool SaveDocAs(const QString &path);

    // An empty selection at the start of the body.
    bool StartOfDoc();
    // Finds the next occurrence of text after the selection and selects it.
    bool FindTextDoc(const QString &text);
    // Replaces the selected text by text and selects the new text.
    bool PasteTextDoc(const QString &text);
    // Deletes the selection and the character after it: a marker alone on its
    // line takes the line with it.
    bool DeleteRow();

    // Tables of the body count from 1 in document order; rows and columns
    // (cells of a row) from 1.
    bool SetTextToTable(int table, int row, int column, const QString &text);
    bool GetSelectionTable();
    bool GetColumnRowTable(int table, int &column, int &row);
    // Inserts an empty row, formatted like row `row`, before it: the new row gets the number `row`.
    bool InsertRowTableDoc(int table, int row);

    // The text of the body, paragraphs joined by '\n' (tests and checks).
    QString bodyText() const;

private:
    struct Story {
        QString part;
        std::unique_ptr<pugi::xml_document> doc;
        pugi::xml_node root;
    };
    struct Selection {
        size_t story = 0;
        pugi::xml_node paragraph;
        int start = 0;
        int end = 0;
    };

    bool isOpen() const { return m_package != nullptr; }
    pugi::xml_node table(int number) const;
    void replaceSelection(const QString &text);

    DocumentSink *m_sink;
    std::unique_ptr<OoxmlPackage> m_package;
    std::vector<Story> m_stories;   // the body first, then headers and footers
    Selection m_selection;
    bool m_visible = false;
};
