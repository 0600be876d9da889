#pragma once

#include "core/document.h"

#include <QUndoCommand>

#include <functional>

namespace jov {

class MainWindow;

// One undo step: the whole memory before and after a commit. The memory is a value of implicitly
// shared texts, so a snapshot costs little more than its reference counts.
class SnapshotCommand : public QUndoCommand
{
public:
    template <typename Window>
    SnapshotCommand(Window *window, Memory before, Memory after)
        : m_restore([window](const Memory &m) { window->restoreMemory(m); }),
          m_before(std::move(before)), m_after(std::move(after))
    {
        setText(QStringLiteral("Edit"));
    }

    void undo() override { m_restore(m_before); }
    void redo() override
    {
        // The first redo is the push itself: the window already shows the new state.
        if (m_pushed)
            m_restore(m_after);
        m_pushed = true;
    }

private:
    std::function<void(const Memory &)> m_restore;
    Memory m_before;
    Memory m_after;
    bool m_pushed = false;
};

} // namespace jov
