#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;
struct FindHit;

// The search dialog `find` ("Find Data"): frequency or tag text in the current bank or all banks.
// Each "Find >>" continues after the last hit; the choices live in the settings findoptie0/1.
class FindDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FindDialog(CommandHost &host, QWidget *parent = nullptr);

    // One press of "Find >>": true when a channel was found.
    bool findNext();
    // The three result labels.
    QStringList resultTexts() const;

private:
    void restart();
    void showHit(const FindHit &hit);

    CommandHost &m_host;
    QLineEdit *m_text = nullptr;
    QRadioButton *m_frequency = nullptr;
    QRadioButton *m_comments = nullptr;
    QRadioButton *m_currentBank = nullptr;
    QRadioButton *m_allBanks = nullptr;
    QLabel *m_result[3] = {};
    int m_lastPosition = 0;
};

} // namespace jov
