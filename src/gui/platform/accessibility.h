#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace jov {

// Screen readers and the keyboard, for a whole window at once.
//
// makeAccessible(window) walks every control of the window and
//  - gives a control without an accessible name the text of its label: a QLabel whose buddy it
//    is, else the label beside or above it in its layout (form row, grid cell to the left or
//    above, the item before it in a box layout; a tick box captioned "Name:" counts too); that
//    label also becomes its buddy, so the label's access key reaches it. A field in a table of
//    fields (column titles above, row labels in the first column) is "<title> <row>"; A control
//    with no label gets its tool tip, status tip or placeholder text, else the title of its group
//    box or the caption of its tab page; a button without text its tool tip;
//  - gives a control without a description its status tip (Qt already offers the tool tip);
//  - gives every captioned control (button, tick box, option, label of a field, tab page) an
//    access key of its own in the window, keeping the keys captions have where they do not
//    clash with an earlier one or the menu bar; a button whose caption is data (the grid's
//    option buttons) opts out with the property NoAccessKeyProperty;
//  - lets Tab reach a button that only the mouse could (tool bars excepted);
//  - puts the tab order in the visual order: top to bottom, then left to right, one container
//    (group box, frame, page) after the other.
// A window may call it itself after building its controls; installAccessibility() calls it for
// every window as it is shown, and again when a hidden part of it appears.
void makeAccessible(QWidget *window);

inline constexpr char NoAccessKeyProperty[] = "jovNoAccessKey";

// Once per program (the main window does it): every window gets makeAccessible when shown.
void installAccessibility();

// A label's text as a name: no access-key ampersands, no markup, no trailing colon.
QString accessibleLabelText(const QString &labelText);

} // namespace jov
