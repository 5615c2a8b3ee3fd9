#pragma once

#include <QString>

class DocumentSink;
class TDM;

namespace EmployeeListDocument {

// The employee list, "Сведения об сотрудниках.xlsx": the salon's name over
// a heading, then one line per employee of the directory (dismissed ones
// included) with the personnel number, name, position, address, telephone,
// birthday and the dates of hiring and dismissal. Returns the file written.
QString print(const TDM &dm, DocumentSink *sink = nullptr);

} // namespace EmployeeListDocument
