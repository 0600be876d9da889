// End to end: the main window's "RadioReference Webservice" command opens the import window, which
// imports from the local test service into the shown bank; the main window redraws and undoes it.
#include "../gui/gui_fixture.h"
#include "import_window_steps.h"
#include "rr_test_service.h"

#include "gui/webimport/frm_import_rr.h"
#include "gui/webimport/password_store.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QUndoStack>

using namespace jov;

namespace {

// read always answers Ok with the given password and write accepts without storing, so every
// window connects by itself.
class KnownPassword : public PasswordStore
{
public:
    explicit KnownPassword(QString pw) : m_pw(std::move(pw)) {}
    void read(const QString &, ReadDone done) override { done(Result::Ok, m_pw); }
    void write(const QString &, const QString &, WriteDone done) override { done(Result::Ok); }

private:
    QString m_pw;
};

} // namespace

class TestImportRRMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        initGuiTestCase();
        QVERIFY(m_service.start());
        FrmImportRR::setDefaultTiming({50, 60000, 20});
        // Every store the import window creates answers with the service's own password.
        PasswordStore::setFactoryForTesting(
            [this] { return std::make_unique<KnownPassword>(m_service.password); });
    }

    void importThroughTheMainWindowAndUndo()
    {
        GuiFixture fx;
        // The settings are written before start(), so the main window and its import window read
        // them.
        fx.registry.write_text(QStringLiteral("endpoint"), m_service.endpoint());
        fx.registry.write_text(QStringLiteral("allowhttp"), QStringLiteral("1"));
        fx.registry.write_text(QStringLiteral("appkey"), m_service.appKey);
        fx.registry.write_text(QStringLiteral("user"), m_service.user);
        MainWindow &mw = fx.start();
        // A frequency typed into channel 2 of the shown bank; the import must go around it, and it
        // is expected back as 155.5000.
        fx.enterFreq(2, QStringLiteral("155.5"));
        // The undo count and a copy of the memory are taken so the undo can be checked against
        // them.
        const int stepsBefore = mw.undoStack()->count();
        const Memory before = fx.doc().mem;

        QAction *open = mw.action(QStringLiteral("webservice"));
        QVERIFY(open && open->isEnabled());
        open->trigger();
        // The import window is a child of the main window, found without knowing how it was
        // created.
        auto *w = mw.findChild<FrmImportRR *>();
        QVERIFY(w);
        QTRY_VERIFY(w->loggedIn());
        QTRY_COMPARE(w->findChild<QComboBox *>(QStringLiteral("state"))->count(), 4);
        QVERIFY(choose(w->findChild<QComboBox *>(QStringLiteral("state")), u"CA / California"_qs));
        QVERIFY(choose(w->findChild<QComboBox *>(QStringLiteral("county")), u"Alameda"_qs));
        w->findChild<QRadioButton *>(QStringLiteral("viewConventional"))->click();
        QTreeWidgetItem *sub = findItem(w->tree(), QStringLiteral("Sheriff, Dispatch"));
        QVERIFY(sub);
        sub->setCheckState(0, Qt::Checked);
        // As in the other import test: the second frequency is unticked, so two are imported.
        sub->child(1)->setCheckState(0, Qt::Unchecked);
        w->findChild<QPushButton *>(QStringLiteral("import"))->click();

        // Into the shown bank, around the channel typed in the grid; the grid shows it at once.
        const Bank &b = fx.doc().bank(0);
        QCOMPARE(b.channels[1][FieldFreq], u"851.0125"_qs);
        QCOMPARE(b.channels[2][FieldFreq], u"155.5000"_qs);
        QCOMPARE(b.channels[3][FieldFreq], u"453.2500"_qs);
        // Row 0 of the grid model shows channel 1, which must show the imported frequency right
        // after the import.
        const QModelIndex cell = fx.grid()->model()->index(0, fx.column(FieldFreq) - 1);
        QVERIFY2(cell.data().toString().contains(u"851.0125"_qs),
                 qPrintable(cell.data().toString()));
        QCOMPARE(mw.undoStack()->count(), stepsBefore + 1);
        QCOMPARE(mw.undoStack()->undoText(), u"Import"_qs);
        QVERIFY(fx.doc().modified());

        // Undo through the main window's action restores the memory exactly and clears the grid
        // cell.
        mw.action(QStringLiteral("undo"))->trigger();
        QVERIFY(fx.doc().mem == before);
        QVERIFY(!fx.grid()
                     ->model()
                     ->index(0, fx.column(FieldFreq) - 1)
                     .data()
                     .toString()
                     .contains(u"851"_qs));
        w->close();
    }

private:
    RRTestService m_service;
};

QTEST_MAIN(TestImportRRMainWindow)
#include "tst_import_rr_main_window.moc"
