#pragma once

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace jov {

struct DefaultData;

// "Setup Default Data": the three switches of the default data and their Off/On values, stamped
// onto a row whenever a frequency is confirmed in it. "Ok" keeps the choices for this run; they
// are written to defdata.ini at shutdown.
class DefaultDataDialog : public QDialog
{
    Q_OBJECT
public:
    explicit DefaultDataDialog(DefaultData &data, QWidget *parent = nullptr);
    void accept() override;

private:
    DefaultData &m_data;
    QCheckBox *m_switch[3] = {};
    QRadioButton *m_on[3] = {};
};

} // namespace jov
