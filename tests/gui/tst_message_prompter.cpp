// The program's prompter: message boxes with the right buttons, and the answer of the button
// pressed.
#include "gui/platform/message_prompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace jov;

namespace {

// Presses a button of the next message box; records its text, title and buttons.
struct BoxPresser
{
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    QString text, title;
    QMessageBox::StandardButtons buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;

    // Call before the blocking prompter call. The box runs its own event loop, and only a timer
    // queued beforehand gets to run inside it. Each arm answers one box, so arm again before each
    // prompt.
    void arm()
    {
        QTimer::singleShot(10, qApp, [this] { poll(); });
    }
    void poll()
    {
        // The box counts only once it is the active modal widget. Until the prompter shows it,
        // poll queues itself again every 10 ms.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, qApp, [this] { poll(); });
            return;
        }
        // These are copied while the box is still up, so the test can check them after the
        // prompter call has returned.
        text = box->text();
        title = box->windowTitle();
        buttons = box->standardButtons();
        icon = box->icon();
        parent = box->parentWidget();
        // Escape, or a button this box does not carry, is answered with the Escape key, and the
        // box picks its own escape button. In the "escape is cancel" row, a Yes/No/Cancel box must
        // then give Prompter::Cancel.
        if (press == QMessageBox::Escape || !box->button(press))
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(press)->click();
    }
};

} // namespace

// Each test builds a real MessageBoxPrompter, arms a presser, then calls the prompter. The call
// blocks until the presser's timer answers the box.
class TestMessagePrompter : public QObject
{
    Q_OBJECT

private slots:
    // All columns are ints. buttons is the Prompter set asked for, press is the QMessageBox button
    // clicked, answer is the Prompter value expected back, and shown is the exact QMessageBox
    // button set the box must carry. For example, "yes/no: no" asks YesNo, expects Yes|No on the
    // box and No back.
    void answers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("shown");
        // This set is shared by the four rows that ask YesNoCancel.
        const int ync = int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QTest::newRow("yes") << int(Prompter::YesNoCancel) << int(QMessageBox::Yes)
                             << int(Prompter::Yes) << ync;
        QTest::newRow("no") << int(Prompter::YesNoCancel) << int(QMessageBox::No)
                            << int(Prompter::No) << ync;
        QTest::newRow("cancel") << int(Prompter::YesNoCancel) << int(QMessageBox::Cancel)
                                << int(Prompter::Cancel) << ync;
        QTest::newRow("escape is cancel") << int(Prompter::YesNoCancel) << int(QMessageBox::Escape)
                                          << int(Prompter::Cancel) << ync;
        QTest::newRow("yes/no: no") << int(Prompter::YesNo) << int(QMessageBox::No)
                                    << int(Prompter::No) << int(QMessageBox::Yes | QMessageBox::No);
        QTest::newRow("ok/cancel: ok")
            << int(Prompter::OkCancel) << int(QMessageBox::Ok) << int(Prompter::Ok)
            << int(QMessageBox::Ok | QMessageBox::Cancel);
    }
    // A question with buttons of its own: the index of the button pressed; Escape and Enter give
    // the last one (the safe answer).
    void chooses_data()
    {
        QTest::addColumn<QString>("press"); // a caption, or a key
        QTest::addColumn<int>("chosen");
        // The expected index is the caption's position in the list that chooses passes to choose:
        // Overwrite 0, Save As 1, Cancel 2.
        QTest::newRow("first") << "Overwrite" << 0;
        QTest::newRow("middle") << "Save As" << 1;
        QTest::newRow("last") << "Cancel" << 2;
        QTest::newRow("escape") << "Escape" << 2;
        QTest::newRow("enter") << "Return" << 2;
    }
    // The poll clicks by caption rather than by standard button. It captures itself by reference
    // so that it can queue itself again until the box is up.
    void chooses()
    {
        QFETCH(QString, press);
        QFETCH(int, chosen);
        MessageBoxPrompter prompter;
        QStringList captions;
        std::function<void()> poll = [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box) {
                QTimer::singleShot(10, qApp, poll);
                return;
            }
            // Captions are gathered before the click so the test can later check that all three
            // given captions were shown.
            for (QAbstractButton *b : box->buttons())
                captions << b->text();
            // Escape and Return are sent as keys, so the box's own escape and default buttons
            // decide the answer.
            if (press == QLatin1String("Escape"))
                QTest::keyClick(box, Qt::Key_Escape);
            else if (press == QLatin1String("Return"))
                QTest::keyClick(box, Qt::Key_Return);
            else
                for (QAbstractButton *b : box->buttons())
                    if (b->text() == press)
                        b->click();
        };
        // This is queued before choose, which blocks in the box's loop.
        QTimer::singleShot(10, qApp, poll);
        const QStringList buttons{QStringLiteral("Overwrite"), QStringLiteral("Save As"),
                                  QStringLiteral("Cancel")};
        QCOMPARE(prompter.choose(QStringLiteral("changed"), QStringLiteral("Save"), buttons),
                 chosen);
        // The box lays its buttons out by its own rules, not in the given order, so both lists are
        // compared sorted.
        captions.sort();
        QCOMPARE(captions, (QStringList{QStringLiteral("Cancel"), QStringLiteral("Overwrite"),
                                        QStringLiteral("Save As")}));
    }

    void answers()
    {
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        QFETCH(int, shown);
        MessageBoxPrompter prompter;
        BoxPresser presser;
        // The int column is cast back to a StandardButton, so Escape arrives as
        // QMessageBox::Escape and the presser sends the key.
        presser.press = QMessageBox::StandardButton(press);
        presser.arm();
        const auto got = prompter.question(QStringLiteral("Save data?"), QStringLiteral("Warning"),
                                           Prompter::Buttons(buttons));
        QCOMPARE(int(got), answer);
        QCOMPARE(presser.text, QStringLiteral("Save data?"));
        QCOMPARE(presser.title, QStringLiteral("Warning"));
        // The whole button set is compared, so an extra or missing button fails the row.
        QCOMPARE(int(presser.buttons), shown);
    }

    void askShowsTheGivenIcon()
    {
        // The line questions show a question mark, the lost-data warnings the error icon.
        MessageBoxPrompter prompter;
        // One presser serves both asks; arm is called again before the second because poll stops
        // after answering one box.
        BoxPresser presser;
        presser.press = QMessageBox::No;
        presser.arm();
        QCOMPARE(prompter.ask(QStringLiteral("Continue?"), QStringLiteral("Warning"),
                              Prompter::YesNo, Prompter::ErrorIcon),
                 Prompter::No);
        // ErrorIcon must show as QMessageBox::Critical, and InformationIcon (below) as
        // QMessageBox::Information.
        QCOMPARE(presser.icon, QMessageBox::Critical);
        QCOMPARE(presser.title, QStringLiteral("Warning"));
        presser.press = QMessageBox::Cancel;
        presser.arm();
        // An empty title is passed here; only the icon and the Cancel answer are checked.
        QCOMPARE(prompter.ask(QStringLiteral("Duplicate"), QString(), Prompter::OkCancel,
                              Prompter::InformationIcon),
                 Prompter::Cancel);
        QCOMPARE(presser.icon, QMessageBox::Information);
    }

    void messageHasOneOkButton()
    {
        MessageBoxPrompter prompter;
        BoxPresser presser;
        presser.press = QMessageBox::Ok;
        presser.arm();
        prompter.message(QStringLiteral("You are running the latest release."));
        QCOMPARE(presser.text, QStringLiteral("You are running the latest release."));
        // message gives no button set, and the box must show exactly Ok.
        QCOMPARE(int(presser.buttons), int(QMessageBox::Ok));
    }

    void boxBelongsToTheWindowThatRaisedIt()
    {
        // A window beside the main window (the CSV mapper, the import window) keeps its boxes:
        // a box over the main window would bring that one up and bury the window.
        QWidget mainWindow, beside;
        // The prompter is handed a child of the beside window, not the window itself. The box must
        // still go to that window, as the parent checks below require.
        auto *button = new QWidget(&beside);
        mainWindow.show();
        beside.show();
        // The main window passed here is where boxes go when no owner is named.
        MessageBoxPrompter prompter(&mainWindow);
        WindowPrompter besidePrompter(prompter, button);
        BoxPresser presser;
        presser.press = QMessageBox::Ok;
        presser.arm();
        besidePrompter.message(QStringLiteral("File too large, quiting import."));
        QCOMPARE(presser.parent, &beside);
        presser.press = QMessageBox::No;
        presser.arm();
        QCOMPARE(besidePrompter.question(QStringLiteral("Sure?"), QString(), Prompter::YesNo),
                 Prompter::No);
        QCOMPARE(presser.parent, &beside);
        // The wrapped calls must leave no owner set on the shared prompter, or the unnamed call
        // below would not reach the main window.
        QCOMPARE(prompter.owner(), nullptr);

        // Unnamed: the main window.
        presser.press = QMessageBox::Ok;
        presser.arm();
        prompter.message(QStringLiteral("Saved."));
        QCOMPARE(presser.parent, &mainWindow);

        // An owner that is no longer shown gives its boxes to the main window.
        beside.hide();
        // press is still Ok from the unnamed message above.
        presser.arm();
        besidePrompter.message(QStringLiteral("Done"));
        QCOMPARE(presser.parent, &mainWindow);
    }
};

// QTEST_MAIN builds the QApplication that the message boxes need.
QTEST_MAIN(TestMessagePrompter)
#include "tst_message_prompter.moc"
