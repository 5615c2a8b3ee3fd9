/*
 * Edits a Word document in memory through a cursor-like selection. OpenDoc loads the package,
 * follows the package relationships to the main part, and parses it with its headers and footers
 * into stories; story 0 is always the main part. The selection holds a story index, a paragraph
 * node and a start and end offset into that paragraph's text. FindTextDoc moves the selection
 * forward through the stories in order, and PasteTextDoc or DeleteRow edit at it. The table calls
 * address the main story's tables, rows and cells by 1-based number. Edits live only in the parsed
 * trees until SaveDocAs writes every story back into the package.
 */
#include "core/reports/word_document.h"

#include "core/reports/document_folders.h"
#include "core/reports/document_sink.h"
#include "core/reports/ooxml_package.h"
#include "core/reports/ooxml_xml.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <exception>

using OoxmlXml::str;

namespace {

// Compares the qualified name, prefix included, so "w:p" matches only elements written with the
// "w" prefix.
bool named(pugi::xml_node node, const char *name)
{
    return std::strcmp(node.name(), name) == 0;
}

// The paragraphs of a story in reading order, nested ones (text boxes, table
// cells) included. The fallback copy of a text box, kept for old readers,
// is left out: its twin in the preferred branch is the one searched.
void collectParagraphs(pugi::xml_node node, std::vector<pugi::xml_node> &out)
{
    OoxmlXml::walkBelow(node, [&](pugi::xml_node child) {
        if (named(child, "mc:Fallback"))
            return false;
        if (named(child, "w:p"))
            out.push_back(child);
        return true;
    });
}

std::vector<pugi::xml_node> paragraphsOf(pugi::xml_node root)
{
    std::vector<pugi::xml_node> out;
    collectParagraphs(root, out);
    return out;
}

// One w:t of a paragraph and where its text sits in the paragraph's text.
struct Piece {
    // The w:t element itself; its text is rewritten or removed, while the run around it is left
    // alone.
    pugi::xml_node t;
    // Offset of the first character, counted in QString units, within the paragraph text that
    // paragraphText() builds.
    int start;
    QString text;
};

// offset runs across the whole walk, so each piece's start is the total length of the pieces
// before it.
void collectPieces(pugi::xml_node node, std::vector<Piece> &out, int &offset)
{
    OoxmlXml::walkBelow(node, [&](pugi::xml_node child) {
        // Nested paragraphs have their own text; deleted revisions and the
        // fallback copy of a text box are not read.
        if (named(child, "w:p") || named(child, "mc:Fallback") || named(child, "w:del"))
            return false;
        // Only w:t text counts, so tabs, breaks and fields add nothing to the offsets a search
        // finds.
        if (named(child, "w:t")) {
            const QString text = str(child.text().get());
            out.push_back({child, offset, text});
            offset += int(text.size());
            return false;
        }
        return true;
    });
}

std::vector<Piece> piecesOf(pugi::xml_node paragraph)
{
    std::vector<Piece> out;
    int offset = 0;
    collectPieces(paragraph, out, offset);
    return out;
}

// The text that FindTextDoc searches and that selection offsets refer to.
QString paragraphText(pugi::xml_node paragraph)
{
    QString text;
    for (const Piece &p : piecesOf(paragraph))
        text += p.text;
    return text;
}

// Replaces characters start..end of a paragraph's text by `text`, which goes
// into the run that held the first replaced character: it keeps that run's
// formatting, and the other runs lose only the replaced characters.
void replaceInParagraph(pugi::xml_node paragraph, int start, int end, const QString &text)
{
    std::vector<Piece> pieces = piecesOf(paragraph);
    bool placed = false;
    for (Piece &p : pieces) {
        const int pieceEnd = p.start + int(p.text.size());
        // With pieces "ab" (0..2) and "cd" (2..4), replacing 1..3 by "X" makes the first piece
        // "aX" and the second "d". An insertion where start == end == 2 goes at the end of "ab"
        // rather than at the start of "cd".
        const bool holdsStart = !placed && start >= p.start && (start < pieceEnd || (start == pieceEnd && start == end));
        if (holdsStart) {
            const int cutEnd = std::min(end, pieceEnd);
            OoxmlXml::setText(p.t, p.text.left(start - p.start) + text + p.text.mid(cutEnd - p.start));
            placed = true;
            continue;
        }
        // Pieces lying wholly before or after the replaced range keep their text.
        if (pieceEnd <= start || p.start >= end)
            continue;
        const int cutStart = std::max(start, p.start) - p.start;
        const int cutEnd = std::min(end, pieceEnd) - p.start;
        const QString rest = p.text.left(cutStart) + p.text.mid(cutEnd);
        // Only the emptied w:t is removed; its run, with any formatting, stays behind.
        if (rest.isEmpty())
            OoxmlXml::removeTree(p.t);
        else
            OoxmlXml::setText(p.t, rest);
    }
    // No piece held the start: the paragraph has no w:t, or start lies past its text.
    if (!placed && !text.isEmpty()) {
        // An empty paragraph: the text gets a run of its own with the paragraph's formatting.
        pugi::xml_node run = paragraph.append_child("w:r");
        if (pugi::xml_node mark = paragraph.child("w:pPr").child("w:rPr"))
            run.append_copy(mark);
        OoxmlXml::setText(run.append_child("w:t"), text);
    }
}

// Empties a table cell down to one paragraph with its formatting.
void clearCell(pugi::xml_node cell)
{
    // The cell properties and the first paragraph are kept; tables, other paragraphs and anything
    // else in the cell go.
    pugi::xml_node first = cell.child("w:p");
    for (pugi::xml_node child = cell.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!named(child, "w:tcPr") && child != first)
            OoxmlXml::removeTree(child);
        child = next;
    }
    if (!first)
        first = cell.append_child("w:p");
    // The first formatted run in document order, nested content included, supplies the formatting.
    pugi::xml_node runFormat = first.select_node(".//w:r/w:rPr").node();
    if (runFormat) {
        // The first run's formatting becomes the paragraph mark's, so text
        // written into the cell later looks like the text that was there.
        pugi::xml_node pPr = first.child("w:pPr") ? first.child("w:pPr") : first.prepend_child("w:pPr");
        // When the mark has no w:rPr, the handle is null and removeTree does nothing.
        OoxmlXml::removeTree(pPr.child("w:rPr"));
        pPr.append_copy(runFormat);
    }
    for (pugi::xml_node child = first.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!named(child, "w:pPr"))
            OoxmlXml::removeTree(child);
        child = next;
    }
}

// Copies the children so callers can index them; a null parent, such as a missing table, gives an
// empty list.
template <typename Node>
std::vector<pugi::xml_node> childrenNamed(Node parent, const char *name)
{
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child : parent.children(name))
        out.push_back(child);
    return out;
}

// Starts at the parent, so a node never counts as its own ancestor.
pugi::xml_node ancestor(pugi::xml_node node, const char *name)
{
    for (pugi::xml_node n = node.parent(); n; n = n.parent())
        if (named(n, name))
            return n;
    return {};
}

// Tables in document order; table(n) picks the n-th of these, counting from one.
void collectTables(pugi::xml_node node, std::vector<pugi::xml_node> &out)
{
    OoxmlXml::walkBelow(node, [&](pugi::xml_node child) {
        if (named(child, "mc:Fallback"))
            return false;
        if (named(child, "w:tbl")) {
            out.push_back(child);   // tables nested in its cells are not counted
            return false;
        }
        return true;
    });
}

} // namespace

WordDocument::WordDocument(DocumentSink *sink) : m_sink(sink) {}

WordDocument::~WordDocument() = default;

// Drops any open document, its stories and the selection; nothing is opened here.
bool WordDocument::CreateWord()
{
    m_package.reset();
    m_stories.clear();
    m_selection = {};
    m_visible = false;
    return true;
}

bool WordDocument::VisibleWord(bool visible)
{
    m_visible = visible;
    return true;
}

bool WordDocument::OpenDoc(const QString &path)
{
    try {
        // A relative path names a file in the templates folder.
        const QString file = QFileInfo(path).isAbsolute() ? path : DocumentFolders::templatePath(path);
        auto package = std::make_unique<OoxmlPackage>(OoxmlPackage::load(file));
        // The empty source name reads the package-level "_rels/.rels".
        const QStringList main = OoxmlXml::targetsByType(*package, QString(), QStringLiteral("/officeDocument"));
        if (main.isEmpty())
            return false;
        std::vector<Story> stories;
        // The main part comes first, so it becomes story 0, the one StartOfDoc, table() and
        // bodyText() use.
        QStringList parts{main.first()};
        parts += OoxmlXml::targetsByType(*package, main.first(), QStringLiteral("/header"));
        parts += OoxmlXml::targetsByType(*package, main.first(), QStringLiteral("/footer"));
        for (const QString &part : parts) {
            Story story{part, std::make_unique<pugi::xml_document>(), {}};
            OoxmlXml::parsePart(*story.doc, *package, part);
            story.root = story.doc->document_element();
            stories.push_back(std::move(story));
        }
        if (!named(stories.front().root, "w:document"))
            return false;
        // Members change only after every part has parsed, so a failed open leaves any earlier
        // document as it was.
        m_package = std::move(package);
        m_stories = std::move(stories);
        return StartOfDoc();
    } catch (const std::exception &) {
        return false;
    }
}

bool WordDocument::SaveDocAs(const QString &path)
{
    if (!isOpen())
        return false;
    try {
        DocumentSink &sink = m_sink ? *m_sink : DocumentSink::current();
        // A relative path is placed in the sink's folder; the sink given at construction is used
        // when set, the current one otherwise.
        const QString file = QFileInfo(path).isAbsolute() ? path : QDir(sink.folder()).filePath(path);
        // The parsed trees are written back on every save, so the package always matches the edits
        // made so far.
        for (const Story &story : m_stories)
            m_package->setPart(story.part, OoxmlXml::serialize(*story.doc));
        m_package->save(file);
        if (m_visible)
            sink.open(file);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool WordDocument::StartOfDoc()
{
    if (!isOpen())
        return false;
    const std::vector<pugi::xml_node> paragraphs = paragraphsOf(m_stories.front().root);
    // An empty range at offset 0 of the first main paragraph, so the first search covers the whole
    // document.
    m_selection = {0, paragraphs.empty() ? pugi::xml_node() : paragraphs.front(), 0, 0};
    return true;
}

bool WordDocument::FindTextDoc(const QString &text)
{
    if (!isOpen() || text.isEmpty())
        return false;
    // Later stories are searched from their first paragraph; earlier ones are never searched
    // again.
    for (size_t story = m_selection.story; story < m_stories.size(); ++story) {
        const std::vector<pugi::xml_node> paragraphs = paragraphsOf(m_stories[story].root);
        size_t first = 0;
        int from = 0;
        if (story == m_selection.story && m_selection.paragraph) {
            const auto at = std::find(paragraphs.begin(), paragraphs.end(), m_selection.paragraph);
            // When the selected paragraph is gone from the story, the search restarts at its first
            // paragraph.
            first = at == paragraphs.end() ? 0 : size_t(at - paragraphs.begin());
            from = at == paragraphs.end() ? 0 : m_selection.end;
        }
        // Only the selected paragraph is searched from the selection's end; later ones from offset
        // 0. A match must lie inside a single paragraph.
        for (size_t i = first; i < paragraphs.size(); ++i, from = 0) {
            const int found = int(paragraphText(paragraphs[i]).indexOf(text, from));
            if (found >= 0) {
                m_selection = {story, paragraphs[i], found, found + int(text.size())};
                return true;
            }
        }
    }
    return false;
}

void WordDocument::replaceSelection(const QString &text)
{
    pugi::xml_node paragraph = m_selection.paragraph;
    // The old text is kept before it is replaced, since the fallback twin is found by that text.
    const QString selected = paragraphText(paragraph).mid(m_selection.start, m_selection.end - m_selection.start);
    replaceInParagraph(paragraph, m_selection.start, m_selection.end, text);
    // The end moves past the new text, so a following search cannot find a match inside what was
    // just pasted.
    m_selection.end = m_selection.start + int(text.size());

    // A text box is kept twice, for new readers and for old ones: the old
    // readers' copy gets the same change.
    if (selected.isEmpty())
        return;
    // The nearest mc:Choice ancestor is used; its sibling mc:Fallback holds the copy, and a
    // missing one leaves nothing to change.
    for (pugi::xml_node n = paragraph.parent(); n; n = n.parent()) {
        if (!named(n, "mc:Choice"))
            continue;
        pugi::xml_node fallback = n.parent().child("mc:Fallback");
        std::vector<pugi::xml_node> twins;
        collectParagraphs(fallback, twins);
        // Only the first twin paragraph containing the old text, and only its first occurrence, is
        // changed.
        for (pugi::xml_node twin : twins) {
            const int at = int(paragraphText(twin).indexOf(selected));
            if (at >= 0) {
                replaceInParagraph(twin, at, at + int(selected.size()), text);
                break;
            }
        }
        break;
    }
}

bool WordDocument::PasteTextDoc(const QString &text)
{
    if (!isOpen() || !m_selection.paragraph)
        return false;
    replaceSelection(text);
    return true;
}

// Deletes the selected text and then the one character after it; at the end of a paragraph, that
// character is the paragraph break.
bool WordDocument::DeleteRow()
{
    if (!isOpen() || !m_selection.paragraph)
        return false;
    replaceSelection(QString());
    pugi::xml_node paragraph = m_selection.paragraph;
    const QString text = paragraphText(paragraph);
    // With "#row# tail" selected on "#row#", the text becomes " tail", and the leading space is
    // then deleted.
    if (m_selection.start < text.size()) {
        replaceInParagraph(paragraph, m_selection.start, m_selection.start + 1, QString());
        return true;
    }
    // The character after the marker is the end of its paragraph.
    pugi::xml_node next = paragraph.next_sibling();
    // Whitespace text between elements is kept by parse(), so it is skipped to reach the next
    // element.
    while (next && next.type() != pugi::node_element)
        next = next.next_sibling();
    if (text.isEmpty()) {
        // The paragraph is the marker's line: it goes, unless it is the last
        // one a cell or the body must keep.
        if (next && named(next, "w:p")) {
            // The selection moves on before the paragraph is removed, so it never points at a
            // removed node.
            m_selection = {m_selection.story, next, 0, 0};
            OoxmlXml::removeTree(paragraph);
        }
        return true;
    }
    // When a table, section properties or nothing follows, no paragraph is joined, and the
    // selection just collapses.
    if (next && named(next, "w:p")) {
        // The next paragraph joins this one.
        for (pugi::xml_node child = next.first_child(); child; child = child.next_sibling())
            if (!named(child, "w:pPr"))
                paragraph.append_copy(child);
        OoxmlXml::removeTree(next);
    }
    m_selection.end = m_selection.start;
    return true;
}

pugi::xml_node WordDocument::table(int number) const
{
    if (!isOpen() || number < 1)
        return {};
    std::vector<pugi::xml_node> tables;
    collectTables(m_stories.front().root, tables);
    // Numbers past the last table give a null node, which the callers turn into false through
    // empty row lists.
    return size_t(number) <= tables.size() ? tables[size_t(number - 1)] : pugi::xml_node();
}

bool WordDocument::SetTextToTable(int tableNumber, int row, int column, const QString &text)
{
    const pugi::xml_node tbl = table(tableNumber);
    const std::vector<pugi::xml_node> rows = childrenNamed(tbl, "w:tr");
    if (row < 1 || size_t(row) > rows.size())
        return false;
    const std::vector<pugi::xml_node> cells = childrenNamed(rows[size_t(row - 1)], "w:tc");
    if (column < 1 || size_t(column) > cells.size())
        return false;
    const pugi::xml_node cell = cells[size_t(column - 1)];
    // clearCell moves the first run's formatting onto the paragraph mark, and the empty paragraph
    // then gets a new run copying that mark, so the new text is formatted as the old was. Empty
    // text adds no run.
    clearCell(cell);
    replaceInParagraph(cell.child("w:p"), 0, 0, text);
    return true;
}

bool WordDocument::GetSelectionTable()
{
    return isOpen() && m_selection.paragraph && ancestor(m_selection.paragraph, "w:tc");
}

// The table number is ignored; the position comes from the selection's innermost enclosing cell,
// both counted from one.
bool WordDocument::GetColumnRowTable(int, int &column, int &row)
{
    if (!GetSelectionTable())
        return false;
    const pugi::xml_node cell = ancestor(m_selection.paragraph, "w:tc");
    const pugi::xml_node tableRow = cell.parent();
    const std::vector<pugi::xml_node> cells = childrenNamed(tableRow, "w:tc");
    const std::vector<pugi::xml_node> rows = childrenNamed(tableRow.parent(), "w:tr");
    column = int(std::find(cells.begin(), cells.end(), cell) - cells.begin()) + 1;
    row = int(std::find(rows.begin(), rows.end(), tableRow) - rows.begin()) + 1;
    return true;
}

bool WordDocument::InsertRowTableDoc(int tableNumber, int row)
{
    pugi::xml_node tbl = table(tableNumber);
    const std::vector<pugi::xml_node> rows = childrenNamed(tbl, "w:tr");
    if (row < 1 || size_t(row) > rows.size())
        return false;
    const pugi::xml_node before = rows[size_t(row - 1)];
    // The copy goes before the row it copies, so the new empty row takes number `row` and the
    // original moves to `row + 1`.
    pugi::xml_node added = tbl.insert_copy_before(before, before);
    for (pugi::xml_node cell : added.children("w:tc"))
        clearCell(cell);
    return true;
}

QString WordDocument::bodyText() const
{
    if (!isOpen())
        return {};
    QStringList lines;
    // Main story only, nested paragraphs included, one line each, with text boxes counted once.
    for (pugi::xml_node p : paragraphsOf(m_stories.front().root))
        lines << paragraphText(p);
    return lines.join(QLatin1Char('\n'));
}
