/*
 * Collects an EasyFill set of choices and hands it to easy_fill through the host's table command.
 * The choices are a channel-number range, a start frequency and step, a tag or tag series, and
 * four optional switch fields. Every field edit calls changed, which enables Apply. apply reads
 * the fields with choices, disables Apply, rewrites the range boxes in order and within bounds,
 * and runs the fill as one named table command. Ok applies only while Apply is enabled, so Ok
 * right after Apply does not fill twice.
 */
#include "gui/memory/easy_fill_dialog.h"

#include "core/document.h"
#include "gui/shell/command_host.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace jov {

namespace {

// Tag characters the window accepts: 32..126 except " & < > @ [ \ ] ^ ` { | }.
class TagValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // The whole input is refused as soon as one character is outside the set, so typing or pasting
    // such a character has no effect. Empty text is Acceptable, and Intermediate is never
    // returned.
    State validate(QString &input, int &) const override
    {
        for (QChar c : input) {
            const char16_t u = c.unicode();
            if (u < 32 || u > 126 || u == 34 || u == 38 || u == 60 || u == 62 || u == 64 ||
                (u >= 91 && u <= 94) || u == 96 || (u >= 123 && u <= 125))
                return Invalid;
        }
        return Acceptable;
    }
};

} // namespace

EasyFillDialog::EasyFillDialog(CommandHost &host, int from, int to, QWidget *parent)
    : QDialog(parent), m_host(host)
{
    setObjectName(QStringLiteral("easy2"));
    setWindowTitle(QStringLiteral("Easy Fill"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);

    // Channel range.
    auto *range = new QGridLayout;
    // `\d*` allows an empty box. Empty text reads as 0 through toInt in choices, which apply then
    // raises to 1.
    const auto *digits =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), this);
    m_from = new QLineEdit(QString::number(from), this);
    m_from->setObjectName(QStringLiteral("fromChannel"));
    m_to = new QLineEdit(QString::number(to), this);
    m_to->setObjectName(QStringLiteral("toChannel"));
    for (QLineEdit *e : {m_from, m_to}) {
        e->setValidator(digits);
        e->setMaxLength(4);
        // textEdited fires only for user edits, not for setText, so the Default and All Channels
        // handlers call changed themselves.
        connect(e, &QLineEdit::textEdited, this, &EasyFillDialog::changed);
    }
    auto *defaults = new QPushButton(QStringLiteral("Default"), this);
    defaults->setObjectName(QStringLiteral("defaultButton"));
    auto *all = new QPushButton(QStringLiteral("All Channels"), this);
    all->setObjectName(QStringLiteral("allChannelsButton"));
    range->addWidget(new QLabel(QStringLiteral("From channel:"), this), 0, 0);
    range->addWidget(m_from, 0, 1);
    range->addWidget(defaults, 0, 2);
    range->addWidget(new QLabel(QStringLiteral("To channel:"), this), 1, 0);
    range->addWidget(m_to, 1, 1);
    range->addWidget(all, 1, 2);
    layout->addLayout(range);
    // Default fills the range with the first and last channel numbers of the bank the document
    // shows now.
    connect(defaults, &QPushButton::clicked, this, [this] {
        const int bank = m_host.document().currentBank;
        m_from->setText(QString::number(channel_number(bank, 1)));
        m_to->setText(QString::number(channel_number(bank, ChannelsPerBank)));
        changed();
    });
    // All Channels covers channel 1 to RealBankCount * ChannelsPerBank.
    connect(all, &QPushButton::clicked, this, [this] {
        m_from->setText(QStringLiteral("1"));
        m_to->setText(QString::number(RealBankCount * ChannelsPerBank));
        changed();
    });

    auto *fields = new QGridLayout;
    // Only the characters are checked, not that the text is a number. Start and step go into
    // EasyFill as text.
    const auto *freqChars =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9.]*")), this);
    m_freqTick = new QCheckBox(QStringLiteral("Frequency:"), this);
    m_freqTick->setObjectName(QStringLiteral("freqTick"));
    m_start = new QLineEdit(QStringLiteral("406.0000"), this);
    m_start->setObjectName(QStringLiteral("startFreq"));
    m_start->setValidator(freqChars);
    m_step = new QComboBox(this);
    m_step->setObjectName(QStringLiteral("stepList"));
    // The step list is editable, and currentTextChanged fires for typed text as well as for picks
    // from the list.
    m_step->setEditable(true);
    m_step->addItems({QStringLiteral("5.0"), QStringLiteral("6.25"), QStringLiteral("7.5"),
                      QStringLiteral("10.0"), QStringLiteral("12.5"), QStringLiteral("15.0"),
                      QStringLiteral("20.0"), QStringLiteral("25.0"), QStringLiteral("30.0"),
                      QStringLiteral("50.0"), QStringLiteral("100.0")});
    m_step->setCurrentText(QStringLiteral("10.0"));
    m_step->lineEdit()->setValidator(freqChars);
    fields->addWidget(m_freqTick, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("Start:"), this), 0, 1);
    fields->addWidget(m_start, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("Step:"), this), 0, 3);
    fields->addWidget(m_step, 0, 4);
    // These connections come after the initial values are set: changed uses m_apply, which is
    // created further down, so no signal may reach changed during construction.
    connect(m_start, &QLineEdit::textEdited, this, &EasyFillDialog::changed);
    connect(m_step, &QComboBox::currentTextChanged, this, &EasyFillDialog::changed);

    m_tagTick = new QCheckBox(QStringLiteral("Tag:"), this);
    m_tagTick->setObjectName(QStringLiteral("tagTick"));
    m_tag = new QLineEdit(this);
    m_tag->setObjectName(QStringLiteral("tagText"));
    // The length label counts characters up to this limit of 17. textChanged also fires on
    // setText, so the label follows any change.
    m_tag->setMaxLength(17);
    m_tag->setValidator(new TagValidator(this));
    m_tagLength = new QLabel(QStringLiteral("0"), this);
    m_series = new QCheckBox(QStringLiteral("Fill Series"), this);
    m_series->setObjectName(QStringLiteral("seriesTick"));
    fields->addWidget(m_tagTick, 1, 0);
    fields->addWidget(m_tag, 1, 1, 1, 2);
    fields->addWidget(m_tagLength, 1, 3);
    fields->addWidget(m_series, 1, 4);
    connect(m_tag, &QLineEdit::textChanged, this, [this](const QString &t) {
        m_tagLength->setText(QString::number(t.size()));
        changed();
    });

    // Rows 2 to 5 hold the four switch fields. Each call stores its tick box through the pointer
    // argument and returns the On button that choices reads.
    m_trunkOn = addSwitch(fields, 2, QStringLiteral("Trunk:"), QStringLiteral("Off"),
                          QStringLiteral("On"), &m_trunkTick, QStringLiteral("trunk"));
    m_delayOn = addSwitch(fields, 3, QStringLiteral("Delay:"), QStringLiteral("Off"),
                          QStringLiteral("On"), &m_delayTick, QStringLiteral("delay"));
    m_lockoutOn = addSwitch(fields, 4, QStringLiteral("Lockout:"), QStringLiteral("Off"),
                            QStringLiteral("On"), &m_lockoutTick, QStringLiteral("lockout"));
    m_recordOn = addSwitch(fields, 5, QStringLiteral("Record:"), QStringLiteral("OFF"),
                           QStringLiteral("ON"), &m_recordTick, QStringLiteral("record"));
    // Ticking or unticking frequency, tag or series also counts as a change.
    for (QCheckBox *c : {m_freqTick, m_tagTick, m_series})
        connect(c, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    layout->addLayout(fields);

    auto *info = new QGroupBox(QStringLiteral("Smart Info:"), this);
    auto *infoLayout = new QVBoxLayout(info);
    auto *infoText = new QLabel(
        QStringLiteral("Example: Start = 88.00 and step = 100 kHz will fill the bank with 88.00 - "
                       "88.10 - 88.20 - 88.30 etc.") +
            u'\n' +
            QStringLiteral(" With Easy Fill you can setup a bank with ascending frequencies. Enter "
                           "a start frequency and a step and JOV will calculate all remaining "
                           "frequencies."),
        info);
    infoText->setWordWrap(true);
    infoLayout->addWidget(infoText);
    layout->addWidget(info);

    auto *buttons = new QHBoxLayout;
    m_apply = new QPushButton(QStringLiteral("Apply"), this);
    m_apply->setObjectName(QStringLiteral("applyButton"));
    auto *ok = new QPushButton(QStringLiteral("Ok"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("cancelButton"));
    // With autoDefault off on all three buttons, Enter in a field presses none of them.
    for (QPushButton *b : {m_apply, ok, cancel})
        b->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_apply);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_apply, &QPushButton::clicked, this, [this] { apply(); });
    // Apply starts enabled, so Ok on a freshly opened window applies the shown choices once. The
    // window closes whatever apply returns.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (m_apply->isEnabled())
            apply();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Builds one switch row of a tick box and an Off/On pair, with Off checked at first, and names the
// widgets from `name` (e.g. "trunk" gives trunkTick, trunkOff, trunkOn).
QRadioButton *EasyFillDialog::addSwitch(QGridLayout *grid, int row, const QString &caption,
                                        const QString &off, const QString &on, QCheckBox **tick,
                                        const QString &name)
{
    *tick = new QCheckBox(caption, this);
    (*tick)->setObjectName(name + QStringLiteral("Tick"));
    auto *group = new QButtonGroup(this);
    auto *offButton = new QRadioButton(off, this);
    offButton->setObjectName(name + QStringLiteral("Off"));
    auto *onButton = new QRadioButton(on, this);
    onButton->setObjectName(name + QStringLiteral("On"));
    group->addButton(offButton);
    group->addButton(onButton);
    offButton->setChecked(true);
    grid->addWidget(*tick, row, 0);
    grid->addWidget(offButton, row, 1);
    grid->addWidget(onButton, row, 2);
    connect(*tick, &QCheckBox::toggled, this, &EasyFillDialog::changed);
    // In the exclusive pair, any switch flips the On button's state, so this one connection
    // catches every change of the choice.
    connect(onButton, &QRadioButton::toggled, this, &EasyFillDialog::changed);
    return onButton;
}

// Apply stays enabled from the first edit until the next apply.
void EasyFillDialog::changed()
{
    m_apply->setEnabled(true);
}

// Reads the widgets as they stand, without validation. For example, an empty To box gives to = 0,
// and an unticked field keeps its value but has its set flag false.
EasyFill EasyFillDialog::choices() const
{
    EasyFill f;
    f.from = m_from->text().toInt();
    f.to = m_to->text().toInt();
    f.setFreq = m_freqTick->isChecked();
    f.start = m_start->text();
    f.step = m_step->currentText();
    f.setTag = m_tagTick->isChecked();
    f.tag = m_tag->text();
    f.series = m_series->isChecked();
    f.setTrunk = m_trunkTick->isChecked();
    f.trunkOn = m_trunkOn->isChecked();
    f.setDelay = m_delayTick->isChecked();
    f.delayOn = m_delayOn->isChecked();
    f.setLockout = m_lockoutTick->isChecked();
    f.lockoutOn = m_lockoutOn->isChecked();
    f.setRecord = m_recordTick->isChecked();
    f.recordOn = m_recordOn->isChecked();
    return f;
}

// Apply is disabled before the command runs, so a failed or no-change run still needs a new edit
// to enable it again.
bool EasyFillDialog::apply()
{
    const EasyFill f = choices();
    m_apply->setEnabled(false);
    // The window shows the range as it was applied: in order and within the channel numbers.
    const EasyFill shown = [&] {
        EasyFill s = f;
        if (s.to < s.from)
            std::swap(s.from, s.to);
        s.from = qMax(1, s.from);
        s.to = qMin(BankCount * ChannelsPerBank, s.to);
        return s;
    }();
    m_from->setText(QString::number(shown.from));
    m_to->setText(QString::number(shown.to));
    // `f` is captured by value, and the bank argument is unused because the range is given in
    // channel numbers. The result is runTableCommand's.
    return m_host.runTableCommand(QStringLiteral("Easy Fill"),
                                  [f](Memory &mem, int) { easy_fill(mem, f); });
}

} // namespace jov
