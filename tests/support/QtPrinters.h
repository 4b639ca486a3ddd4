#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Texts in failure reports read as quoted text instead of byte dumps. GoogleTest
// finds a PrintTo by the argument's namespace, the global one for both. Every
// test source is compiled with this header (see CMakeLists.txt), because all
// sources of one test binary must print a type alike.
void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QStringList& texts, std::ostream* out);
