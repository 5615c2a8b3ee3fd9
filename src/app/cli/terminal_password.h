#pragma once

#include <QString>

// Asks for a new password twice on standard input, without echo when it is
// a terminal; refuses with a DomainError when the two differ or the input
// ends first.
QString askNewPassword();
