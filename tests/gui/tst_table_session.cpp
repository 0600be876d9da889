// The table session as the one door for table changes, held by properties over random memories:
// drawing a bank and committing it changes nothing; every table command is one step whose Undo
// gives back the same file and whose Redo gives the same result, and neither adds a step; the
// questions each command asks are part of its behaviour; a model change that alters values is a
// step of its own.
#include "gui_fixture.h"

#include "core/files/channel_file.h"

#include <QAction>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUndoStack>

using namespace jov;

namespace {

// A memory that exercises what a commit could lose: hidden fields in empty channels, comments,
// the Dummy bank, every trunk type, talkgroups, search ranges and odd bank names.
Memory randomMemory(quint32 seed)
{
    QRandomGenerator rng(seed);
    const auto pick = [&rng](int n) { return int(rng.bounded(n)); };
    const auto text = [&](int maxLen) {
        static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -/");
        QString s;
        const int len = pick(maxLen + 1);
        for (int i = 0; i < len; ++i)
            s += chars.at(pick(int(chars.size())));
        return s;
    };
    const auto digit01 = [&] { return QString::number(pick(2)); };

    Document doc;
    Memory m = doc.mem;
    for (int b = 0; b < BankCount; ++b) {
        Bank &bank = m.banks[size_t(b)];
        bank.name = pick(4) == 0 ? QString() : QStringLiteral("Bank ") + text(8);
        for (int c = 1; c <= ChannelsPerBank; ++c) {
            Channel &ch = bank.channels[size_t(c)];
            const bool used = pick(3) != 0;
            if (used) {
                const int mhz = 30 + pick(480);
                ch[FieldFreq] =
                    QStringLiteral("%1.%2").arg(mhz).arg(pick(2000) * 5, 4, 10, QLatin1Char('0'));
            } else {
                ch[FieldFreq] = pick(2) ? QStringLiteral("Empty") : QStringLiteral("0000.0000");
            }
            // Empty channels keep hidden values too.
            ch[FieldTag] = text(16);
            ch[FieldMode] = QString::number(pick(6));
            ch[FieldTone] = QString::number(pick(60));
            for (int f = FieldAttenuator; f <= FieldPriority; ++f)
                ch[f] = digit01();
            ch[FieldCarNo] = QString::number(pick(10));
            ch.comment = pick(5) == 0 ? text(12) : QString();
        }
        if (b == DummyBank)
            continue;
        bank.trunkType = QString::number(pick(9));
        for (QString &s : bank.trunkSettings)
            s = QString::number(pick(5));
        for (int e = 1; e <= TalkgroupsPerBank; ++e) {
            if (pick(4) != 0)
                continue;
            TalkgroupEntry &tg = bank.talkgroups[size_t(e)];
            tg[TgId] = QString::number(1 + pick(60000));
            tg[TgTag] = text(12);
            tg[TgLockout] = digit01();
            tg[TgPriority] = digit01();
        }
    }
    for (int r = 0; r < SearchRangeCount; r += 2) {
        m.searchRanges[size_t(r)][0] = QStringLiteral("0%1.0000").arg(118 + r);
        m.searchRanges[size_t(r)][1] = QStringLiteral("0%1.0000").arg(136 + r);
    }
    return m;
}

// The window with a random memory opened as a file would be.
void load(GuiFixture &f, const Memory &m)
{
    MainWindow &w = *f.window;
    w.document().mem = m;
    w.session().replaceTables(false);
}

} // namespace

class TestTableSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }

    void drawingAndCommittingChangesNothing()
    {
        for (quint32 seed : {1u, 2u, 3u}) {
            GuiFixture f;
            MainWindow &w = f.start();
            load(f, randomMemory(seed));
            const Memory loaded = w.document().mem;
            for (int b = 0; b < BankCount; ++b) {
                w.show_bank(b);
                w.commit_bank();
            }
            w.show_bank(0);
            QVERIFY2(w.document().mem == loaded, qPrintable(QStringLiteral("seed %1").arg(seed)));
            QCOMPARE(w.undoStack()->count(), 0);
            QVERIFY(!w.document().modified());
        }
    }

    void everyCommandUndoesToTheSameFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("questions");
        const QStringList sure{QStringLiteral("Are you sure?")};
        QTest::newRow("delete") << cmd::Delete << sure;
        QTest::newRow("clear lines") << cmd::ClearLines << sure;
        QTest::newRow("remove lines") << cmd::RemoveLines << sure;
        QTest::newRow("insert line")
            << cmd::InsertLine << QStringList{QStringLiteral("This data will be lost.")};
        QTest::newRow("clear bank")
            << cmd::ClearBank << QStringList{QStringLiteral("This will clear the current bank.")};
        QTest::newRow("remove empty") << cmd::RemoveEmpty << QStringList();
        QTest::newRow("remove duplicates") << cmd::RemoveDup << QStringList();
        QTest::newRow("clear lockout") << cmd::ClearLockout << QStringList();
        QTest::newRow("sort ascending") << cmd::SortAsc << QStringList();
        QTest::newRow("sort descending") << cmd::SortDesc << QStringList();
        QTest::newRow("fill down") << cmd::FillDown << QStringList();
        QTest::newRow("fill series") << cmd::FillSeries << QStringList();
        QTest::newRow("center tags") << cmd::CenterTags << QStringList();
        QTest::newRow("justify left") << cmd::JustifyLeft << QStringList();
        QTest::newRow("check data") << cmd::CheckData << QStringList();
    }

    void everyCommandUndoesToTheSameFile()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, questions);
        for (quint32 seed : {11u, 12u}) {
            GuiFixture f;
            MainWindow &w = f.start();
            Memory m = randomMemory(seed);
            const int bank = 2;
            // The shown bank holds no EDACS system (sorting it asks first) and its last channel
            // holds data (an inserted line pushes it out, which asks first).
            m.banks[bank].trunkType = QStringLiteral("0");
            m.banks[bank].channels[ChannelsPerBank][FieldFreq] = QStringLiteral("155.5050");
            load(f, m);
            w.show_bank(bank);
            f.grid()->selectCells(3, 1, 7, MemoryGridEditor::GridCols - 1);

            const Memory before = w.document().mem;
            const QByteArray fileBefore = channel_file_bytes(before);
            f.prompter.strict = true;
            f.prompter.expected = questions;
            w.action(command)->trigger();
            QCOMPARE(f.prompter.unexpected, QStringList());
            QCOMPARE(f.prompter.expected, QStringList()); // every question was asked

            const Memory after = w.document().mem;
            const int steps = w.undoStack()->count();
            QVERIFY(steps <= 1);
            if (steps == 0) {
                QVERIFY(after == before);
                continue;
            }
            QVERIFY(after != before);
            QVERIFY(w.document().modified());
            w.undo();
            QCOMPARE(w.undoStack()->count(), steps);
            QVERIFY2(w.document().mem == before, qPrintable(command));
            QCOMPARE(channel_file_bytes(w.document().mem), fileBefore);
            QVERIFY(!w.document().modified());
            w.redo();
            QCOMPARE(w.undoStack()->count(), steps);
            QVERIFY(w.document().mem == after);
            QVERIFY(w.document().modified());
            // A second undo goes back again, not to an invisible step of its own.
            w.undo();
            QVERIFY(w.document().mem == before);
            QVERIFY(!w.undoStack()->canUndo());
        }
    }

    void clearCurrentBankLeavesTheSearchRanges()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        load(f, randomMemory(5));
        w.show_bank(3);
        const Memory before = w.document().mem;
        f.prompter.answers << Prompter::Yes;
        w.action(cmd::ClearBank)->trigger();
        const Memory &after = w.document().mem;
        QVERIFY(after.searchRanges == before.searchRanges);
        QVERIFY(w.document().is_empty(1, 3));
        QCOMPARE(after.banks[3].talkgroups[1][TgId], QString());
        QCOMPARE(after.banks[3].trunkType, QStringLiteral("0"));
        QCOMPARE(after.banks[3].name, QStringLiteral("Bank 4"));
        QVERIFY(after.banks[2] == before.banks[2]);
    }

    void modelChangeIsAStepThatUndoesBoth()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        Memory m = w.document().mem;
        m.banks[0].channels[1][FieldFreq] = QStringLiteral("380.0000");
        m.banks[0].channels[2][FieldFreq] = QStringLiteral("146.5200");
        load(f, m);
        const QString path = f.path(QStringLiteral("model.rsm"));
        f.dialogs.nextNames << path;
        QVERIFY(w.files().save());
        const QByteArray saved = channel_file_bytes(w.document().mem);

        // The scanner window changes the model; the session records what it does to the values.
        w.document().subModel = 2;
        const TableSession::ModelChange change = w.session().syncModel();
        QVERIFY(change.recorded);
        QCOMPARE(change.channels, 1);
        QCOMPARE(w.undoStack()->undoText(), QStringLiteral("Change Model to PRO-2051"));
        QVERIFY(w.document().channel(1, 0)[FieldFreq] != QStringLiteral("380.0000"));
        QVERIFY(w.document().modified());

        w.undo();
        QCOMPARE(w.document().subModel, 0);
        QVERIFY(!w.document().modified());
        // Saving right after the undo writes the values as they were under the old model.
        QVERIFY(w.files().save());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), saved);

        // A change of model that alters no value is no step.
        w.redo();
        QCOMPARE(w.document().subModel, 2);
        w.document().subModel = 1;
        const int steps = w.undoStack()->count();
        QVERIFY(!w.session().syncModel().recorded);
        QCOMPARE(w.undoStack()->count(), steps);
    }

    void everyNamedCommandExists()
    {
        // The ids features look their commands up by are the window's own: a renamed command
        // shows here instead of stopping the program when a feature installs.
        GuiFixture f;
        MainWindow &w = f.start();
        QFile header(QStringLiteral(JOV_TEST_SOURCE_DIR "/src/gui/shell/command_ids.h"));
        QVERIFY(header.open(QIODevice::ReadOnly));
        const QRegularExpression named(QStringLiteral("QStringLiteral\\(\"(\\w+)\"\\)"));
        int count = 0;
        for (const auto &m : named.globalMatch(QString::fromUtf8(header.readAll()))) {
            QVERIFY2(w.actionIds().contains(m.captured(1)), qPrintable(m.captured(1)));
            ++count;
        }
        QCOMPARE(count, int(w.actionIds().size()));
    }

    void modifiedFollowsTheHistory()
    {
        GuiFixture f;
        MainWindow &w = f.start();
        load(f, randomMemory(7));
        QVERIFY(!w.document().modified());
        // A change of the Dummy bank alone is no change of what a file keeps.
        w.show_bank(DummyBank);
        f.enterFreq(1, QStringLiteral("146.52"));
        QVERIFY(w.undoStack()->canUndo());
        QVERIFY(!w.document().modified());
        w.show_bank(0);
        f.enterFreq(1, QStringLiteral("147.33"));
        QVERIFY(w.document().modified());
        w.undo();
        QVERIFY(!w.document().modified());
        // Tables from the scanner are in no file: modified until saved, whatever the history.
        w.session().replaceTables(true);
        QVERIFY(w.document().modified());
        QVERIFY(!w.undoStack()->canUndo());
    }
};

QTEST_MAIN(TestTableSession)
#include "tst_table_session.moc"
