#pragma once

#include "core/memory/easy_fill.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace jov {

class CommandHost;

// The Easy Fill window `easy2`: fills a range of channel numbers with ascending frequencies, a tag
// or a tag series, and the switch fields. Every "Apply" is one undo step.
class EasyFillDialog : public QDialog
{
    Q_OBJECT
public:
    // `from`..`to`: the channel numbers the window opens with.
    EasyFillDialog(CommandHost &host, int from, int to, QWidget *parent = nullptr);

    // The window's choices as Apply uses them.
    EasyFill choices() const;
    // Apply (as the button): false when the tables did not change.
    bool apply();

private:
    void changed();
    QRadioButton *addSwitch(QGridLayout *grid, int row, const QString &caption, const QString &off,
                            const QString &on, QCheckBox **tick, const QString &name);

    CommandHost &m_host;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QCheckBox *m_freqTick = nullptr;
    QLineEdit *m_start = nullptr;
    QComboBox *m_step = nullptr;
    QCheckBox *m_tagTick = nullptr;
    QLineEdit *m_tag = nullptr;
    QLabel *m_tagLength = nullptr;
    QCheckBox *m_series = nullptr;
    QCheckBox *m_trunkTick = nullptr;
    QCheckBox *m_delayTick = nullptr;
    QCheckBox *m_lockoutTick = nullptr;
    QCheckBox *m_recordTick = nullptr;
    QRadioButton *m_trunkOn = nullptr;
    QRadioButton *m_delayOn = nullptr;
    QRadioButton *m_lockoutOn = nullptr;
    QRadioButton *m_recordOn = nullptr;
    QPushButton *m_apply = nullptr;
};

} // namespace jov
