// The CSV mapper window: opened from the Import menu, open with filters, edit, save, and import
// into a bank of the main document as one undo step.
#include "gui_fixture.h"

#include "core/csvmapper/csv_mapper.h"
#include "gui/csvmapper/csv_mapper_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>

using namespace jov;

namespace {

QString fixture(const char *name)
{
    return QStringLiteral(JOV_TEST_SOURCE_DIR "/tests/fixtures/csvmapper/") +
           QString::fromLatin1(name);
}

QStringList rowTexts(Grid *g, int row, int lastCol)
{
    QStringList out;
    for (int c = 1; c <= lastCol; ++c)
        out << g->TextMatrix(row, c);
    return out;
}

// Runs `step` on the next modal dialog or popup menu once it is open.
void onNextModal(std::function<void(QWidget *)> step)
{
    QTimer::singleShot(0, [step] {
        QWidget *w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (w)
            step(w);
    });
}

} // namespace

class TestCsvMapperWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { initGuiTestCase(); }
    void opensFromTheImportMenuAndKeepsItsPlacement();
    void eachMainWindowOpensItsOwn();
    void openFilterEditAndSave();
    void importIntoBankIsOneUndoStep();
    void knownLayoutsImportChannelByChannel_data();
    void knownLayoutsImportChannelByChannel();
    void aHugeCellIsDrawnAndEditedCut();

private:
    CsvMapperWindow *openMapper(GuiFixture &f);
};

CsvMapperWindow *TestCsvMapperWindow::openMapper(GuiFixture &f)
{
    QAction *a = f.window->action(QStringLiteral("importCsv"));
    if (!a || !a->isEnabled())
        return nullptr;
    a->trigger();
    auto *w = f.window->findChild<CsvMapperWindow *>(QStringLiteral("csvimport"));
    if (w) [[maybe_unused]]
        bool exposed = QTest::qWaitForWindowExposed(w);
    return w;
}

void TestCsvMapperWindow::opensFromTheImportMenuAndKeepsItsPlacement()
{
    GuiFixture f;
    f.registry.write_registry_value(QStringLiteral("csvwidth"), QStringLiteral("9000x"));
    f.registry.write_registry_value(QStringLiteral("csvheight"),
                                    QStringLiteral("900x")); // too small: default
    f.start();
    CsvMapperWindow *w = openMapper(f);
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("CSV Mapper: Import And Modify CSV Files .104"));
    QVERIFY(!w->isModal());
    QCOMPARE(w->width(), 600);
    QCOMPARE(w->height(), 540);
    // The window starts numbered: column numbers in the header, row numbers in column 0.
    QCOMPARE(w->trunkgrid()->Cols(), 10);
    QCOMPARE(w->trunkgrid()->TextMatrix(0, 9), QStringLiteral("9"));
    QCOMPARE(w->trunkgrid()->TextMatrix(3, 0), QStringLiteral("3"));

    // A second trigger brings the same window forward.
    f.window->action(QStringLiteral("importCsv"))->trigger();
    QCOMPARE(f.window->findChildren<CsvMapperWindow *>().size(), 1);

    w->resize(700, 500);
    w->move(40, 60);
    QPointer<CsvMapperWindow> guard(w);
    w->command(QStringLiteral("csvExit"))->trigger();
    QTRY_VERIFY(guard.isNull());
    f.registry.sync();
    const QByteArray ini = readAll(f.path(QStringLiteral("registry.ini")));
    QVERIFY2(ini.contains("csvwidth=10500x"), ini.constData());
    QVERIFY(ini.contains("csvheight=7500x"));
    QVERIFY(ini.contains("csvleft="));
    QCOMPARE(f.registry.read_registry_value(QStringLiteral("csvwidth"), QStringLiteral("0x")),
             QStringLiteral("10500"));
}

// Two main windows in one process: each command opens and raises its own window.
void TestCsvMapperWindow::eachMainWindowOpensItsOwn()
{
    GuiFixture a, b;
    a.start();
    b.start();
    CsvMapperWindow *first = openMapper(a);
    CsvMapperWindow *second = openMapper(b);
    QVERIFY(first && second);
    QVERIFY(first != second);
    QCOMPARE(first->parentWidget(), a.window.get());
    QCOMPARE(second->parentWidget(), b.window.get());
    // Closed, it opens anew on the next trigger; the other window's stays.
    QPointer<CsvMapperWindow> guard(first);
    first->close();
    QTRY_VERIFY(guard.isNull());
    CsvMapperWindow *again = openMapper(a);
    QVERIFY(again && again->isVisible());
    QCOMPARE(b.window->findChildren<CsvMapperWindow *>(), QList<CsvMapperWindow *>{second});
}

void TestCsvMapperWindow::openFilterEditAndSave()
{
    GuiFixture f;
    f.start();
    CsvMapperWindow *w = openMapper(f);
    QVERIFY(w);
    Grid *g = w->trunkgrid();

    // Open with "Line must include a frequency" ticked: the header line of the file goes.
    w->findChild<QCheckBox *>(QStringLiteral("filterFrequency"))->setChecked(true);
    f.dialogs.nextNames << fixture("conventional.csv");
    w->command(QStringLiteral("csvOpen"))->trigger();
    QCOMPARE(g->Rows(), 1 + 7 + 9);
    QCOMPARE(rowTexts(g, 1, 3), (QStringList{"154.28000", "", "WQAB123"}));
    QCOMPARE(g->TextMatrix(0, 7), QStringLiteral("Subtone"));
    QCOMPARE(g->TextMatrix(0, 3), QString());

    // Status panels follow the selection.
    g->selectCells(2, 5, 4, 6);
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("panel2"))->text(),
             QStringLiteral("Selection: 3 Rows x 2 Cols"));
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("panel6"))->text(), QStringLiteral("ColSel:6"));

    // Filters tab: replace in the selected cells only.
    w->findChild<QLineEdit *>(QStringLiteral("replaceFrom"))->setText(QStringLiteral("County"));
    w->findChild<QLineEdit *>(QStringLiteral("replaceTo"))->setText(QStringLiteral("Co"));
    g->selectCells(1, 5, 1, 5);
    w->findChild<QPushButton *>(QStringLiteral("apply"))->click();
    QCOMPARE(g->TextMatrix(1, 5), QStringLiteral("Co Fire Dispatch"));
    QCOMPARE(g->TextMatrix(2, 5), QStringLiteral("County Fire Tac 2"));

    // Double-click inside a one-column selection sorts it, ascending then descending.
    g->selectCells(1, 1, 7, 1);
    const QPoint cell = g->visualRect(g->model()->index(2, 0)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("60.00000"));
    QCOMPARE(g->TextMatrix(7, 1), QStringLiteral("851.01875"));
    QCOMPARE(g->TextMatrix(7, 10), QStringLiteral("Interop")); // whole rows move
    QCOMPARE(g->TextMatrix(7, 0), QStringLiteral("7"));
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    QCOMPARE(g->TextMatrix(1, 1), QStringLiteral("851.01875"));

    // Double-click on a single cell edits it; Enter writes the text back.
    const QPoint tagCell = g->visualRect(g->model()->index(0, 9)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, tagCell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, tagCell);
    auto *box = w->findChild<QLineEdit *>(QStringLiteral("editBox"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), QStringLiteral("Interop"));
    box->setText(QStringLiteral("Mutual Aid"));
    QTest::keyClick(box, Qt::Key_Return);
    QVERIFY(!box->isVisible());
    QCOMPARE(g->TextMatrix(1, 10), QStringLiteral("Mutual Aid"));

    // Copy two cells, paste them at the last row: the paste stops there.
    g->selectCells(1, 9, 2, 10);
    w->command(QStringLiteral("csvCopy"))->trigger();
    QCOMPARE(QGuiApplication::clipboard()->text(),
             QStringLiteral("FB2\tMutual Aid\r\nRM\tLaw Dispatch"));
    g->selectCells(g->Rows() - 1, 1, g->Rows() - 1, 1);
    w->command(QStringLiteral("csvPaste"))->trigger();
    QCOMPARE(rowTexts(g, g->Rows() - 1, 3), (QStringList{"FB2", "Mutual Aid", ""}));
    QCOMPARE(g->RowSel(), g->Rows() - 1);
    QCOMPARE(g->ColSel(), 2);

    // Remove Empty Lines keeps the seven rows and the pasted one.
    w->command(QStringLiteral("csvRemoveEmpty"))->trigger();
    QCOMPARE(g->Rows(), 1 + 8);
    QCOMPARE(g->TextMatrix(8, 0), QStringLiteral("8"));

    // Save As CSV appends ".csv" and writes the mapper's own format.
    f.dialogs.nextNames << f.path(QStringLiteral("cleaned"));
    w->command(QStringLiteral("csvSaveAs"))->trigger();
    const QList<QByteArray> lines = readAll(f.path(QStringLiteral("cleaned.csv"))).split('\n');
    QCOMPARE(lines.size(), 1 + 8 + 1);
    QCOMPARE(lines[0], QByteArray("ZuduvUduVurorur,data,Vemar,Netherlands\r"));
    QCOMPARE(
        lines[1],
        QByteArray("1,851.01875,806.01875,WQZZ222,Interop,Mutual Aid Calling,ICALL,156.7 PL,FM,FB2,"
                   "Mutual Aid,\r"));
    QCOMPARE(lines[8], QByteArray("8,FB2,Mutual Aid,,,,,,,,,\r"));
    QVERIFY(f.prompter.messages.isEmpty());

    // A file that cannot be read says so and leaves the grid alone.
    f.dialogs.nextNames << f.path(QStringLiteral("missing.csv"));
    w->command(QStringLiteral("csvOpen"))->trigger();
    QCOMPARE(f.prompter.messages.size(), 1);
    QCOMPARE(g->Rows(), 1 + 8);
    w->close();
}

void TestCsvMapperWindow::importIntoBankIsOneUndoStep()
{
    GuiFixture f;
    f.start();
    f.window->runTableCommand(QStringLiteral("Weather channel"), [](Memory &mem, int) {
        mem.banks[1].channels[2][FieldFreq] = QStringLiteral("162.5500");
        mem.banks[1].channels[2][FieldTag] = QStringLiteral("Weather");
    });

    CsvMapperWindow *w = openMapper(f);
    QVERIFY(w);
    Grid *g = w->trunkgrid();
    f.dialogs.nextNames << fixture("conventional.csv");
    w->command(QStringLiteral("csvOpen"))->trigger();

    // The header names "Alpha Tag" as the tag; take the last column instead, relabelling both
    // through their header menus.
    QCOMPARE(g->TextMatrix(0, 6), QStringLiteral("Tag/Name"));
    QHeaderView *header = g->horizontalHeader();
    const auto relabel = [&](int col, const QString &role) {
        onNextModal([role](QWidget *popup) {
            for (QAction *a : static_cast<QMenu *>(popup)->actions())
                if (a->text() == role)
                    a->trigger();
            popup->close();
        });
        emit header->customContextMenuRequested(
            QPoint(header->sectionViewportPosition(col - 1) + 5, 5));
    };
    relabel(6, QStringLiteral("Unknown"));
    relabel(10, QStringLiteral("Tag/Name"));
    QCOMPARE(g->TextMatrix(0, 6), QStringLiteral("Unknown"));
    QCOMPARE(g->TextMatrix(0, 10), QStringLiteral("Tag/Name"));

    // Import into Bank 2 from channel 1: channel 2 holds data and is kept.
    onNextModal([](QWidget *dialog) {
        QCOMPARE(dialog->objectName(), QStringLiteral("csvImportBank"));
        dialog->findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(1);
        dialog->findChild<QSpinBox *>(QStringLiteral("fromChannel"))->setValue(1);
        static_cast<QDialog *>(dialog)->accept();
    });
    const int steps = f.window->undoStack()->count();
    w->command(QStringLiteral("csvImportBank"))->trigger();
    QCOMPARE(
        f.prompter.messages.value(0),
        QStringLiteral("Recognised layout: RadioReference frequency list.\n"
                       "Imported 6 rows into Bank 2, channels 1 to 7.\n"
                       "Skipped: 1 row without a frequency, 1 row outside the scanner's bands.\n"
                       "Channels in use left as they were: 1."));
    QCOMPARE(f.prompter.owners.value(0).data(), static_cast<QObject *>(w));
    QCOMPARE(f.doc().channel(1, 1)[FieldTag], QStringLiteral("Fire Dispatch"));
    QCOMPARE(f.doc().channel(2, 1)[FieldTag], QStringLiteral("Weather"));
    QCOMPARE(f.doc().channel(7, 1)[FieldTag], QStringLiteral("Interop"));
    QCOMPARE(f.doc().channel(7, 1)[FieldFreq].toDouble(), 851.0125);
    QCOMPARE(f.window->undoStack()->count(), steps + 1);
    QCOMPARE(f.window->undoStack()->undoText(), QStringLiteral("Import Into Bank"));

    f.window->undoStack()->undo();
    QCOMPARE(f.doc().channel(1, 1)[FieldFreq].toDouble(), 0.0);
    QCOMPARE(f.doc().channel(2, 1)[FieldTag], QStringLiteral("Weather"));
    QCOMPARE(f.doc().channel(7, 1)[FieldFreq].toDouble(), 0.0);

    // A talkgroup list has no frequency column: a message, and no undo step.
    f.dialogs.nextNames << fixture("talkgroups.csv");
    w->command(QStringLiteral("csvOpen"))->trigger();
    w->command(QStringLiteral("csvImportBank"))->trigger();
    QCOMPARE(f.prompter.messages.value(1),
             QStringLiteral("No column is labelled \"Frequency (MHz)\"."));
    QCOMPARE(f.window->undoStack()->count(), steps + 1);
    w->close();
}

// Files in a known layout are labelled by their header and import in one step, tones and modes
// read the way the layout writes them.
void TestCsvMapperWindow::knownLayoutsImportChannelByChannel_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("labels");   // "column=role"
    QTest::addColumn<QStringList>("channels"); // "freq|tag|mode|tone" from channel 1
    QTest::newRow("frequency database county export")
        << "rr_county.csv"
        << "RadioReference frequency list"
        << QStringList{"1=Frequency (MHz)", "2=", "5=", "6=Tag/Name", "7=Subtone", "8=", "9=Mode"}
        << QStringList{"29.6600|WB2HWW|1|17", "129.6750|DAL Twr|0|0", "155.4750|LawNet|1|51",
                       "460.0250|FireDisp|1|51", "453.1000|Roads_ Crews|1|0"};
    QTest::newRow("CHIRP") << "chirp.csv"
                           << "CHIRP channel list"
                           << QStringList{"1=",        "2=Tag/Name", "3=Frequency (MHz)",
                                          "6=Subtone", "7=",         "8=CTCSS",
                                          "9=DCS",     "11=Mode",    "14="}
                           << QStringList{"146.5200|CALL|1|0",      "146.9400|RPT TONE|1|0",
                                          "147.0000|RPT TSQL|1|19", "462.5500|GMRS DCS|1|67",
                                          "118.3000|AIR|0|0",       "155.4750|Law_ State|1|26"};
}

void TestCsvMapperWindow::knownLayoutsImportChannelByChannel()
{
    QFETCH(QString, file);
    QFETCH(QString, layout);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, channels);
    GuiFixture f;
    f.start();
    CsvMapperWindow *w = openMapper(f);
    QVERIFY(w);
    Grid *g = w->trunkgrid();
    f.dialogs.nextNames << fixture(file.toLatin1().constData());
    w->command(QStringLiteral("csvOpen"))->trigger();

    // The labels stand in the header row, the layout in the first status panel.
    for (const QString &label : labels) {
        const int col = label.section(u'=', 0, 0).toInt();
        QCOMPARE(g->model()->headerData(col - 1, Qt::Horizontal).toString(),
                 label.section(u'=', 1));
    }
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("panel1"))->text(), layout);

    onNextModal([](QWidget *dialog) {
        dialog->findChild<QComboBox *>(QStringLiteral("bank"))->setCurrentIndex(2);
        static_cast<QDialog *>(dialog)->accept();
    });
    w->command(QStringLiteral("csvImportBank"))->trigger();
    QCOMPARE(f.prompter.messages.value(0),
             QStringLiteral("Recognised layout: %1.\nImported %2 rows into Bank 3, channels 1 to "
                            "%2.\nSkipped: 1 row without a frequency.")
                 .arg(layout)
                 .arg(channels.size()));
    for (int i = 0; i < channels.size(); ++i) {
        const Channel &c = f.doc().channel(i + 1, 2);
        QCOMPARE(QStringList({c[FieldFreq], c[FieldTag], c[FieldMode], c[FieldTone]}).join(u'|'),
                 channels[i]);
    }
    QVERIFY(f.doc().is_empty(channels.size() + 1, 2));
    QCOMPARE(f.window->undoStack()->undoText(), QStringLiteral("Import Into Bank"));

    // New forgets the layout.
    w->command(QStringLiteral("csvNew"))->trigger();
    QCOMPARE(w->findChild<QLabel *>(QStringLiteral("panel1"))->text(), QString());
    w->close();
}

// A line of more than 100 fields keeps its rest in one cell: the grid draws and the edit box
// edits only its head, and the cell keeps every character.
void TestCsvMapperWindow::aHugeCellIsDrawnAndEditedCut()
{
    GuiFixture f;
    f.start();
    CsvMapperWindow *w = openMapper(f);
    QVERIFY(w);
    Grid *g = w->trunkgrid();
    QByteArray line = "146.52";
    for (int i = 2; i < CsvMaxDataColumns; ++i)
        line += ",f";
    const QByteArray rest = QByteArray("x,").repeated(1 << 20); // 2 MB
    {
        QFile out(f.path(QStringLiteral("wide.csv")));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(line + ',' + rest + "\r\n");
    }
    w->openFile(f.path(QStringLiteral("wide.csv")));
    const int col = CsvMaxDataColumns;
    QCOMPARE(g->TextMatrix(1, col).size(), rest.size());
    const QString shown = g->model()->index(0, col - 1).data().toString();
    QCOMPARE(shown.size(), Grid::MaxShownChars);
    QVERIFY(QByteArray(rest).startsWith(shown.toLatin1()));

    // The edit box holds what the cell shows; a change there keeps the hidden rest behind it.
    g->setLeftCol(col);
    const QPoint cell = g->visualRect(g->model()->index(0, col - 1)).center();
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    auto *box = w->findChild<QLineEdit *>(QStringLiteral("editBox"));
    QVERIFY(box->isVisible());
    QCOMPARE(box->text(), shown);
    QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, Qt::Key_Y);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, col).size(), rest.size() + 1);
    QVERIFY(g->TextMatrix(1, col).startsWith(QStringLiteral("yx,x,")));
    QVERIFY(g->TextMatrix(1, col).endsWith(QStringLiteral("x,")));

    // Closed unchanged, the cell is left as it is.
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, cell);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, cell);
    QVERIFY(box->isVisible());
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(g->TextMatrix(1, col).size(), rest.size() + 1);
    w->close();
}

QTEST_MAIN(TestCsvMapperWindow)
#include "tst_csv_mapper_window.moc"
