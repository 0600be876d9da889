/*
 * A top-level window that logs in to the web service through a SOAP client and lets the user
 * browse country, state, county and agency or trunked system. It fills two checkable trees with
 * frequencies, sites and talkgroups, and then either imports the ticked rows into a chosen bank as
 * one undoable table command or copies them to the clipboard. Every service call is synchronous
 * and framed by setBusy(true) and setBusy(false). That pair disables the controls, shows Cancel
 * and later reports the client's messages. During long fetches, progress() runs the event loop and
 * checks m_cancel. Several members are shared across handlers: m_busy, m_cancel and
 * m_closeWhenIdle guard re-entry and closing, and m_viewType chooses between the talkgroup and
 * frequency paths. m_tables holds the rows that the trees' keys refer to.
 */
#include "gui/webimport/frm_import_rr.h"

#include "core/memory/numbers.h"
#include "core/settings/registry_store.h"
#include "core/settings/setting_ranges.h"
#include "gui/shell/command_host.h"
#include "gui/webimport/password_store.h"
#include "webimport/rr_browse.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace jov {

namespace {

// Each tree item keeps its node key under this role; recount and copyTicksToTables read it back.
constexpr int KeyRole = Qt::UserRole;
// Window geometry is kept in twips at this ratio, so a left edge of 1500 twips is 100 pixels.
constexpr int TwipsPerPixel = 15;

const QString kSiteHost = QStringLiteral("https://www.radioreference.com");

// A function-local static shared by every window of this type. setDefaultTiming changes it, and
// each window copies it in its constructor, so a change affects only windows built afterwards.
FrmImportRR::Timing &defaultTiming()
{
    static FrmImportRR::Timing t;
    return t;
}

// Empty unless setUrlOpenerForTesting set it. onView then opens links through QDesktopServices.
std::function<void(const QUrl &)> &urlOpener()
{
    static std::function<void(const QUrl &)> f;
    return f;
}

struct Country
{
    const char *name;
    int id;
};
// Entry 0, "Select", has id 0, which onCountryChosen ignores. readSettings looks a country up by
// id, not by position.
const Country kCountries[] = {
    {"Select", 0}, {"USA", 1}, {"Canada", 2}, {"Australia", 16}, {"New Zealand", 165}};

SoapConfig configFor(CommandHost &host)
{
    const AppContext ctx = host.context();
    const RegistryStore &reg = ctx.registry;
    SoapConfig c;
    // The endpoint always ends in a slash afterwards: a stored value without one, "…/soap",
    // becomes "…/soap/".
    c.endpoint = reg.read_registry_value(QStringLiteral("endpoint"), c.endpoint + u'x').trimmed();
    if (!c.endpoint.endsWith(u'/'))
        c.endpoint += u'/';
    // This flag and debug below are on only when the stored value is exactly 1.
    c.allowPlainHttp = reg.read_int(QStringLiteral("allowhttp"), 0) == 1;
    c.appKey = reg.read_registry_value(QStringLiteral("appkey"), QStringLiteral("0x")).toUInt();
    // The stored timeout is in seconds and goes through service_timeout_ms, with the client's own
    // default as the fallback.
    c.timeoutMs = service_timeout_ms(reg.read_int(QStringLiteral("timeout"), c.timeoutMs / 1000),
                                     c.timeoutMs);
    c.dataFolder = ctx.folders.appData + QStringLiteral("/vemarsoap/JOV433");
    c.documentsFolder = ctx.folders.documents;
    c.debug = reg.read_int(QStringLiteral("debug"), 0) == 1;
    return c;
}

// Every item below `item` gets its state.
void setChildrenChecked(QTreeWidgetItem *item, Qt::CheckState state)
{
    for (int i = 0; i < item->childCount(); ++i) {
        QTreeWidgetItem *c = item->child(i);
        c->setCheckState(0, state);
        setChildrenChecked(c, state);
    }
}

// Pre-order walk over every item of the tree, top-level items included. The walker is a
// std::function because a lambda cannot call itself by name.
template <class F> void forEachItem(QTreeWidget *tree, F f)
{
    std::function<void(QTreeWidgetItem *)> walk = [&](QTreeWidgetItem *it) {
        f(it);
        for (int i = 0; i < it->childCount(); ++i)
            walk(it->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
}

} // namespace

void FrmImportRR::setDefaultTiming(const Timing &timing)
{
    defaultTiming() = timing;
}

void FrmImportRR::setUrlOpenerForTesting(std::function<void(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

FrmImportRR::FrmImportRR(CommandHost &host, QWidget *parent)
    : QWidget(parent, Qt::Window), m_host(host), m_prompter(host.context().prompter, this),
      m_registry(host.context().registry), m_passwords(PasswordStore::create()),
      m_http(std::make_unique<QtHttpTransport>(60000, 64ll * 1024 * 1024)),
      m_soap(std::make_unique<SoapClient>(configFor(host), m_http.get())), m_rr(*m_soap)
{
    // The window stays live while a call waits: its controls are held idle and Cancel ends it.
    m_http->setInteractive(true);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString::fromLatin1(Caption));
    // Creates the client's data folder, including any missing parents, before anything can write
    // into it.
    QDir().mkpath(m_soap->config().dataFolder);
    buildUi();
    readSettings();
    // onCountryChosen returns at once while m_opening is set. It is cleared only after
    // readSettings has chosen the saved country, so that choice fetches nothing.
    m_opening = false;

    // All three timers are single-shot. Starting one again while it runs restarts its interval.
    const Timing t = defaultTiming();
    m_autoConnectTimer.setSingleShot(true);
    m_autoConnectTimer.setInterval(t.autoConnectMs);
    m_retryTimer.setSingleShot(true);
    m_retryTimer.setInterval(t.retryMs);
    m_recountTimer.setSingleShot(true);
    m_recountTimer.setInterval(t.recountMs);
    connect(&m_autoConnectTimer, &QTimer::timeout, this, &FrmImportRR::autoConnect);
    connect(&m_retryTimer, &QTimer::timeout, this, [this] {
        // A retry connects only when not yet logged in and no call is running.
        if (!m_rr.loggedIn() && !m_busy)
            onConnect();
    });
    connect(&m_recountTimer, &QTimer::timeout, this, &FrmImportRR::recount);

    // The password comes from the credential store; with one, the window connects by itself.
    const QString user = m_user->text();
    if (!user.isEmpty()) {
        QPointer<FrmImportRR> self(this);
        // The read answers through a callback. The QPointer lets it do nothing when the window has
        // closed meanwhile, because the window deletes itself on close.
        m_passwords->read(user, [self, user](PasswordStore::Result r, const QString &pw) {
            if (!self)
                return;
            if (r == PasswordStore::Result::Unavailable) {
                self->m_keychainNote->setVisible(true);
                return;
            }
            // A stored password is filled in only if the user name is still the one it was read
            // for and no password has been typed, so typed values are never overwritten.
            if (r == PasswordStore::Result::Ok && self->m_user->text() == user &&
                self->m_pass->text().isEmpty()) {
                self->m_pass->setText(pw);
            }
            // Auto-connect starts whenever both fields are filled, so a password the user typed
            // while the store answered also triggers it.
            if (!self->m_user->text().isEmpty() && !self->m_pass->text().isEmpty() &&
                !self->m_rr.loggedIn())
                self->m_autoConnectTimer.start();
        });
    }
}

FrmImportRR::~FrmImportRR() = default;

void FrmImportRR::buildUi()
{
    auto *top = new QVBoxLayout(this);
    // Every caption label goes through eventFilter: a right-click shows the debug box, and a
    // double-click on the County or Agency caption presses its View button.
    const auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        l->installEventFilter(this);
        return l;
    };

    // Login.
    auto *login = new QGridLayout;
    m_user = new QLineEdit(this);
    m_pass = new QLineEdit(this);
    m_pass->setEchoMode(QLineEdit::Password);
    m_connect = new QPushButton(QStringLiteral("Connect"), this);
    login->addWidget(caption(QStringLiteral("UserName:")), 0, 0);
    login->addWidget(m_user, 0, 1);
    login->addWidget(caption(QStringLiteral("PassWord:")), 0, 2);
    login->addWidget(m_pass, 0, 3);
    login->addWidget(m_connect, 0, 4);
    m_endpoint = new QLabel(this);
    m_endpoint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    login->addWidget(m_endpoint, 1, 0, 1, 5);
    // Hidden until a read or write through the credential store fails.
    m_keychainNote = new QLabel(
        QStringLiteral("No credential store answers: the password is not kept, type it each time."),
        this);
    m_keychainNote->setVisible(false);
    login->addWidget(m_keychainNote, 2, 0, 1, 5);
    top->addLayout(login);

    // Browse.
    auto *browse = new QGridLayout;
    m_country = new QComboBox(this);
    for (const Country &c : kCountries)
        m_country->addItem(QString::fromLatin1(c.name), c.id);
    m_state = new QComboBox(this);
    m_state->setEnabled(false);
    m_county = new QComboBox(this);
    m_viewCounty = new QPushButton(QStringLiteral("View"), this);
    m_viewCounty->setEnabled(false);
    m_listCaption = caption(QStringLiteral("Agency:"));
    m_list = new QComboBox(this);
    m_list->setEnabled(false);
    m_viewList = new QPushButton(QStringLiteral("View"), this);
    m_viewList->setEnabled(false);
    m_viewCounty->setAccessibleName(QStringLiteral("View County"));
    m_viewList->setAccessibleName(QStringLiteral("View Agency"));
    QLabel *countyCaption = caption(QStringLiteral("County:"));
    browse->addWidget(caption(QStringLiteral("Country:")), 0, 0);
    browse->addWidget(m_country, 0, 1);
    browse->addWidget(caption(QStringLiteral("State:")), 0, 2);
    browse->addWidget(m_state, 0, 3, 1, 2);
    browse->addWidget(countyCaption, 1, 0);
    browse->addWidget(m_county, 1, 1, 1, 3);
    browse->addWidget(m_viewCounty, 1, 4);
    browse->addWidget(m_listCaption, 2, 0);
    browse->addWidget(m_list, 2, 1, 1, 3);
    browse->addWidget(m_viewList, 2, 4);
    m_viewGroup = new QButtonGroup(this);
    auto *views = new QHBoxLayout;
    const QString viewCaptions[3] = {QStringLiteral("Trunk Systems"),
                                     QStringLiteral("Conventional Frequencies"),
                                     QStringLiteral("Agencies")};
    for (ImportView v :
         {ImportView::Conventional, ImportView::Agencies, ImportView::TrunkSystems}) {
        // The button's id in the group is int(v), which the idToggled handler turns back into an
        // ImportView.
        const int i = int(v);
        m_viewButtons[i] = new QRadioButton(viewCaptions[i], this);
        m_viewButtons[i]->setEnabled(false);
        m_viewGroup->addButton(m_viewButtons[i], i);
        views->addWidget(m_viewButtons[i]);
    }
    browse->addLayout(views, 3, 0, 1, 5);
    top->addLayout(browse);

    // Tabs.
    m_tabs = new QTabWidget(this);
    auto *data = new QWidget;
    auto *dataLayout = new QGridLayout(data);
    m_tree = new QTreeWidget(data);
    m_tgTree = new QTreeWidget(data);
    for (QTreeWidget *t : {m_tree, m_tgTree}) {
        // The node texts are padded into columns: they line up only in a fixed-width font.
        t->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        t->setHeaderHidden(true);
        t->setColumnCount(1);
        t->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
        t->header()->setStretchLastSection(false);
        connect(t, &QTreeWidget::itemChanged, this, &FrmImportRR::onItemChanged);
    }
    // These two buttons tick or untick only m_tree. The talkgroup tree has its own pair inside
    // m_tgPane.
    auto *selectAll = new QPushButton(QStringLiteral("Select All"), data);
    auto *unselectAll = new QPushButton(QStringLiteral("Unselect All"), data);
    m_tgPane = new QWidget(data);
    auto *tgLayout = new QVBoxLayout(m_tgPane);
    tgLayout->setContentsMargins(0, 0, 0, 0);
    tgLayout->addWidget(m_tgTree);
    auto *tgButtons = new QHBoxLayout;
    auto *tgSelectAll = new QPushButton(QStringLiteral("Select All"), m_tgPane);
    auto *tgUnselectAll = new QPushButton(QStringLiteral("Unselect All"), m_tgPane);
    tgButtons->addWidget(tgSelectAll);
    tgButtons->addWidget(tgUnselectAll);
    tgLayout->addLayout(tgButtons);
    // The talkgroup pane is shown only for the trunk-systems view (see onViewChosen).
    m_tgPane->setVisible(false);
    // Two trees and two pairs of buttons on one page: each named for what it holds.
    m_tree->setAccessibleName(QStringLiteral("Sites and frequencies"));
    m_tgTree->setAccessibleName(QStringLiteral("Talkgroups"));
    tgSelectAll->setAccessibleName(QStringLiteral("Select All Talkgroups"));
    tgUnselectAll->setAccessibleName(QStringLiteral("Unselect All Talkgroups"));
    // Shows "ticked / all" for the leaves of the tree that recount counts.
    m_counter = new QLabel(QStringLiteral("0 / 0"), data);
    QFont big = m_counter->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    m_counter->setFont(big);
    dataLayout->addWidget(m_tree, 0, 0, 1, 2);
    dataLayout->addWidget(m_tgPane, 0, 2, 2, 1);
    dataLayout->addWidget(selectAll, 1, 0);
    dataLayout->addWidget(unselectAll, 1, 1);
    dataLayout->addWidget(m_counter, 2, 0, 1, 3, Qt::AlignCenter);
    m_tabs->addTab(data, QStringLiteral("Data"));

    auto *tagTab = new QWidget;
    auto *tagLayout = new QVBoxLayout(tagTab);
    m_removeSpaces = new QCheckBox(QStringLiteral("Automatically Remove Spaces from Tags"), tagTab);
    // Shown and stored only: a tag of 16 characters or fewer is never changed anyway.
    m_keepShort =
        new QCheckBox(QStringLiteral("Do not modify tags smaller than 16 characters"), tagTab);
    m_displayTags = new QCheckBox(QStringLiteral("Use Display tags (if available)"), tagTab);
    m_upper = new QCheckBox(QStringLiteral("Convert To Upper Case"), tagTab);
    for (QCheckBox *c : {m_removeSpaces, m_keepShort, m_displayTags, m_upper})
        tagLayout->addWidget(c);
    tagLayout->addStretch();
    m_tabs->addTab(tagTab, QStringLiteral("Alpha Tag Options"));

    auto *trunkTab = new QWidget;
    auto *trunkLayout = new QVBoxLayout(trunkTab);
    m_ccPrimary = new QCheckBox(QStringLiteral("Import Primary Control Channels"), trunkTab);
    m_ccAlternate = new QCheckBox(QStringLiteral("Import Alternate Control Channels"), trunkTab);
    m_ccAll = new QCheckBox(QStringLiteral("Import All Control Channels"), trunkTab);
    for (QCheckBox *c : {m_ccPrimary, m_ccAlternate, m_ccAll})
        trunkLayout->addWidget(c);
    trunkLayout->addStretch();
    m_tabs->addTab(trunkTab, QStringLiteral("Trunk Options"));
    top->addWidget(m_tabs, 1);

    // Target.
    auto *target = new QGridLayout;
    m_bank = new QComboBox(this);
    m_start = new QLineEdit(this);
    m_start->setMaxLength(3);
    m_start->setMaximumWidth(60);
    target->addWidget(caption(QStringLiteral("Import In Bank:")), 0, 0);
    target->addWidget(m_bank, 0, 1);
    target->addWidget(caption(QStringLiteral("Starting at channel:")), 0, 2);
    target->addWidget(m_start, 0, 3);
    auto *nameBox = new QGroupBox(QStringLiteral("Bank Name:"), this);
    auto *nameLayout = new QGridLayout(nameBox);
    m_nameKeep = new QRadioButton(QStringLiteral("Don't change"), nameBox);
    m_nameAgency = new QRadioButton(QStringLiteral("Use Agency/County Name:"), nameBox);
    m_nameCustom = new QRadioButton(QStringLiteral("Custom:"), nameBox);
    // The bank name stays unchanged unless another choice is ticked.
    m_nameKeep->setChecked(true);
    m_agencyName = new QLineEdit(nameBox);
    m_customName = new QLineEdit(nameBox);
    // Limits the custom name to 16 characters.
    m_customName->setMaxLength(16);
    nameLayout->addWidget(m_nameKeep, 0, 0);
    nameLayout->addWidget(m_nameAgency, 1, 0);
    nameLayout->addWidget(m_agencyName, 1, 1);
    nameLayout->addWidget(m_nameCustom, 2, 0);
    nameLayout->addWidget(m_customName, 2, 1);
    target->addWidget(nameBox, 1, 0, 1, 4);
    m_import = new QPushButton(QStringLiteral("Import"), this);
    m_copy = new QPushButton(QStringLiteral("Copy To Clipboard"), this);
    target->addWidget(m_import, 2, 0, 1, 2);
    target->addWidget(m_copy, 2, 2, 1, 2);
    top->addLayout(target);

    auto *statusRow = new QHBoxLayout;
    // A small red square that setStatus shows with every status containing "Wait".
    m_marker = new QLabel(this);
    m_marker->setFixedSize(12, 12);
    m_marker->setStyleSheet(QStringLiteral("background: red"));
    m_marker->setVisible(false);
    m_status = new QLabel(this);
    m_status->setAutoFillBackground(true);
    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setVisible(false);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setVisible(false);
    // Hidden until the debug setting is on or a caption is right-clicked.
    m_debug = new QCheckBox(QStringLiteral("debug"), this);
    m_debug->setVisible(false);
    statusRow->addWidget(m_marker);
    statusRow->addWidget(m_status, 1);
    statusRow->addWidget(m_progress);
    statusRow->addWidget(m_cancelButton);
    statusRow->addWidget(m_debug);
    top->addLayout(statusRow);

    connect(m_connect, &QPushButton::clicked, this, &FrmImportRR::onConnect);
    connect(m_country, &QComboBox::currentIndexChanged, this, &FrmImportRR::onCountryChosen);
    connect(m_state, &QComboBox::activated, this, &FrmImportRR::onStateChosen);
    connect(m_county, &QComboBox::activated, this, &FrmImportRR::onCountyChosen);
    connect(m_list, &QComboBox::activated, this, &FrmImportRR::onListChosen);
    connect(m_viewGroup, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        // idToggled also fires for the button being unticked; only the newly ticked one starts a
        // view.
        if (on)
            onViewChosen(ImportView(id));
    });
    connect(m_viewCounty, &QPushButton::clicked, this, &FrmImportRR::onView);
    connect(m_viewList, &QPushButton::clicked, this, &FrmImportRR::onView);
    // Ticks only the top-level items. Each change fires itemChanged, and onItemChanged then
    // carries the state down to all descendants.
    const auto checkAll = [this](QTreeWidget *tree, bool on) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked);
    };
    connect(selectAll, &QPushButton::clicked, this, [this, checkAll] { checkAll(m_tree, true); });
    connect(unselectAll, &QPushButton::clicked, this,
            [this, checkAll] { checkAll(m_tree, false); });
    connect(tgSelectAll, &QPushButton::clicked, this,
            [this, checkAll] { checkAll(m_tgTree, true); });
    connect(tgUnselectAll, &QPushButton::clicked, this,
            [this, checkAll] { checkAll(m_tgTree, false); });
    connect(m_import, &QPushButton::clicked, this, &FrmImportRR::onImport);
    connect(m_copy, &QPushButton::clicked, this, &FrmImportRR::onCopyToClipboard);
    // Cancel ends the running call and any fetch loop, see cancelBuild.
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { cancelBuild(); });
    connect(m_debug, &QCheckBox::clicked, this, &FrmImportRR::onDebugToggled);
    // Names for scripts and tests.
    const std::initializer_list<std::pair<QObject *, const char *>> names = {
        {m_user, "user"},
        {m_pass, "pass"},
        {m_connect, "connect"},
        {m_country, "country"},
        {m_state, "state"},
        {m_county, "county"},
        {m_list, "list"},
        {viewButton(ImportView::TrunkSystems), "viewTrunk"},
        {viewButton(ImportView::Conventional), "viewConventional"},
        {viewButton(ImportView::Agencies), "viewAgencies"},
        {m_tree, "tree"},
        {m_tgTree, "tgTree"},
        {selectAll, "selectAll"},
        {unselectAll, "unselectAll"},
        {tgSelectAll, "tgSelectAll"},
        {tgUnselectAll, "tgUnselectAll"},
        {m_bank, "bank"},
        {m_start, "start"},
        {m_nameKeep, "nameKeep"},
        {m_nameAgency, "nameAgency"},
        {m_nameCustom, "nameCustom"},
        {m_agencyName, "agencyName"},
        {m_customName, "customName"},
        {m_import, "import"},
        {m_copy, "copy"},
        {m_cancelButton, "cancel"},
        {m_debug, "debug"},
        {m_keychainNote, "keychainNote"},
        {m_endpoint, "endpoint"},
        {m_ccPrimary, "ccPrimary"},
        {m_ccAlternate, "ccAlternate"},
        {m_displayTags, "displayTags"},
        {m_removeSpaces, "removeSpaces"},
        {m_upper, "upper"},
        {m_viewCounty, "viewCounty"},
        {m_viewList, "viewList"}};
    // Gives each control its object name from the list above, so scripts and tests can find it by
    // name.
    for (const auto &[object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    countyCaption->setObjectName(QStringLiteral("countyCaption"));
    m_listCaption->setObjectName(QStringLiteral("listCaption"));
}

void FrmImportRR::readSettings()
{
    const RegistryStore &r = m_registry;
    const auto text = [&r](const char *name, const char *def) {
        return r.read_registry_value(QString::fromLatin1(name), QString::fromLatin1(def) + u'x');
    };
    // A flag is on only when its stored text is exactly "1".
    const auto on = [&](const char *name, const char *def) { return text(name, def) == u"1"; };

    m_user->setText(text("user", ""));
    // These texts (useroptc1, useroptc6, sppro96, renslc) have no control. They are kept as read
    // and written back by writeSettings; of them, only m_useroptc1 is consulted, by onImport.
    m_useroptc1 = text("useroptc1", "0");
    m_removeSpaces->setChecked(on("useroptc2", "1"));
    m_keepShort->setChecked(on("useroptc3", "1"));
    m_displayTags->setChecked(on("useroptc4", "1"));
    m_upper->setChecked(on("useroptc5", "0"));
    m_useroptc6 = text("useroptc6", "1");
    m_ccPrimary->setChecked(on("ccpri", "1"));
    m_ccAlternate->setChecked(on("ccalt", "1"));
    m_ccAll->setChecked(on("ccall", "0"));
    m_sppro96 = text("sppro96", "0");
    m_renslc = text("renslc", "0");
    if (on("debug", "0")) {
        m_debug->setVisible(true);
        m_debug->setChecked(true);
        setStatus(QStringLiteral("Warning running debug mode!"));
    }
    // A password left in the settings by an older version is removed: it belongs in the
    // credential store only.
    if (!text("pass", "").isEmpty())
        m_registry.write_text(QStringLiteral("pass"), QString());

    m_endpoint->setText(QStringLiteral("Endpoint: ") + m_soap->config().endpoint);

    // The bank list is filled before the country is chosen. That choice may run onCountryChosen,
    // which fetches nothing here.
    fillBankList(0);
    int country = int_value(text("country", "1"));
    // A stored id outside 1..200 becomes 1, and an id missing from kCountries chooses index 1.
    if (country < 1 || country > 200)
        country = 1;
    int index = m_country->findData(country);
    m_country->setCurrentIndex(index < 0 ? 1 : index);

    // Position and height in twips, as the settings have always kept them.
    const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry()
                                                       : QRect(0, 0, 1024, 768);
    // A coordinate at or below 0, or within 500 twips of the screen's far edge, falls back to 100.
    // On a 1024-pixel-wide screen (15360 twips), a left of 15000 becomes 100.
    const auto coordinate = [&](const char *name, int screenTwips) {
        const int v = int_value(text(name, "100"));
        return v <= 0 || v >= screenTwips - 500 ? 100 : v;
    };
    const int left = coordinate("window_left", screen.width() * TwipsPerPixel);
    const int topTwips = coordinate("window_top", screen.height() * TwipsPerPixel);
    int height = int_value(text("window_height", "8000"));
    // Any height at or below 8000 twips, or at least the screen height, becomes 8000. On a
    // 768-pixel screen (11520 twips), 9000 stays and gives 600 pixels.
    if (height <= 8000 || height >= screen.height() * TwipsPerPixel)
        height = 8000;
    move(left / TwipsPerPixel, topTwips / TwipsPerPixel);
    // The width is always 11595 / 15 = 773 pixels, and the height never goes below the layout's
    // size hint.
    resize(11595 / TwipsPerPixel, std::max(height / TwipsPerPixel, sizeHint().height()));
}

void FrmImportRR::writeSettings()
{
    RegistryStore &r = m_registry;
    // Flags are written as "1" or "0", the form readSettings compares against.
    const auto flag = [](QCheckBox *c) { return c->isChecked() ? u"1"_qs : u"0"_qs; };
    r.write_text(QStringLiteral("user"), m_user->text());
    r.write_text(QStringLiteral("country"), QString::number(m_country->currentData().toInt()));
    r.write_text(QStringLiteral("useroptc1"), m_useroptc1);
    r.write_text(QStringLiteral("useroptc2"), flag(m_removeSpaces));
    r.write_text(QStringLiteral("useroptc3"), flag(m_keepShort));
    r.write_text(QStringLiteral("useroptc4"), flag(m_displayTags));
    r.write_text(QStringLiteral("useroptc5"), flag(m_upper));
    r.write_text(QStringLiteral("useroptc6"), m_useroptc6);
    r.write_text(QStringLiteral("ccpri"), flag(m_ccPrimary));
    r.write_text(QStringLiteral("ccalt"), flag(m_ccAlternate));
    r.write_text(QStringLiteral("ccall"), flag(m_ccAll));
    r.write_text(QStringLiteral("sppro96"), m_sppro96);
    r.write_text(QStringLiteral("renslc"), m_renslc);
    r.write_text(QStringLiteral("debug"), flag(m_debug));
    r.write_text(QStringLiteral("endpoint"), m_soap->config().endpoint);
    r.write_text(QStringLiteral("appkey"), QString::number(m_soap->config().appKey));
    // Pixels are turned back into twips at 15 per pixel: x = 100 is stored as 1500.
    r.write_text(QStringLiteral("window_left"), QString::number(x() * TwipsPerPixel));
    r.write_text(QStringLiteral("window_top"), QString::number(y() * TwipsPerPixel));
    r.write_text(QStringLiteral("window_height"), QString::number(height() * TwipsPerPixel));
    r.write_text(QStringLiteral("window_width"), QString::number(width() * TwipsPerPixel));
    // Flushes the written values to the store at once.
    r.sync();
}

void FrmImportRR::fillBankList(int keep)
{
    // Signals are blocked so that refilling does not report a bank change. keep is clamped into
    // the real banks, so -1 chooses bank 1.
    const QSignalBlocker block(m_bank);
    m_bank->clear();
    for (int b = 0; b < RealBankCount; ++b)
        m_bank->addItem(
            QStringLiteral("Bank %1: %2").arg(b + 1).arg(m_host.document().bank(b).name));
    m_bank->setCurrentIndex(qBound(0, keep, RealBankCount - 1));
}

QString FrmImportRR::statusText() const
{
    return m_status->text();
}

QString FrmImportRR::counterText() const
{
    return m_counter->text();
}

void FrmImportRR::setStatus(const QString &text)
{
    m_status->setText(text);
    // Any text containing "Wait" turns the status red, shows the marker and, through
    // updateViewButtons, disables the view buttons.
    const bool wait = text.contains(QStringLiteral("Wait"));
    m_status->setStyleSheet(wait ? QStringLiteral("color: white; background: red")
                                 : QStringLiteral("color: black; background: white"));
    m_marker->setVisible(wait);
    updateViewButtons();
    // Painted at once, because the call that usually follows blocks the event loop until it
    // returns.
    m_status->repaint();
}

void FrmImportRR::updateViewButtons()
{
    const bool wait = m_status->text().contains(QStringLiteral("Wait"));
    // A view button is enabled only if its "available" property is set, no call is running and the
    // status is not a "Wait" one.
    for (QRadioButton *b : m_viewButtons)
        b->setEnabled(!wait && !m_busy && b->property("available").toBool());
}

void FrmImportRR::cancelBuild()
{
    // m_cancel makes the next progress() return false. m_userCancelled is set only while a call
    // runs, so that call's error messages are dropped. The HTTP abort ends the request in flight.
    m_cancel = true;
    if (m_busy)
        m_userCancelled = true;
    m_http->abort();
}

void FrmImportRR::showClientMessages()
{
    // The messages are taken even when they are then dropped, so they do not show after a later
    // call.
    const QStringList messages = m_soap->takeMessages();
    // A call the user ended himself needs no error message.
    if (m_userCancelled) {
        m_userCancelled = false;
        return;
    }
    for (const QString &m : messages)
        m_prompter.message(m, SoapClient::messageTitle());
}

void FrmImportRR::setBusy(bool busy)
{
    m_busy = busy;
    m_cancelButton->setVisible(busy);
    updateViewButtons();
    // When idle, the state box is enabled only if it has items, and the list only if its
    // "available" property is set.
    for (QWidget *w : std::initializer_list<QWidget *>{m_connect, m_country, m_state, m_county,
                                                       m_list, m_import, m_copy})
        w->setEnabled(!busy && (w != m_state || m_state->count() > 0) &&
                      (w != m_list || m_list->property("available").toBool()));
    if (busy) {
        // Override cursors stack in Qt, so every setBusy(true) must be matched by exactly one
        // setBusy(false).
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
        showClientMessages();
        // A close asked for during a call happens once the call has returned.
        if (m_closeWhenIdle)
            QTimer::singleShot(0, this, &QWidget::close);
    }
}

void FrmImportRR::autoConnect()
{
    setStatus(QStringLiteral("Wait connecting."));
    // A retry is scheduled only when the login failed without being refused. A refused password is
    // not sent again by itself.
    onConnect();
    if (!m_rr.loggedIn() && !m_soap->loginRefused())
        m_retryTimer.start();
}

void FrmImportRR::onConnect()
{
    Prompter &prompter = m_prompter;
    if (m_user->text().isEmpty()) {
        prompter.message(QStringLiteral("Please enter your RadioReference.com user name."),
                         QString::fromLatin1(Caption));
        return;
    }
    if (m_pass->text().isEmpty()) {
        prompter.message(QStringLiteral("Please enter your RadioReference.com password."),
                         QString::fromLatin1(Caption));
        return;
    }
    // Checked after the empty-field prompts, so the user is still told about missing fields while
    // a call runs.
    if (m_busy || m_closeWhenIdle)
        return;
    m_cancel = true;
    m_soap->setLogin(m_user->text(), m_pass->text());
    m_soap->SoapLog(QStringLiteral("Login ") + m_user->text());
    // Readiness and the user data are reset, so a failure below never leaves a previous login's
    // state behind.
    m_soap->clearReady();
    m_rr.user = RRUser();
    setBusy(true);
    if (!m_soap->InitSoap()) {
        setBusy(false);
        if (m_soap->loginRefused()) {
            // The same password would be refused again: no retry, and no firewall hint.
            setStatus(QStringLiteral("Not connected."));
        } else {
            setStatus(QStringLiteral("INIT not ok, check firewall settings."));
        }
        return;
    }
    // getUserData's result tells only whether the service answered; loggedIn() decides whether the
    // login holds.
    const bool answered = m_rr.getUserData();
    if (!answered) {
        setBusy(false);
        setStatus(QStringLiteral("Not connected."));
        return;
    }
    if (m_rr.loggedIn()) {
        setStatus(QStringLiteral("Subscription expires on: ") + m_rr.user.subExpireDate);
        m_retryTimer.stop();
        // The lookup lists are fetched and the password saved only after a good login.
        fetch_lookup_lists(m_rr);
        savePassword();
        // Busy is cleared before onCountryChosen, which returns at once while busy.
        setBusy(false);
        onCountryChosen();
    } else {
        setBusy(false);
        prompter.message(QStringLiteral("No Response From Web Service."),
                         QString::fromLatin1(Caption));
    }
}

void FrmImportRR::savePassword()
{
    const QString user = m_user->text();
    const QString pw = m_pass->text();
    // Written after every good login, so a password changed since it was kept replaces it.
    QPointer<FrmImportRR> self(this);
    m_passwords->write(user, pw, [self](PasswordStore::Result r) {
        if (!self)
            return;
        self->m_keychainNote->setVisible(r != PasswordStore::Result::Ok);
    });
}

void FrmImportRR::onCountryChosen()
{
    if (m_opening || m_busy || m_closeWhenIdle)
        return;
    const int coid = m_country->currentData().toInt();
    // Nothing happens for the "Select" entry (id 0) or before a login.
    if (coid == 0 || !m_rr.loggedIn())
        return;
    {
        const QSignalBlocker block(m_state);
        // The old states go with signals blocked, so onStateChosen does not run for the emptied
        // box.
        m_state->clear();
    }
    setStatus(QStringLiteral("Reading States for Country ") + m_country->currentText());
    m_rr.states.clear();
    setBusy(true);
    m_rr.getCountryInfo(coid);
    setBusy(false);
    // With no states, the box stays empty, and setBusy(false) above has already disabled it
    // because it holds no items.
    if (m_rr.states.isEmpty())
        return;
    setStatus(QStringLiteral("Please select State."));
    const QSignalBlocker block(m_state);
    // The placeholder has data -1 and sits at index 0, which onStateChosen treats as no state.
    m_state->addItem(QStringLiteral(">>>  Select State <<<"), -1);
    for (const RRState &s : m_rr.states)
        m_state->addItem(s.stateCode + QStringLiteral(" / ") + s.stateName, s.stid);
    m_state->setEnabled(true);
    m_state->setCurrentIndex(0);
}

void FrmImportRR::clearListAndTrees()
{
    {
        // Signals are blocked so that emptying the list and trees runs neither onListChosen nor
        // onItemChanged.
        const QSignalBlocker b(m_list);
        const QSignalBlocker b1(m_tree);
        const QSignalBlocker b2(m_tgTree);
        m_list->clear();
        m_tree->clear();
        m_tgTree->clear();
    }
    // The import tables go with the trees, so no rows from a previous view can be imported.
    m_tables.clear();
    m_counter->setText(QStringLiteral("0 / 0"));
}

void FrmImportRR::disableViewButtons()
{
    for (QRadioButton *b : m_viewButtons) {
        // "available" is cleared as well, so a later updateViewButtons keeps the buttons off until
        // a fetch sets it again.
        b->setProperty("available", false);
        b->setEnabled(false);
    }
}

void FrmImportRR::untickViewButtons()
{
    // An exclusive group will not let its checked button be unticked. Exclusivity is dropped while
    // all buttons are cleared, then restored.
    m_viewGroup->setExclusive(false);
    for (QRadioButton *b : m_viewButtons)
        b->setChecked(false);
    m_viewGroup->setExclusive(true);
    // Without a view type, onImport does nothing until a view is chosen again.
    m_viewType.reset();
}

void FrmImportRR::clearBelowState()
{
    {
        const QSignalBlocker b(m_county);
        m_county->clear();
    }
    clearListAndTrees();
    m_list->setProperty("available", false);
    m_list->setEnabled(false);
    m_viewCounty->setEnabled(false);
    m_viewList->setEnabled(false);
    m_agencyName->clear();
}

void FrmImportRR::onStateChosen(int index)
{
    // The view buttons are reset even for the placeholder, so views from the previous state cannot
    // be chosen.
    disableViewButtons();
    untickViewButtons();
    if (index <= 0 || m_busy || m_closeWhenIdle)
        return;
    setStatus(QStringLiteral("Wait retrieving data from database.."));
    clearBelowState();
    setBusy(true);
    m_rr.getStateInfo(m_state->itemData(index).toInt());
    setBusy(false);
    if (!m_rr.stateInfo.countyList.isEmpty()) {
        QList<RRCounty> counties = m_rr.stateInfo.countyList;
        // Counties are sorted by name in the locale's order; stable_sort keeps equal names in the
        // service's order.
        std::stable_sort(counties.begin(), counties.end(),
                         [](const RRCounty &a, const RRCounty &b) {
                             return QString::localeAwareCompare(a.countyName, b.countyName) < 0;
                         });
        const QSignalBlocker block(m_county);
        m_county->addItem(QStringLiteral(">>>  Select  <<<"), -1);
        for (const RRCounty &c : counties)
            m_county->addItem(c.countyName, c.ctid);
        m_county->setCurrentIndex(0);
    }
    setStatus(QStringLiteral("Please select County or Agency"));
    viewButton(ImportView::TrunkSystems)
        ->setProperty("available", !m_rr.stateInfo.trsList.isEmpty());
    viewButton(ImportView::Agencies)
        ->setProperty("available", !m_rr.stateInfo.agencyList.isEmpty());
    updateViewButtons();
    // Ticking a button runs onViewChosen through idToggled. With no county chosen yet, it lists
    // the state's agencies, or else the state's trunk systems.
    if (viewButton(ImportView::Agencies)->isEnabled())
        viewButton(ImportView::Agencies)->setChecked(true);
    else if (viewButton(ImportView::TrunkSystems)->isEnabled())
        viewButton(ImportView::TrunkSystems)->setChecked(true);
}

void FrmImportRR::onCountyChosen(int index)
{
    disableViewButtons();
    // The county View button follows the choice even while busy, since onView itself needs only
    // the county id.
    m_viewCounty->setEnabled(index > 0);
    if (index <= 0 || m_busy || m_closeWhenIdle)
        return;
    setStatus(QStringLiteral("Wait retrieving data from database..."));
    clearListAndTrees();
    setBusy(true);
    m_rr.getCountyInfo(m_county->itemData(index).toInt());
    setBusy(false);
    m_list->addItem(QStringLiteral(">>>  Select  <<<"), -1);
    viewButton(ImportView::TrunkSystems)
        ->setProperty("available", !m_rr.countyInfo.trsList.isEmpty());
    viewButton(ImportView::Conventional)->setProperty("available", !m_rr.countyInfo.cats.isEmpty());
    // Only availability is set here. The buttons are enabled by setStatus("Done") below, through
    // updateViewButtons.
    viewButton(ImportView::Agencies)
        ->setProperty("available", !m_rr.countyInfo.agencyList.isEmpty());
    // The view is chosen again for the county.
    untickViewButtons();
    setStatus(QStringLiteral("Done"));
}

void FrmImportRR::onViewChosen(ImportView type)
{
    if (m_busy || m_closeWhenIdle)
        return;
    m_viewType = type;
    // With a county chosen, the trunk systems and agencies come from the county; otherwise they
    // come from the state.
    const bool countyChosen = m_county->currentIndex() > 0;
    clearListAndTrees();
    m_viewList->setEnabled(false);
    m_tgPane->setVisible(type == ImportView::TrunkSystems);
    bool listEnabled = true;
    if (type == ImportView::TrunkSystems) {
        m_listCaption->setText(QStringLiteral("Trunk Systems:"));
        m_viewList->setAccessibleName(QStringLiteral("View Trunk System"));
        const QList<RRTrsSummary> &systems =
            countyChosen ? m_rr.countyInfo.trsList : m_rr.stateInfo.trsList;
        QList<QPair<QString, int>> entries;
        for (const RRTrsSummary &s : systems)
            entries << qMakePair(trunked_system_text(s.sName, s.sType), int(s.sid));
        // Trunk systems are sorted by their shown text before the placeholder goes in at index 0.
        std::stable_sort(entries.begin(), entries.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &e : entries)
            m_list->addItem(e.first, e.second);
    } else if (type == ImportView::Conventional) {
        // The conventional view has no list to pick from: the county's categories go straight into
        // the tree.
        listEnabled = false;
        m_listCaption->setText(QStringLiteral("Agency:"));
        m_viewList->setAccessibleName(QStringLiteral("View Agency"));
        buildConventionalTree(m_rr.countyInfo.cats);
    } else {
        m_listCaption->setText(QStringLiteral("Agency:"));
        m_viewList->setAccessibleName(QStringLiteral("View Agency"));
        const QList<RRAgencySummary> &agencies =
            countyChosen ? m_rr.countyInfo.agencyList : m_rr.stateInfo.agencyList;
        for (const RRAgencySummary &a : agencies)
            m_list->addItem(a.aName, a.aid);
    }
    m_list->setProperty("available", listEnabled);
    m_list->setEnabled(listEnabled);
    if (listEnabled) {
        // The placeholder, with data -1, is inserted after filling, so it stays at index 0
        // whatever the sort did.
        m_list->insertItem(0, QStringLiteral("   >>> Select <<<"), -1);
        m_list->setCurrentIndex(0);
    }
}

void FrmImportRR::onListChosen(int index)
{
    m_viewList->setEnabled(index > 0);
    if (index <= 0 || m_busy || m_closeWhenIdle)
        return;
    setStatus(QStringLiteral("Wait retrieving data from database....."));
    const int id = m_list->itemData(index).toInt();
    bool complete = false;
    if (m_viewType == ImportView::TrunkSystems) {
        complete = buildTrunkedSystem(id);
    } else {
        // A failed call must not leave the previous agency's frequencies to be imported.
        m_rr.agencyInfo = RRAgencyInfo();
        setBusy(true);
        const bool ok = m_rr.getAgencyInfo(id);
        setBusy(false);
        if (ok)
            complete = buildConventionalTree(m_rr.agencyInfo.cats);
        else
            setStatus(QStringLiteral("The agency could not be read."));
    }
    // A failed or cancelled build keeps its own status.
    if (complete)
        setStatus(QStringLiteral("Done"));
}

bool FrmImportRR::progress(int done, int total)
{
    // Gives the whole percent, clamped to 0..100: 3 done of 8 gives 37. A total of 0 shows 0.
    m_progress->setValue(total > 0 ? qBound(0, done * 100 / total, 100) : 0);
    // Let the Cancel button and repaints through between two calls.
    QCoreApplication::processEvents();
    // Returns false once Cancel, a close or a new connect has set m_cancel, which ends the fetch
    // loop.
    return !m_cancel;
}

bool FrmImportRR::buildConventionalTree(QList<RRCategory> &cats)
{
    // Cleared before the fetch, so only a cancel made during this fetch stops it.
    m_cancel = false;
    m_progress->setValue(0);
    m_progress->setVisible(true);
    setStatus(QStringLiteral("Wait retrieving data from database......."));
    setBusy(true);
    const FetchResult r =
        fetch_subcat_freqs(m_rr, cats, [this](int d, int t) { return progress(d, t); });
    setBusy(false);
    m_progress->setVisible(false);
    // The frequency rows are emptied before the tree is built, since build_frequency_tree is given
    // m_tables.
    m_tables.freqs.clear();
    // The tree is filled even after a cancel or failure, with what was read so far.
    fillTree(m_tree, build_frequency_tree(cats, m_rr.modes, m_tables), false);
    recount();
    if (r == FetchResult::Cancelled)
        setStatus(QStringLiteral("Cancelled: the list holds the frequencies read so far."));
    else if (r == FetchResult::Failed)
        setStatus(QStringLiteral("The service did not answer: the list holds the frequencies read "
                                 "so far."));
    else
        setStatus(QStringLiteral("Done...."));
    return r == FetchResult::Done;
}

bool FrmImportRR::buildTrunkedSystem(qint32 sid)
{
    // Each list starts empty, so a failed call never leaves another system's data behind.
    m_rr.sites.clear();
    m_rr.talkgroupCats.clear();
    m_rr.trsDetails = RRTrsDetails();
    m_tables.clearTrunked();
    setBusy(true);
    // The three calls are chained with &&, so the first failure skips the rest.
    const bool ok =
        m_rr.getTrsSites(sid) && m_rr.getTrsDetails(sid) && m_rr.getTrsTalkgroupCats(sid);
    setBusy(false);
    if (!ok) {
        setStatus(QStringLiteral("The trunked system could not be read."));
        return false;
    }
    // The system details are set only after all three calls have succeeded.
    set_system_details(m_system, m_rr.trsDetails, m_rr.systemTypes, m_rr.systemFlavors,
                       m_rr.systemVoices);
    setStatus(QStringLiteral("Done.."));
    m_cancel = false;
    m_progress->setValue(0);
    m_progress->setVisible(true);
    setBusy(true);
    const FetchResult r = fetch_talkgroups(m_rr, sid, m_rr.talkgroupCats, [this](int d, int t) {
        // While talkgroups are read, the status shows the number of categories done so far.
        setStatus(QStringLiteral("Wait retrieving data from database") + QString::number(d));
        return progress(d, t);
    });
    setBusy(false);
    m_progress->setVisible(false);
    fillTree(m_tree, build_site_tree(m_rr.sites, m_tables), true);
    fillTree(m_tgTree, build_talkgroup_tree(m_rr.talkgroupCats, m_tables), true);
    // The counts come from what was read, so a cancelled fetch gives the smaller numbers.
    m_system.siteCount = int(m_rr.sites.size());
    m_system.talkgroupCount = int(m_tables.talkgroups.size());
    recount();
    if (r == FetchResult::Cancelled)
        setStatus(QStringLiteral("Cancelled: the list holds the talkgroups read so far."));
    else if (r == FetchResult::Failed)
        setStatus(QStringLiteral("The service did not answer: the list holds the talkgroups read "
                                 "so far."));
    else
        setStatus(QStringLiteral("Done..."));
    return r == FetchResult::Done;
}

void FrmImportRR::fillTree(QTreeWidget *tree, const ImportNode &root, bool showRoot)
{
    // Signals are blocked so that setting every new item to Unchecked does not run onItemChanged.
    const QSignalBlocker block(tree);
    tree->clear();
    std::function<QTreeWidgetItem *(const ImportNode &)> make = [&](const ImportNode &n) {
        auto *item = new QTreeWidgetItem(QStringList{n.text});
        item->setData(0, KeyRole, n.key);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        for (const ImportNode &c : n.children)
            item->addChild(make(c));
        return item;
    };
    // With showRoot, the root becomes one expanded top-level item. Without it, the root's children
    // become the top-level items.
    if (showRoot) {
        QTreeWidgetItem *r = make(root);
        tree->addTopLevelItem(r);
        r->setExpanded(true);
    } else {
        for (const ImportNode &c : root.children)
            tree->addTopLevelItem(make(c));
    }
}

void FrmImportRR::onItemChanged(QTreeWidgetItem *item, int column)
{
    if (column != 0)
        return;
    QTreeWidget *tree = item->treeWidget();
    {
        const QSignalBlocker block(tree);
        // The item's state is carried to every descendant with signals blocked, so each changed
        // child does not run this handler again.
        setChildrenChecked(item, item->checkState(0));
    }
    // Recounts only the tree that recount counts: the talkgroup tree, or the main tree in the
    // conventional and agency views. The restarting single-shot timer turns a burst of changes
    // into one count.
    if ((tree == m_tree &&
         (m_viewType == ImportView::Conventional || m_viewType == ImportView::Agencies)) ||
        tree == m_tgTree)
        m_recountTimer.start();
}

void FrmImportRR::recount()
{
    // The talkgroup tree and the "tgr-" keys are counted in the trunk view; the main tree and the
    // "cvfr-" keys in every other view.
    QTreeWidget *tree = m_viewType == ImportView::TrunkSystems ? m_tgTree : m_tree;
    const QString prefix =
        m_viewType == ImportView::TrunkSystems ? QStringLiteral("tgr-") : QStringLiteral("cvfr-");
    int ticked = 0, all = 0;
    forEachItem(tree, [&](QTreeWidgetItem *it) {
        // Leaves are the frequencies and talkgroups ("...d<n>"), not an empty (sub)category.
        const QString key = it->data(0, KeyRole).toString();
        // Only childless items whose key has the prefix and a 'd' after it count: "cvfr-3d7"
        // counts, while an empty category "cvfr-3" does not.
        if (it->childCount() == 0 && key.startsWith(prefix) &&
            key.indexOf(u'd', prefix.size()) > 0) {
            ++all;
            ticked += it->checkState(0) == Qt::Checked;
        }
    });
    m_counter->setText(QStringLiteral("%1 / %2").arg(ticked).arg(all));
}

void FrmImportRR::copyTicksToTables()
{
    setStatus(QStringLiteral("Wait processing data"));
    QSet<QString> keys;
    // Collects the key of every ticked item in both trees, categories included. tick_rows then
    // marks the matching rows in m_tables.
    for (QTreeWidget *tree : {m_tree, m_tgTree})
        forEachItem(tree, [&](QTreeWidgetItem *it) {
            if (it->checkState(0) == Qt::Checked)
                keys.insert(it->data(0, KeyRole).toString());
        });
    tick_rows(m_tables, keys);
    setStatus(QStringLiteral("Done"));
}

void FrmImportRR::onImport()
{
    // Nothing is imported while a call runs or before a view has been chosen.
    if (m_busy || !m_viewType)
        return;
    copyTicksToTables();
    // In the conventional view, the county's name becomes the agency name. Otherwise the chosen
    // list entry is used, if there is one.
    if (m_viewType == ImportView::Conventional)
        m_agencyName->setText(m_county->currentText());
    else if (m_list->currentIndex() > 0)
        m_agencyName->setText(m_list->currentText());

    ImportOptions o;
    o.bank = m_bank->currentIndex();
    o.startText = m_start->text();
    o.tags =
        TagOptions{m_removeSpaces->isChecked(), m_displayTags->isChecked(), m_upper->isChecked()};
    o.primaryCc = m_ccPrimary->isChecked();
    o.alternateCc = m_ccAlternate->isChecked();
    o.useTagFilters = m_useroptc1 == u"1";
    o.nameChoice = m_nameAgency->isChecked()   ? BankNameChoice::AgencyName
                   : m_nameCustom->isChecked() ? BankNameChoice::Custom
                                               : BankNameChoice::Keep;
    o.agencyName = m_agencyName->text();
    o.customName = m_customName->text();

    ImportOutcome outcome;
    const ImportView view = *m_viewType;
    // The whole import runs as one table command named "Import", filling outcome with the messages
    // and the names it used.
    m_host.runTableCommand(QStringLiteral("Import"), [&](Memory &mem, int) {
        ImportSelection(mem, m_tables, view, m_system, o, outcome);
    });
    Prompter &prompter = m_prompter;
    for (const ImportMessage &m : outcome.messages)
        prompter.message(m.text, m.title.isEmpty() ? QString::fromLatin1(Caption) : m.title);
    // As the CSV import does: what went where, and what was left out and why.
    if (view != ImportView::TrunkSystems)
        prompter.message(outcome.conventionalReport(o.bank), QString::fromLatin1(Caption));
    // Shows the names as the import actually wrote them.
    if (o.nameChoice == BankNameChoice::AgencyName)
        m_agencyName->setText(outcome.agencyNameShown);
    if (o.nameChoice == BankNameChoice::Custom)
        m_customName->setText(outcome.customNameShown);
    // The bank list is refilled with the new names and keeps the bank just imported into.
    fillBankList(o.bank);
}

void FrmImportRR::onCopyToClipboard()
{
    copyTicksToTables();
    QString text;
    // Each row becomes its columns joined by tabs and ending in CR LF.
    const auto line = [&text](const QStringList &cols) {
        text += cols.join(u'\t') + QStringLiteral("\r\n");
    };
    if (m_viewType == ImportView::TrunkSystems) {
        line({QStringLiteral("#"), QStringLiteral("Talkgroup:"), QStringLiteral("Description:"),
              QStringLiteral("Display:"), QStringLiteral("Group:"), QStringLiteral("Subfleet:"),
              QString()});
        // One line per talkgroup row in m_tables.
        for (const TalkgroupRow &r : m_tables.talkgroups)
            line({QString::number(r.row), r.dec, r.descr, r.alpha, r.category, r.subfleet});
    } else {
        line({QStringLiteral("Frequencies:"), QStringLiteral("Description:"),
              QStringLiteral("Display:"), QStringLiteral("Subtone:"),
              QStringLiteral("SubCategory/Category:"), QStringLiteral("Callsign:"),
              QStringLiteral("SubCategory:")});
        // Every other view copies the frequency rows.
        for (const FrequencyRow &r : m_tables.freqs)
            line({r.freq, r.descr, r.alpha, r.tone, r.group, r.callsign, r.subcat});
    }
    QApplication::clipboard()->setText(text);
}

void FrmImportRR::onView()
{
    QString path;
    // The sender tells which View button was pressed. The placeholder (index 0) opens nothing.
    if (sender() == m_viewCounty) {
        if (m_county->currentIndex() <= 0)
            return;
        path = QStringLiteral("/modules.php?name=RR&ctid=") +
               QString::number(m_county->currentData().toInt());
    } else {
        if (m_list->currentIndex() <= 0)
            return;
        const QString id = QString::number(m_list->currentData().toInt());
        // In the trunk view, the list holds system ids; otherwise it holds agency ids. Each kind
        // gets its own page.
        path = m_viewType == ImportView::TrunkSystems
                   ? QStringLiteral("/modules.php?name=TRSDB&sid=") + id
                   : QStringLiteral("/modules.php?name=RR&aid=") + id;
    }
    const QUrl url(kSiteHost + path);
    if (urlOpener())
        urlOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void FrmImportRR::onDebugToggled(bool on)
{
    m_soap->config().debug = on;
    if (!on) {
        // Turning debug off calls SoapLog with an empty text and true, then shows any messages the
        // client queued.
        m_soap->SoapLog(QString(), true);
        showClientMessages();
    }
}

bool FrmImportRR::eventFilter(QObject *watched, QEvent *event)
{
    // Only caption labels are watched here. Other events pass on to the base class.
    if (qobject_cast<QLabel *>(watched)) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
            m_debug->setVisible(true);
            // A right-click on any caption reveals the debug box and is consumed.
            return true;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            // A double-click on the County or Agency caption presses the View button beside it.
            if (watched->objectName() == u"countyCaption")
                m_viewCounty->click();
            else if (watched->objectName() == u"listCaption")
                m_viewList->click();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FrmImportRR::changeEvent(QEvent *event)
{
    // The bank names may have changed in the main window meanwhile.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_busy)
        fillBankList(m_bank->currentIndex());
    QWidget::changeEvent(event);
}

void FrmImportRR::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        // Not while a call waits on this window's stack: end the call, close right after.
        m_closeWhenIdle = true;
        cancelBuild();
        event->ignore();
        return;
    }
    // Any fetch loop still asked about progress stops. The timers are stopped so none fires while
    // the window closes and deletes itself.
    m_cancel = true;
    m_autoConnectTimer.stop();
    m_retryTimer.stop();
    m_recountTimer.stop();
    // The settings are written only on a real close, never on a refused one.
    writeSettings();
    QWidget::closeEvent(event);
}

} // namespace jov
