// The import window against the local test service: connect, browse, tick, import into a bank
// as one undo step, and the failures a user meets on the way.
#include "import_window_steps.h"
#include "test_helpers.h"

#include "core/app_context.h"
#include "core/memory/freq_rules.h"
#include "core/memory/numbers.h"
#include "gui/shell/command_host.h"
#include "gui/webimport/frm_import_rr.h"
#include "gui/webimport/install_webimport.h"
#include "gui/webimport/password_store.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

using namespace jov;

namespace {

// The credential store of a test: a map, or one that never answers with a password.
struct MemoryPasswords
{
    // Maps a user name to a kept password; init() refills it with the test service's credentials
    // before each test, and tests clear or change it to control the automatic connect.
    QHash<QString, QString> entries;
    // When false, every read and write answers Unavailable, even for a user whose entry exists.
    bool available = true;
    // Counts every write call, refused ones included, because it is incremented before the
    // availability check.
    int writes = 0;
};

// Answers by calling the callback before returning, and refers to the fixture's MemoryPasswords,
// so a test can change entries or availability between two windows and the next store sees it.
class TestPasswordStore : public PasswordStore
{
public:
    // Keeps a reference, so the MemoryPasswords must outlive the store; here it is a member of the
    // test object.
    explicit TestPasswordStore(MemoryPasswords &m) : m_m(m) {}
    void read(const QString &user, ReadDone done) override
    {
        // Availability is checked first, so a store that is off reports Unavailable rather than
        // NotFound or a kept password.
        if (!m_m.available)
            return done(Result::Unavailable, QString());
        // An unknown user gives NotFound with an empty string, which differs from Ok with a
        // password.
        if (!m_m.entries.contains(user))
            return done(Result::NotFound, QString());
        done(Result::Ok, m_m.entries.value(user));
    }
    void write(const QString &user, const QString &password, WriteDone done) override
    {
        ++m_m.writes;
        if (!m_m.available)
            return done(Result::Unavailable);
        // A second write for the same user replaces the first, which the outdated-password case in
        // passwordNeverInSettings relies on.
        m_m.entries.insert(user, password);
        done(Result::Ok);
    }

private:
    MemoryPasswords &m_m;
};

// What the import window needs of the main window: the document, the context and the table
// session, which records one undo step per table command. Nothing shows the tables.
class TestHost : public CommandHost, private TableView
{
public:
    // The registry file and both folders lie under root, the test's temporary folder, so each test
    // starts with fresh files.
    TestHost(const QString &root)
        : m_registry(RegistryStore::onFile(root + QStringLiteral("/registry.ini"))),
          m_folders(
              Folders::under(root + QStringLiteral("/docs"), root + QStringLiteral("/appdata"))),
          m_session(m_doc, {})
    {
        // The memory is reset and the default bank names are set before the session is given the
        // view and installs the tables.
        reset_for_new_table(m_doc.mem);
        m_doc.set_default_bank_names();
        m_session.setView(this);
        m_session.replaceTables(false);
        // The command starts disabled; menuOpensOneWindow expects installWebImport to enable it.
        m_webservice.setEnabled(false);
    }

    TableSession &session() override { return m_session; }
    // The hidden m_window is the parent of every import window opened by the tests, and
    // menuOpensOneWindow counts the FrmImportRR children found under it.
    QWidget *dialogParent() override { return &m_window; }
    AppContext context() override
    {
        // Built anew on each call from the members; prompter is public so tests can read the
        // messages and their owners.
        return AppContext{m_doc, m_settings, m_registry, m_folders, prompter};
    }
    // qFatal ends the whole run if the import window ever asks for this, which makes an unexpected
    // use impossible to miss.
    DefaultData &defaultData() override { qFatal("not used by the import window"); }
    FileDialogs &fileDialogs() override { qFatal("not used by the import window"); }
    MemoryGridEditor *gridEditor() override { return nullptr; }
    QLabel *statusPanel(int) override { return nullptr; }
    // Only records the bank; nothing is drawn.
    void show_bank(int bank) override { m_doc.currentBank = bank; }
    // Only the "webservice" command exists; asking for any other id ends the run.
    QAction *action(const QString &id) override
    {
        if (id != u"webservice")
            qFatal("the import window uses no other command");
        return &m_webservice;
    }
    bool saveTables() override { qFatal("not used by the import window"); }
    void showPlainBankCaptions() override {}
    void setTrunkWindowOpen(bool) override {}
    bool trunkWindowOpen() const override { return false; }
    bool useFixedTagFont() const override { return false; }

    ScriptedPrompter prompter;
    RegistryStore &registry() { return m_registry; }

private:
    bool storePendingEdits() override { return false; }
    void tablesChanged(const QList<int> &, bool) override {}

    Document m_doc;
    Settings m_settings;
    RegistryStore m_registry;
    Folders m_folders;
    // Declared after m_doc, and members are built in declaration order, so the document already
    // exists when the initializer list passes it to the session.
    TableSession m_session;
    QWidget m_window;
    QAction m_webservice;
};

// Looks a child up by object name; when none exists, it returns null and the warning names the
// child in the test log.
template <class T> T *child(QWidget *w, const char *name)
{
    T *c = w->findChild<T *>(QString::fromLatin1(name));
    if (!c)
        qWarning("no child %s", name);
    return c;
}

} // namespace

class TestFrmImportRR : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void importsCountyFrequenciesAsOneUndoStep();
    void importsTrunkedSystem();
    void passwordNeverInSettings();
    void failuresLeaveAUsableWindow();
    void cancelStopsATreeBuild();
    void slowCallCancelledOrClosed();
    void menuOpensOneWindow();
    void settingsKeptWithTrailingX();

private:
    FrmImportRR *open();
    bool browseToCounty(FrmImportRR *w);

    // Started once in initTestCase and shared by every test, so a test that stops it must start it
    // again.
    RRTestService m_service;
    // Held by pointers so init() can build a fresh folder and host for each test and cleanup() can
    // drop them in a chosen order.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestHost> m_host;
    // The password-store factory captures this, so each store refers to this very member; init()
    // assigns to it and never replaces the object.
    MemoryPasswords m_passwords;
    // Collects the links the window asked to open, in order; it is never cleared, so later tests
    // read the last entry.
    QList<QUrl> m_opened;
};

void TestFrmImportRR::initTestCase()
{
    QVERIFY(m_service.start());
    // Set once, before any window exists, for every window the tests open.
    FrmImportRR::setDefaultTiming({50, 60000, 20});
    // From here on, every PasswordStore the window creates is a TestPasswordStore over
    // m_passwords.
    PasswordStore::setFactoryForTesting(
        [this] { return std::make_unique<TestPasswordStore>(m_passwords); });
    // Links are recorded instead of being opened in a browser.
    FrmImportRR::setUrlOpenerForTesting([this](const QUrl &u) { m_opened << u; });
}

void TestFrmImportRR::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_host = std::make_unique<TestHost>(m_dir->path());
    RegistryStore &r = m_host->registry();
    r.write_text(QStringLiteral("endpoint"), m_service.endpoint());
    r.write_text(QStringLiteral("allowhttp"), QStringLiteral("1"));
    r.write_text(QStringLiteral("appkey"), m_service.appKey);
    // Points the window at the local service over plain HTTP, with the service's key and user, and
    // sync() writes the file before any window reads it.
    r.write_text(QStringLiteral("timeout"), QStringLiteral("5"));
    r.write_text(QStringLiteral("user"), m_service.user);
    r.sync();
    // Availability and the write count are reset; the stored password makes each window connect by
    // itself, which browseToCounty waits for.
    m_passwords = MemoryPasswords();
    m_passwords.entries.insert(m_service.user, m_service.password);
}

void TestFrmImportRR::cleanup()
{
    // The host, whose registry file lives in the temporary folder, goes before the folder itself.
    m_host.reset();
    m_dir.reset();
}

// Parented to the host's hidden window and shown so visibility checks work; the caller closes it,
// and the closeIt case of slowCallCancelledOrClosed expects closing to delete it.
FrmImportRR *TestFrmImportRR::open()
{
    auto *w = new FrmImportRR(*m_host, m_host->dialogParent());
    w->show();
    return w;
}

// Returns false at the first step that fails, so the caller's QVERIFY reports it: up to 10 s for
// the automatic login and four states, then California, then Alameda.
bool TestFrmImportRR::browseToCounty(FrmImportRR *w)
{
    // The stored password connects by itself and lists the states of the stored country.
    if (!QTest::qWaitFor(
            [w] { return w->loggedIn() && child<QComboBox>(w, "state")->count() == 4; }, 10000))
        return false;
    if (!choose(child<QComboBox>(w, "state"), QStringLiteral("CA / California")))
        return false;
    return choose(child<QComboBox>(w, "county"), QStringLiteral("Alameda"));
}

void TestFrmImportRR::importsCountyFrequenciesAsOneUndoStep()
{
    Document &doc = m_host->document();
    // Channel 2 of the bank imported into is taken beforehand, so the import must go around it and
    // report it.
    doc.mem.banks[2].channels[2][FieldFreq] = QStringLiteral("0155.5000");
    doc.mem.banks[2].channels[2][FieldTag] = QStringLiteral("Mine");

    FrmImportRR *w = open();
    QCOMPARE(w->windowTitle(), u"RadioReference WebService - build 36"_qs);
    QVERIFY(child<QLabel>(w, "endpoint")->text().contains(m_service.endpoint()));
    QVERIFY(browseToCounty(w));
    QCOMPARE(w->statusText(), u"Done"_qs);
    // Entry 0 is the prompt, so the counties start at index 1, with Yolo at index 3.
    QCOMPARE(child<QComboBox>(w, "county")->itemText(0), u">>>  Select  <<<"_qs);
    QCOMPARE(child<QComboBox>(w, "county")->itemText(3), u"Yolo"_qs);
    auto *conventional = child<QRadioButton>(w, "viewConventional");
    QVERIFY(conventional->isEnabled());
    // Switching to the conventional view builds the tree; the counter reads ticked over total,
    // here 0 of 3.
    conventional->click();
    QCOMPARE(w->statusText(), u"Done...."_qs);
    QCOMPARE(w->counterText(), u"0 / 3"_qs);

    // Ticking a subcategory ticks its frequencies; unticking one leaves the others.
    QTreeWidget *tree = w->tree();
    QTreeWidgetItem *sub = findItem(tree, QStringLiteral("Sheriff, Dispatch / 3 Frequencies"));
    QVERIFY(sub);
    sub->setCheckState(0, Qt::Checked);
    QCOMPARE(sub->child(2)->checkState(0), Qt::Checked);
    sub->child(1)->setCheckState(0, Qt::Unchecked); // the reply's empty entry
    // Waits with QTRY because the counter may change only after the events from the check state
    // are handled; the one unticked frequency leaves 2 of 3.
    QTRY_COMPARE(w->counterText(), u"2 / 3"_qs);

    // Index 2 is the third bank: the combo calls it "Bank 3" and it is doc.mem.banks[2].
    child<QComboBox>(w, "bank")->setCurrentIndex(2);
    child<QRadioButton>(w, "nameAgency")->setChecked(true);
    child<QPushButton>(w, "import")->click();

    const Bank &b = doc.mem.banks[2];
    // The two frequencies land in channels 1 and 3, and channel 2 keeps its own entry; the tag
    // "SO_ N" matches the display text "SO; N" shown in the copied rows.
    QCOMPARE(b.channels[1][FieldFreq], u"851.0125"_qs);
    QCOMPARE(b.channels[1][FieldTag], u"SO_ N"_qs);
    QCOMPARE(b.channels[1][FieldTone], u"1"_qs);
    QCOMPARE(b.channels[2][FieldTag], u"Mine"_qs);
    QCOMPARE(b.channels[3][FieldFreq], u"453.2500"_qs);
    QCOMPARE(b.channels[3][FieldTone], u"67"_qs);
    QCOMPARE(b.name, u"Alameda"_qs);
    QCOMPARE(child<QLineEdit>(w, "agencyName")->text(), u"Alameda"_qs);
    QCOMPARE(child<QComboBox>(w, "bank")->currentText(), u"Bank 3: Alameda"_qs);
    // The whole import is one undo step named "Import", not one per channel.
    QCOMPARE(m_host->session().undoStack()->count(), 1);
    QCOMPARE(m_host->session().undoStack()->undoText(), u"Import"_qs);
    QCOMPARE(m_host->prompter.messages,
             QStringList{u"Imported 2 frequencies into Bank 3, channels 1 to 3.\n"
                         "Channels in use left as they were: 1."_qs});
    // The message is owned by the import window, not by the main window.
    QCOMPARE(m_host->prompter.owners.value(0).data(), static_cast<QObject *>(w));

    // The trees stay: copy the rows.
    child<QPushButton>(w, "copy")->click();
    // The copied text has rows split by CR LF and columns by tabs, with a header row before the
    // frequencies.
    const QStringList lines = QApplication::clipboard()->text().split(u"\r\n"_qs);
    QCOMPARE(lines.value(0), u"Frequencies:\tDescription:\tDisplay:\tSubtone:\t"
                             "SubCategory/Category:\tCallsign:\tSubCategory:"_qs);
    QCOMPARE(lines.value(1), u"851.0125\tDispatch; North\tSO; N\t67.0 PL \t"
                             "Sheriff, Dispatch/Law, Enforcement\t\tSheriff, Dispatch"_qs);

    child<QPushButton>(w, "viewCounty")->click();
    // The county link carries ctid=1, the county chosen above.
    QCOMPARE(m_opened.value(0).toString(),
             u"https://www.radioreference.com/modules.php?name=RR&ctid=1"_qs);
    w->close();
}

void TestFrmImportRR::importsTrunkedSystem()
{
    FrmImportRR *w = open();
    QVERIFY(browseToCounty(w));
    // The trunk view fills the "list" combo with systems, its first entry being the prompt.
    child<QRadioButton>(w, "viewTrunk")->click();
    auto *list = child<QComboBox>(w, "list");
    QCOMPARE(list->itemText(0), u"   >>> Select <<<"_qs);
    QVERIFY(choose(list, QStringLiteral("East Bay Regional / Project 25")));
    QCOMPARE(w->statusText(), u"Done"_qs);
    QVERIFY(findItem(w->tree(), QStringLiteral("Sites: 3")));
    QVERIFY(findItem(w->talkgroupTree(), QStringLiteral("TalkGroups: ")));

    // Nothing ticked and three sites: refused.
    child<QComboBox>(w, "bank")->setCurrentIndex(4);
    child<QPushButton>(w, "import")->click();
    QCOMPARE(m_host->prompter.messages, QStringList{"Please select at least one site."});
    // The refusal adds no undo step.
    QCOMPARE(m_host->session().undoStack()->count(), 0);

    findItem(w->tree(), QStringLiteral("Simulcast, North"))->setCheckState(0, Qt::Checked);
    QTreeWidgetItem *law = findItem(w->talkgroupTree(), QStringLiteral("Law Dispatch"));
    QVERIFY(law);
    // The talkgroup category's label carries its count after a slash.
    QCOMPARE(law->text(0), u"Law Dispatch /2"_qs);
    law->setCheckState(0, Qt::Checked);
    // Only the start of the counter is checked, as it waits for two ticked entries.
    QTRY_VERIFY(w->counterText().startsWith(u"2 / "_qs));
    child<QRadioButton>(w, "nameCustom")->setChecked(true);
    child<QLineEdit>(w, "customName")->setText(QStringLiteral("EBRCS, P25"));
    child<QPushButton>(w, "import")->click();

    const Bank &b = m_host->document().mem.banks[4];
    // A Project 25 system whose band plan starts above 200 MHz is stored as the UHF type, its
    // site frequencies in channels 1, 2, 3 and its band plan in the trunk parameters.
    QCOMPARE(b.trunkType, u"4"_qs);
    // Expected: sites in channels 1 to 3 flagged as trunk channels, the band plan's first value in
    // the trunk parameters, talkgroups from row 1, and the comma of the custom name stored as an
    // underscore.
    QCOMPARE(b.channels[1][FieldFreq], u"851.0125"_qs);
    QCOMPARE(b.channels[3][FieldFreq], u"852.5000"_qs);
    QCOMPARE(b.channels[1][FieldTrunk], u"1"_qs);
    QCOMPARE(b.trunkParams[0][0], u"851.00625"_qs);
    QCOMPARE(b.talkgroups[1][TgId], u"101"_qs);
    QCOMPARE(b.talkgroups[2][TgId], u"12345"_qs);
    QCOMPARE(b.name, u"EBRCS_ P25"_qs);
    QCOMPARE(m_host->session().undoStack()->count(), 1);

    child<QPushButton>(w, "viewList")->click();
    // The list link names the chosen system, sid=100.
    QCOMPARE(m_opened.last().toString(),
             u"https://www.radioreference.com/modules.php?name=TRSDB&sid=100"_qs);
    w->close();
}

void TestFrmImportRR::passwordNeverInSettings()
{
    // No credential store: the window says so, the user types the password and connects.
    m_passwords.available = false;
    m_passwords.entries.clear();
    // A password left under "pass" by earlier settings must be gone from the file once the window
    // closes.
    m_host->registry().write_text(QStringLiteral("pass"), QStringLiteral("old-secret"));
    FrmImportRR *w = open();
    // With no store, the note is shown and no automatic connect happens, because the store answers
    // without a password.
    QVERIFY(child<QLabel>(w, "keychainNote")->isVisible());
    QVERIFY(!w->loggedIn());
    child<QLineEdit>(w, "pass")->setText(m_service.password);
    child<QPushButton>(w, "connect")->click();
    // Checked right after the click: the test expects the connect and the state list to be
    // complete when click() returns.
    QVERIFY(w->loggedIn());
    QCOMPARE(child<QComboBox>(w, "state")->count(), 4);
    w->close();
    // The file is read after close(); it must hold the user's entry but neither the typed nor the
    // stale password.
    const QByteArray ini = readAll(m_dir->path() + QStringLiteral("/registry.ini"));
    QVERIFY(ini.contains("scanfan"));
    QVERIFY(!ini.contains(m_service.password.toUtf8()));
    QVERIFY(!ini.contains("old-secret"));

    // With a store: the password is kept there after a good login, and the next window
    // connects by itself.
    m_passwords.available = true;
    // The store is back but still empty, so this window waits for the password; a good login must
    // write it to the store.
    w = open();
    child<QLineEdit>(w, "pass")->setText(m_service.password);
    child<QPushButton>(w, "connect")->click();
    QVERIFY(w->loggedIn());
    QCOMPARE(m_passwords.entries.value(m_service.user), m_service.password);
    w->close();
    // A kept password that no longer works: the user types the new one, which replaces it.
    m_passwords.entries.insert(m_service.user, QStringLiteral("outdated"));
    w = open();
    // Waits for the message because the automatic connect with the kept password runs after the
    // window opens.
    QTRY_VERIFY(!m_host->prompter.messages.isEmpty()); // the automatic connect is refused
    QVERIFY(!w->loggedIn());
    child<QLineEdit>(w, "pass")->setText(m_service.password);
    child<QPushButton>(w, "connect")->click();
    QVERIFY(w->loggedIn());
    QCOMPARE(m_passwords.entries.value(m_service.user), m_service.password);
    w->close();
    // This window finds the replaced password and connects by itself; the registry file must still
    // not hold it.
    w = open();
    QTRY_VERIFY(w->loggedIn());
    QVERIFY(!readAll(m_dir->path() + QStringLiteral("/registry.ini"))
                 .contains(m_service.password.toUtf8()));
    w->close();
}

void TestFrmImportRR::failuresLeaveAUsableWindow()
{
    // With no kept password, this window does not connect by itself.
    m_passwords.entries.clear();
    FrmImportRR *w = open();
    // Empty password: asked for, nothing sent.
    const int before = int(m_service.requests.size());
    child<QPushButton>(w, "connect")->click();
    QCOMPARE(m_host->prompter.messages.size(), 1);
    QVERIFY(m_host->prompter.messages[0].contains(u"password"_qs));
    QCOMPARE(int(m_service.requests.size()), before);

    // A wrong password is said once, as such, without blaming the firewall.
    m_host->prompter.messages.clear();
    child<QLineEdit>(w, "pass")->setText(m_service.password + u'x');
    child<QPushButton>(w, "connect")->click();
    // Exactly one message, and it is the login-refused text.
    QCOMPARE(m_host->prompter.messages, QStringList{SoapClient::loginRefusedMessage()});
    QCOMPARE(w->statusText(), QStringLiteral("Not connected."));
    QVERIFY(!w->loggedIn());

    // A county the service has no data for: the fault is shown, the window stays usable.
    child<QLineEdit>(w, "pass")->setText(m_service.password);
    child<QPushButton>(w, "connect")->click();
    QVERIFY(choose(child<QComboBox>(w, "state"), QStringLiteral("CA / California")));
    m_host->prompter.messages.clear();
    // The test service has no data for Yolo: a message appears, the window is idle, and the
    // conventional view stays disabled until a county with data is chosen.
    QVERIFY(choose(child<QComboBox>(w, "county"), QStringLiteral("Yolo")));
    QVERIFY(!m_host->prompter.messages.isEmpty());
    QVERIFY(!w->busy());
    QVERIFY(!child<QRadioButton>(w, "viewConventional")->isEnabled());
    QVERIFY(choose(child<QComboBox>(w, "county"), QStringLiteral("Alameda")));
    QVERIFY(child<QRadioButton>(w, "viewConventional")->isEnabled());

    // The service goes away: the next call fails with a message and leaves the window idle.
    m_service.stop();
    m_host->prompter.messages.clear();
    child<QRadioButton>(w, "viewConventional")->click();
    QVERIFY(!m_host->prompter.messages.isEmpty());
    QVERIFY(!w->busy());
    QVERIFY(!w->statusText().contains(u"Wait"_qs));
    QVERIFY(child<QPushButton>(w, "import")->isEnabled());
    QVERIFY(m_service.start());
    w->close();
}

void TestFrmImportRR::cancelStopsATreeBuild()
{
    FrmImportRR *w = open();
    QVERIFY(browseToCounty(w));
    auto *cancel = child<QPushButton>(w, "cancel");
    // The Cancel button is pressed while the frequencies are being read.
    QTimer::singleShot(0, cancel, [cancel] { cancel->click(); });
    const int calls = m_service.countOf(QStringLiteral("getSubcatFreqs"));
    child<QRadioButton>(w, "viewConventional")->click();
    QVERIFY(w->statusText().startsWith(u"Cancelled"_qs));
    // At most one more frequency call may reach the service after the cancel.
    QVERIFY(m_service.countOf(QStringLiteral("getSubcatFreqs")) - calls < 2);
    QVERIFY(!w->busy());
    QVERIFY(!cancel->isVisible());
    w->close();
}

void TestFrmImportRR::slowCallCancelledOrClosed()
{
    // Ontario (id 9001) answers only after slowMs; meanwhile the window takes input.
    m_service.slowMs = 4000;
    // The same steps run twice: the first time Cancel ends the call, the second time closing the
    // window ends it.
    for (const bool closeIt : {false, true}) {
        // QPointer turns null when the window is deleted, which the close case waits for.
        QPointer<FrmImportRR> w = open();
        QTRY_VERIFY(w->loggedIn());
        QVERIFY(choose(child<QComboBox>(w, "country"), QStringLiteral("Canada")));
        QCOMPARE(child<QComboBox>(w, "state")->count(), 2);
        auto *cancel = child<QPushButton>(w, "cancel");
        // Fires 200 ms into the slow Ontario call, so the checks see the window busy with Cancel
        // shown and Import off; the timer is bound to w, so it does not fire if w is gone.
        QTimer::singleShot(200, w, [w, cancel, closeIt] {
            QVERIFY(w->busy());
            QVERIFY(cancel->isVisible() && cancel->isEnabled());
            QVERIFY(!child<QPushButton>(w, "import")->isEnabled());
            if (closeIt)
                w->close();
            else
                cancel->click();
        });
        QElapsedTimer t;
        t.start();
        QVERIFY(choose(child<QComboBox>(w, "state"), QStringLiteral("ON / Ontario")));
        QVERIFY(t.elapsed() < 3000);
        if (closeIt) {
            QTRY_VERIFY(w.isNull());
        } else {
            QVERIFY(!w->busy());
            QVERIFY(child<QComboBox>(w, "state")->isEnabled());
            QVERIFY(m_host->prompter.messages.isEmpty()); // the user's own cancel: no error
            // After a cancel the county list stays empty, as the reply was never used.
            QCOMPARE(child<QComboBox>(w, "county")->count(), 0);
            w->close();
        }
    }
    // slowMs is set to 1500 for any later use of the shared service.
    m_service.slowMs = 1500;
}

void TestFrmImportRR::menuOpensOneWindow()
{
    // installWebImport enables the command; two triggers must leave one window under the parent.
    installWebImport(*m_host);
    QAction *a = m_host->action(QStringLiteral("webservice"));
    QVERIFY(a->isEnabled());
    a->trigger();
    a->trigger();
    QCOMPARE(m_host->dialogParent()->findChildren<FrmImportRR *>().size(), 1);
}

void TestFrmImportRR::settingsKeptWithTrailingX()
{
    m_passwords.entries.clear(); // no automatic connect
    RegistryStore &r = m_host->registry();
    // Each pair is a stored country value and the country the combo must show: both 0 and 250 show
    // USA, 16 shows Australia.
    for (const auto &[stored, shown] :
         {std::pair{"0", "USA"}, std::pair{"250", "USA"}, std::pair{"16", "Australia"}}) {
        r.write_text(QStringLiteral("country"), QString::fromLatin1(stored));
        r.write_text(QStringLiteral("useroptc1"), QStringLiteral("1"));
        r.write_text(QStringLiteral("ccalt"), QStringLiteral("0"));
        r.sync();
        FrmImportRR *w = open();
        QCOMPARE(child<QComboBox>(w, "country")->currentText(), QString::fromLatin1(shown));
        QVERIFY(!child<QCheckBox>(w, "ccAlternate")->isChecked());
        // ccPrimary has no stored value and is ticked by default.
        QVERIFY(child<QCheckBox>(w, "ccPrimary")->isChecked()); // default
        // Each window has a setting changed before it closes, and close() writes the settings
        // back.
        child<QCheckBox>(w, "upper")->setChecked(true);
        w->close();
    }
    // Debug on: the box shows ticked with its warning; unticking it deletes the trace file.
    r.write_text(QStringLiteral("debug"), QStringLiteral("1"));
    FrmImportRR *w = open();
    auto *debug = child<QCheckBox>(w, "debug");
    QVERIFY(debug->isVisible() && debug->isChecked());
    QCOMPARE(w->statusText(), u"Warning running debug mode!"_qs);
    debug->click();
    // Unticking debug reports the deleted log as one message.
    QCOMPARE(m_host->prompter.messages, QStringList{"Log file deleted."});
    w->close();

    const QString ini =
        QString::fromLatin1(readAll(m_dir->path() + QStringLiteral("/registry.ini")));
    // Each value is expected with an x after it; country=16x is the last value of the loop, and
    // some of these keys were never written by the test, so the window writes them itself.
    for (const char *line : {"country=16x", "useroptc1=1x", "useroptc5=1x", "ccalt=0x", "ccpri=1x",
                             "renslc=0x", "user=scanfanx", "debug=0x"})
        QVERIFY2(ini.contains(QString::fromLatin1(line)), line);
}

QTEST_MAIN(TestFrmImportRR)
#include "tst_frm_import_rr.moc"
