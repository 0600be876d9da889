/*
 * Edits the tag of every bank, Dummy included, one box per bank with a live character count beside
 * it, plus buttons that rewrite all boxes at once. m_boxes keeps the boxes in bank order, and both
 * forEachBox and accept rely on box b being bank b. Ok passes every box through stored_bank_name
 * and writes the results into the memory as one "Bank Tags" table command.
 */
#include "gui/memory/bank_names_dialog.h"

#include "core/document.h"
#include "core/memory/bank_ops.h"
#include "gui/shell/command_host.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

namespace jov {

namespace {

// Bank names refuse "," and the double quote, codes 26..31 and codes 127 and above.
class BankNameValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // Any one forbidden character makes the whole input Invalid, so the edit that would add it is
    // refused; there is no Intermediate state.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input) {
            const char16_t u = c.unicode();
            // For example, "A,B" and "Say \"hi\"" are both refused, while letters, digits and
            // spaces pass.
            if (c == u',' || c == u'"' || (u >= 26 && u <= 31) || u >= 127)
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

BankNamesDialog::BankNamesDialog(CommandHost &host, QWidget *parent) : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("banknamen"));
    setWindowTitle(QStringLiteral("Setup Bank Tags"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    QFont font = this->font();
    // When the host asks for a fixed tag font, the boxes use Courier New so tags line up as in
    // fixed-width columns.
    if (host.useFixedTagFont())
        font.setFamily(QStringLiteral("Courier New"));
    // One validator, owned by the dialog, serves all the boxes.
    auto *validator = new BankNameValidator(this);
    for (int b = 0; b < BankCount; ++b) {
        const QString caption =
            b == DummyBank ? QStringLiteral("Dummy") : QStringLiteral("Bank %1").arg(b + 1);
        auto *box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("bankName%1").arg(b));
        box->setMaxLength(16);
        box->setFont(font);
        box->setValidator(validator);
        auto *length = new QLabel(this);
        connect(box, &QLineEdit::textChanged, length,
                [length](const QString &t) { length->setText(QString::number(t.size())); });
        // Stored names longer than 16 characters are cut to the box's limit; the count beside the
        // box then shows the cut length.
        box->setText(host.document().bank(b).name.left(16));
        length->setText(QString::number(box->text().size()));
        grid->addWidget(new QLabel(caption, this), b, 0);
        grid->addWidget(box, b, 1);
        grid->addWidget(length, b, 2);
        m_boxes << box;
    }
    layout->addLayout(grid);

    auto *tools = new QHBoxLayout;
    auto *buttons = new QHBoxLayout;
    auto button = [this](QHBoxLayout *row, const QString &text, const QString &name) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setAutoDefault(false); // Enter in a box does nothing
        row->addWidget(b);
        return b;
    };
    connect(button(tools, QStringLiteral("Clear All"), QStringLiteral("clearAllButton")),
            &QPushButton::clicked, this,
            [this] { forEachBox([](int, const QString &) { return QString(); }); });
    connect(button(tools, QStringLiteral("Left"), QStringLiteral("leftButton")),
            &QPushButton::clicked, this,
            [this] { forEachBox([](int, const QString &t) { return left_bank_name(t); }); });
    connect(button(tools, QStringLiteral("Center"), QStringLiteral("centerButton")),
            &QPushButton::clicked, this,
            [this] { forEachBox([](int, const QString &t) { return center_bank_name(t); }); });
    connect(button(tools, QStringLiteral("Default"), QStringLiteral("defaultButton")),
            &QPushButton::clicked, this, [this] {
                // Default names depend only on the bank index, not on the box's text.
                forEachBox([](int b, const QString &) { return Document::default_bank_name(b); });
            });
    buttons->addStretch(1);
    connect(button(buttons, QStringLiteral("Ok"), QStringLiteral("okButton")),
            &QPushButton::clicked, this, &BankNamesDialog::accept);
    connect(button(buttons, QStringLiteral("Cancel"), QStringLiteral("cancelButton")),
            &QPushButton::clicked, this, &QDialog::reject);
    layout->addLayout(tools);
    layout->addLayout(buttons);
}

void BankNamesDialog::forEachBox(const std::function<QString(int, const QString &)> &f)
{
    // setText fires textChanged, so each count label follows the new text.
    for (int b = 0; b < m_boxes.size(); ++b)
        m_boxes[b]->setText(f(b, m_boxes[b]->text()));
}

void BankNamesDialog::accept()
{
    QStringList names;
    for (QLineEdit *box : m_boxes)
        names << stored_bank_name(box->text());
    // The names are captured by value; each bank b takes entry b, and m_boxes holds one box per
    // bank.
    m_host.runTableCommand(QStringLiteral("Bank Tags"), [names](Memory &mem, int) {
        for (int b = 0; b < BankCount; ++b)
            mem.banks[size_t(b)].name = names.value(b);
    });
    // The dialog closes after the command runs; accept does not check its result.
    QDialog::accept();
}

} // namespace jov
