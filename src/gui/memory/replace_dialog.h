#pragma once

#include <QDialog>

class QLineEdit;
class QRadioButton;

namespace jov {

class CommandHost;

// The tag replacement dialog `vervang` ("Find and Replace Tag"). Each "Apply" is one undo step.
class ReplaceDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ReplaceDialog(CommandHost &host, QWidget *parent = nullptr);

    // "Apply": true when tags changed.
    bool apply();

private:
    CommandHost &m_host;
    QLineEdit *m_find = nullptr;
    QLineEdit *m_replace = nullptr;
    QRadioButton *m_allBanks = nullptr;
};

} // namespace jov
