#pragma once

#include <QChar>
#include <QKeyEvent>

#include <functional>

namespace jov {

// The typed character of a key press, or a null QChar for keys that type nothing printable
// (Backspace, Enter, arrows, Delete ...), which every box lets through.
inline QChar typedChar(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty() || (event->modifiers() & Qt::ControlModifier))
        return QChar();
    const QChar c = text.at(0);
    return c.unicode() >= 32 && c.unicode() != 127 ? c : QChar();
}

// True when the key press must be dropped by a box that accepts only `allowed` characters.
inline bool refusedKey(const QKeyEvent *event, const std::function<bool(QChar)> &allowed)
{
    const QChar c = typedChar(event);
    return !c.isNull() && !allowed(c);
}

inline bool isDigitOrFreqChar(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
}

inline bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace jov
