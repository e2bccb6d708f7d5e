#pragma once
// Events for assistive tools that the toolkit's accessibility bridge passes on without what they
// tell. The bridge of Qt 6.4 sends a changed description with the object in place of the new
// text, where a screen reader speaks the event's text (orca 43 fails on the object and says
// nothing). While the bridge is on the accessibility bus, such a change is sent on the bridge's
// connection as the desktop's other toolkits send it: "object:property-change:
// accessible-description" from the object's path, with the new description as its value.
// Without a bridge on the bus the toolkit's own event is sent, for whoever listens in the
// program.
class QAccessibleEvent;

namespace qtp {

// Tells that the description of the object `changed` names (a widget's, or its child's) changed.
void TellDescriptionChanged(QAccessibleEvent& changed);

}  // namespace qtp
