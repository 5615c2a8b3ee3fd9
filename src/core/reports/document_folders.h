#pragma once

#include <QString>

// Where documents come from and where they go.
namespace DocumentFolders {

// The templates: TAVRENIX_TEMPLATES when set (tests, a development build),
// otherwise share/tavrenix/Templates beside the program's bin/ folder (an
// installed copy), otherwise the folder "Templates" beside the program.
QString templatesFolder();
// The full path of one template, "Сведения о клиенте.xlsx" for example.
QString templatePath(const QString &templateName);

// Where finished documents are saved before they are opened: "Tavrenix" in
// the user's documents folder.
QString outputFolder();

} // namespace DocumentFolders

// Removes the temporary documents that printing leaves in a folder, the files
// whose names match "tmp*.doc" or "tmp*.docx", descending into folders of such
// names; then removes the folder itself if that leaves it empty. Nothing is
// reported: a file that cannot be deleted stays. Start-up runs it over the
// output folder.
void DeleteDir(const QString &folder);
