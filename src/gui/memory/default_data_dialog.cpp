/*
 * Edits a DefaultData in place through three rows (trunk, delay and lockout), each a check box and
 * an Off/On radio pair. The constructor copies the sw and val entries into the widgets, and only
 * accept writes them back, so Cancel leaves the data as it was.
 */
#include "gui/memory/default_data_dialog.h"

#include "core/settings/state_files.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace jov {

DefaultDataDialog::DefaultDataDialog(DefaultData &data, QWidget *parent)
    : QDialog(parent), m_data(data)
{
    setObjectName(QStringLiteral("defdata"));
    setWindowTitle(QStringLiteral("Setup Default Data"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    // Row i of these tables, the widget arrays and data.sw/data.val all share index i, so the
    // order here fixes which entry each row edits.
    static const char *const captions[3] = {"Trunk:", "Delay Time:", "Lockout:"};
    static const char *const names[3] = {"trunk", "delay", "lockout"};
    for (int i = 0; i < 3; ++i) {
        m_switch[i] = new QCheckBox(QLatin1String(captions[i]), this);
        m_switch[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("Switch"));
        auto *off = new QRadioButton(QStringLiteral("Off"), this);
        off->setObjectName(QLatin1String(names[i]) + QStringLiteral("Off"));
        m_on[i] = new QRadioButton(QStringLiteral("On"), this);
        m_on[i]->setObjectName(QLatin1String(names[i]) + QStringLiteral("On"));
        // A group per row makes each Off/On pair exclusive on its own; without it, all six radio
        // buttons share the dialog as parent and would be exclusive together.
        auto *group = new QButtonGroup(this);
        group->addButton(off);
        group->addButton(m_on[i]);
        // Only the value 1 reads as ticked or On; any other stored value shows as unticked or Off.
        m_switch[i]->setChecked(data.sw[size_t(i)] == 1);
        (data.val[size_t(i)] == 1 ? m_on[i] : off)->setChecked(true);
        // The pair starts enabled only if its switch is ticked; the two connections below keep it
        // in step afterwards.
        off->setEnabled(m_switch[i]->isChecked());
        m_on[i]->setEnabled(m_switch[i]->isChecked());
        connect(m_switch[i], &QCheckBox::toggled, off, &QWidget::setEnabled);
        connect(m_switch[i], &QCheckBox::toggled, m_on[i], &QWidget::setEnabled);
        grid->addWidget(m_switch[i], i, 0);
        grid->addWidget(off, i, 1);
        grid->addWidget(m_on[i], i, 2);
    }
    layout->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("okButton"));
    QPushButton *cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &DefaultDataDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void DefaultDataDialog::accept()
{
    for (int i = 0; i < 3; ++i) {
        // Both entries are written as 0 or 1, and a row's Off/On choice is stored even while its
        // switch is unticked.
        m_data.sw[size_t(i)] = m_switch[i]->isChecked() ? 1 : 0;
        m_data.val[size_t(i)] = m_on[i]->isChecked() ? 1 : 0;
    }
    QDialog::accept();
}

} // namespace jov
