#include "platform/qt/QtAccessibleFactory.h"

#include <QAccessible>

#include "platform/qt/QtFieldAccessible.h"
#include "platform/qt/QtItemViewAccessible.h"

namespace qtp {

namespace {

// The kinds do not overlap: a widget is at most one of them. The class name the toolkit passes
// is not needed, as each kind is found by its type.
QAccessibleInterface* AccessibleFactory(const QString&, QObject* object) {
    if (auto* own = dynamic_cast<OwnAccessible*>(object))
        return own->MakeAccessible();
    if (QAccessibleInterface* field = MakeFieldAccessible(object))
        return field;
    return MakeItemViewAccessible(object);
}

}  // namespace

void InstallAccessibleFactory() {
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(AccessibleFactory);
        return true;
    }();
}

}  // namespace qtp
