/*
 * Counts live guards in depth, and each guard pushes one wait cursor that its destructor pops
 * again.
 */
#include "platform/ui/BusyPointer.h"

#include <QApplication>
#include <QCursor>

namespace {
int depth = 0;
}

BusyPointer::BusyPointer()
{
    ++depth;
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

BusyPointer::~BusyPointer()
{
    --depth;
    QApplication::restoreOverrideCursor();
}

bool BusyPointer::active()
{
    return depth > 0;
}
