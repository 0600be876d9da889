#pragma once

#include "core/prompter.h"
#include "webimport/rr_import.h"
#include "webimport/rr_service.h"
#include "webimport/soap_client.h"

#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace jov {

class CommandHost;
class PasswordStore;
class RegistryStore;

// FrmImportRR: the RadioReference web-service import window. Modeless, one instance beside the
// main window: log in, browse country, state, county, agency or trunked system, tick frequencies,
// sites and talkgroups, and import them into a bank as one undo step of the main window.
class FrmImportRR : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char *Caption = "RadioReference WebService - build 36";

    explicit FrmImportRR(CommandHost &host, QWidget *parent = nullptr);
    ~FrmImportRR() override;

    // Timer intervals (automatic connect 2 s, retry 30 s, recount 1 s); tests shorten them.
    struct Timing
    {
        int autoConnectMs = 2000;
        int retryMs = 30000;
        int recountMs = 1000;
    };
    static void setDefaultTiming(const Timing &timing);

    // The browser hook of the "View" buttons (the default browser in the program).
    static void setUrlOpenerForTesting(std::function<void(const QUrl &)> opener);

    // For tests and the status display.
    QString statusText() const;
    bool loggedIn() const { return m_rr.loggedIn(); }
    bool busy() const { return m_busy; }
    QTreeWidget *tree() const { return m_tree; }
    QTreeWidget *talkgroupTree() const { return m_tgTree; }
    QString counterText() const;
    const ImportTables &tables() const { return m_tables; }

    // Cancels the waiting service call and a running tree build.
    void cancelBuild();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildUi();
    void readSettings();
    void writeSettings();
    void fillBankList(int keep);
    void setStatus(const QString &text);
    void setBusy(bool busy);
    void updateViewButtons();
    void showClientMessages();

    void onConnect();
    void autoConnect();
    void onCountryChosen();
    void onStateChosen(int index);
    void onCountyChosen(int index);
    void onViewChosen(ImportView type);
    void onListChosen(int index);
    void onImport();
    void onCopyToClipboard();
    void onView();
    void onDebugToggled(bool on);
    void onItemChanged(QTreeWidgetItem *item, int column);
    void recount();

    // Empties the list, both trees and the import tables (no signals), counter "0 / 0".
    void clearListAndTrees();
    // The view buttons unavailable and disabled; untickViewButtons leaves no view chosen.
    void disableViewButtons();
    void untickViewButtons();
    void clearBelowState();
    // True when the whole tree was built (not failed, not cancelled).
    bool buildConventionalTree(QList<RRCategory> &cats);
    bool buildTrunkedSystem(qint32 sid);
    void fillTree(QTreeWidget *tree, const ImportNode &root, bool showRoot);
    bool progress(int done, int total);
    void copyTicksToTables();
    void savePassword();

    CommandHost &m_host;
    WindowPrompter m_prompter; // the window's boxes stay over it
    RegistryStore &m_registry;
    std::unique_ptr<PasswordStore> m_passwords;
    std::unique_ptr<QtHttpTransport> m_http;
    std::unique_ptr<SoapClient> m_soap;
    RRService m_rr;

    ImportTables m_tables;
    SystemDetails m_system;
    std::optional<ImportView> m_viewType; // none until a view button is ticked
    bool m_opening = true;
    bool m_busy = false;
    bool m_cancel = false;
    bool m_closeWhenIdle = false;
    bool m_userCancelled = false;

    // Settings shown by no control, read and written back.
    QString m_useroptc1, m_useroptc6, m_ccall, m_sppro96, m_renslc;

    QLineEdit *m_user = nullptr;
    QLineEdit *m_pass = nullptr;
    QPushButton *m_connect = nullptr;
    QLabel *m_endpoint = nullptr;
    QLabel *m_keychainNote = nullptr;
    QComboBox *m_country = nullptr;
    QComboBox *m_state = nullptr;
    QComboBox *m_county = nullptr;
    QPushButton *m_viewCounty = nullptr;
    QLabel *m_listCaption = nullptr;
    QComboBox *m_list = nullptr;
    QPushButton *m_viewList = nullptr;
    QRadioButton *m_viewButtons[3] = {}; // by ImportView
    QRadioButton *viewButton(ImportView v) const { return m_viewButtons[int(v)]; }
    QButtonGroup *m_viewGroup = nullptr;
    QTabWidget *m_tabs = nullptr;
    QTreeWidget *m_tree = nullptr;
    QTreeWidget *m_tgTree = nullptr;
    QWidget *m_tgPane = nullptr;
    QLabel *m_counter = nullptr;
    QCheckBox *m_removeSpaces = nullptr;
    QCheckBox *m_keepShort = nullptr;
    QCheckBox *m_displayTags = nullptr;
    QCheckBox *m_upper = nullptr;
    QCheckBox *m_ccPrimary = nullptr;
    QCheckBox *m_ccAlternate = nullptr;
    QCheckBox *m_ccAll = nullptr;
    QComboBox *m_bank = nullptr;
    QLineEdit *m_start = nullptr;
    QRadioButton *m_nameKeep = nullptr;
    QRadioButton *m_nameAgency = nullptr;
    QRadioButton *m_nameCustom = nullptr;
    QLineEdit *m_agencyName = nullptr;
    QLineEdit *m_customName = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_copy = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_marker = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QCheckBox *m_debug = nullptr;

    QTimer m_autoConnectTimer;
    QTimer m_retryTimer;
    QTimer m_recountTimer;
};

} // namespace jov
